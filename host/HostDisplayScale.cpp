#include "host/HostDisplayScale.h"

#include <cstring>

namespace {

int64_t FloorDivide(int64_t value, int64_t by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }

// The first shown pixel whose centre lies on the game pixel or past it, that
// is the least d with (2d + 1) * game >= 2 * shown * gamePixel.
int32_t FirstShown(int32_t gamePixel, int32_t game, int32_t shown)
{
    const int64_t over = 2 * int64_t{shown} * gamePixel - game;
    if (over <= 0) return 0;
    return static_cast<int32_t>((over + 2 * int64_t{game} - 1) / (2 * int64_t{game}));
}

// The game pixels under successive shown pixels, found without a division
// each: the centre of shown pixel d lies at (2d + 1) * game / (2 * shown).
class Stepper {
public:
    Stepper(int32_t first, int32_t game, int32_t shown) : by_(2 * int64_t{shown})
    {
        const int64_t centre = (2 * int64_t{first} + 1) * game;
        at_ = static_cast<int32_t>(centre / by_);
        rest_ = centre % by_;
        whole_ = static_cast<int32_t>(2 * int64_t{game} / by_);
        part_ = 2 * int64_t{game} % by_;
    }
    int32_t At() const { return at_; }
    void Next()
    {
        at_ += whole_;
        rest_ += part_;
        if (rest_ >= by_) {
            rest_ -= by_;
            ++at_;
        }
    }

private:
    int64_t by_;
    int32_t at_ = 0;
    int64_t rest_ = 0;
    int32_t whole_ = 0;
    int64_t part_ = 0;
};

}  // namespace

int32_t HostDisplayScale_GamePixel(int64_t shownPixel, int32_t game, int32_t shown)
{
    return static_cast<int32_t>(FloorDivide((2 * shownPixel + 1) * game, 2 * int64_t{shown}));
}

void HostDisplayScale_Parts(const uint32_t* converted, int32_t gameWidth, int32_t gameHeight,
                            const std::vector<HostRect>& parts, SDL_Surface* surface, const HostRect& box,
                            std::vector<SDL_Rect>& areas)
{
    if (box.width <= 0 || box.height <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // Words of our own format are written in place; any other format takes a
    // row of them converted by SDL.
    const bool ownFormat = surface->format->format == SDL_PIXELFORMAT_RGB888;
    const ptrdiff_t bytes = surface->format->BytesPerPixel;
    std::vector<uint32_t> row(ownFormat ? 0 : static_cast<size_t>(box.width));
    for (const HostRect& part : parts) {
        const int32_t left = FirstShown(part.x, gameWidth, box.width);
        const int32_t width = FirstShown(part.x + part.width, gameWidth, box.width) - left;
        const int32_t top = FirstShown(part.y, gameHeight, box.height);
        const int32_t bottom = FirstShown(part.y + part.height, gameHeight, box.height);
        if (width <= 0 || top >= bottom) continue;
        const uint8_t* previous = nullptr;  // the last row written, and the game row it shows
        int32_t previousRow = -1;
        Stepper rows(top, gameHeight, box.height);
        for (int32_t y = top; y < bottom; ++y, rows.Next()) {
            uint8_t* dest = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(box.y + y) * surface->pitch +
                            (box.x + left) * bytes;
            // Scaled up, a game row shows on several window rows: copied.
            if (rows.At() == previousRow) {
                std::memcpy(dest, previous, static_cast<size_t>(width * bytes));
                continue;
            }
            const uint32_t* source = converted + static_cast<ptrdiff_t>(rows.At()) * gameWidth;
            uint32_t* out = ownFormat ? reinterpret_cast<uint32_t*>(dest) : row.data();
            Stepper columns(left, gameWidth, box.width);
            for (int32_t x = 0; x < width; ++x, columns.Next()) out[x] = source[columns.At()];
            if (!ownFormat) {
                SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row.data(), width * 4, surface->format->format,
                                  dest, surface->pitch);
            }
            previous = dest;
            previousRow = rows.At();
        }
        areas.push_back(SDL_Rect{box.x + left, box.y + top, width, bottom - top});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void HostDisplayScale_Bars(SDL_Surface* surface, const HostRect& box)
{
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const int32_t below = box.y + box.height;
    const int32_t right = box.x + box.width;
    const SDL_Rect bars[] = {{0, 0, surface->w, box.y},
                             {0, below, surface->w, surface->h - below},
                             {0, box.y, box.x, box.height},
                             {right, box.y, surface->w - right, box.height}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
}
