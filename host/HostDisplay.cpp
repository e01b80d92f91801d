// The game's picture on the window: one renderer, one streaming texture of the
// game's size, letter-boxed and scaled nearest-neighbour.
#include "host/HostDisplay.h"

#include "host/HostSdl.h"
#include "host/HostTestFacility.h"
#include "host/HostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gTexture = nullptr;
int32_t gWidth = 0;  // the game's picture size while open
int32_t gHeight = 0;
std::vector<uint32_t> gConverted;

// 5 or 6 bits of a channel -> 8 bits, the top bits repeated into the bottom.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, const uint8_t* brightness)
{
    if (brightness != nullptr) {
        r = brightness[r];
        g = brightness[g];
        b = brightness[b];
    }
    return (r << 16) | (g << 8) | b;
}

// The game writes its pixels as native 16- and 32-bit words.
uint32_t Native16(const uint8_t* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t ConvertPixel(const uint8_t* p, const HostFrame& frame)
{
    switch (frame.depth) {
        case 8: {
            const uint8_t* rgb = frame.palette + 3 * p[0];
            return Rgb(rgb[0], rgb[1], rgb[2], frame.brightness);
        }
        case 15: {
            const uint32_t v = Native16(p);
            return Rgb(Expand5((v >> 10) & 0x1F), Expand5((v >> 5) & 0x1F), Expand5(v & 0x1F), frame.brightness);
        }
        case 16: {
            const uint32_t v = Native16(p);
            return Rgb(Expand5((v >> 11) & 0x1F), Expand6((v >> 5) & 0x3F), Expand5(v & 0x1F), frame.brightness);
        }
        default: {
            uint32_t v = 0;
            std::memcpy(&v, p, sizeof v);
            return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, frame.brightness);
        }
    }
}

int32_t BytesPerPixel(int32_t depth) { return depth == 8 ? 1 : depth == 32 ? 4 : 2; }

void PlaceWindow(SDL_Window* window, const HostDisplaySettings& settings)
{
    if (settings.fullScreen) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex),
                              SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex));
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, settings.width, settings.height);
    int32_t left = settings.left;
    int32_t top = settings.top;
    if (!settings.placed) SDL_GetWindowPosition(window, &left, &top);
    // Never left of or above the usable area's top-left corner.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(settings.displayIndex, &usable) == 0) {
        if (left < usable.x) left = usable.x;
        if (top < usable.y) top = usable.y;
    }
    SDL_SetWindowPosition(window, left, top);
}

}  // namespace

int32_t HostDisplay_Open(const HostDisplaySettings& settings)
{
    SDL_Window* window = HostSdl_Window();
    if (window == nullptr) return HostSdl_Fail("no window", 1);
    HostDisplay_Close();
    if (!settings.keepWindow) PlaceWindow(window, settings);
    gRenderer = SDL_CreateRenderer(window, -1, 0);
    if (gRenderer == nullptr) gRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (gRenderer == nullptr) return HostSdl_Fail("SDL renderer", 1);
    gTexture = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, settings.width,
                                 settings.height);
    if (gTexture == nullptr) {
        HostSdl_Fail("SDL texture", 1);
        HostDisplay_Close();
        return 1;
    }
    SDL_SetTextureScaleMode(gTexture, SDL_ScaleModeNearest);
    gWidth = settings.width;
    gHeight = settings.height;
    gConverted.assign(static_cast<size_t>(gWidth) * static_cast<size_t>(gHeight), 0);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderPresent(gRenderer);
    return 0;
}

void HostDisplay_Close()
{
    if (gTexture != nullptr) SDL_DestroyTexture(gTexture);
    if (gRenderer != nullptr) SDL_DestroyRenderer(gRenderer);
    gTexture = nullptr;
    gRenderer = nullptr;
    gWidth = gHeight = 0;
    gConverted.clear();
    gConverted.shrink_to_fit();
}

int32_t HostDisplay_Count()
{
    if (HostSdl_Window() == nullptr) return 0;
    const int count = SDL_GetNumVideoDisplays();
    return count < 0 ? 0 : count;
}

int32_t HostDisplay_DesktopWidth()
{
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.w;
}

bool HostDisplay_WindowPosition(int32_t& left, int32_t& top)
{
    SDL_Window* window = HostSdl_Window();
    if (window == nullptr) return false;
    SDL_GetWindowPosition(window, &left, &top);
    return true;
}

void HostDisplay_ConvertFrame(const HostFrame& frame, uint32_t* out)
{
    const int32_t bytes = BytesPerPixel(frame.depth);
    for (int32_t y = 0; y < frame.height; ++y) {
        const uint8_t* row = frame.pixels + static_cast<ptrdiff_t>(y) * frame.rowBytes;
        uint32_t* dest = out + static_cast<ptrdiff_t>(y) * frame.width;
        for (int32_t x = 0; x < frame.width; ++x) dest[x] = ConvertPixel(row + x * bytes, frame);
    }
}

namespace {

// Clears the window and scales the texture into its letter box.
void DrawTexture()
{
    int32_t outWidth = 0;
    int32_t outHeight = 0;
    SDL_GetRendererOutputSize(gRenderer, &outWidth, &outHeight);
    const HostRect box = HostDisplay_Letterbox(outWidth, outHeight, gWidth, gHeight);
    const SDL_Rect dest{box.x, box.y, box.width, box.height};
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderCopy(gRenderer, gTexture, nullptr, &dest);
}

}  // namespace

void HostDisplay_PresentFrame(const HostFrame& frame)
{
    if (gTexture == nullptr || frame.pixels == nullptr || frame.width != gWidth || frame.height != gHeight) return;
    HostDisplay_ConvertFrame(frame, gConverted.data());
    HostTestFacility_DumpFrame(gConverted.data(), gWidth, gHeight);
    SDL_UpdateTexture(gTexture, nullptr, gConverted.data(), gWidth * 4);
    DrawTexture();
    SDL_RenderPresent(gRenderer);
}

bool HostDisplay_RendererOutputSize(int32_t& width, int32_t& height)
{
    return gRenderer != nullptr && SDL_GetRendererOutputSize(gRenderer, &width, &height) == 0;
}

bool HostDisplay_ReadPresentedPixels(uint32_t* out, int32_t width, int32_t height)
{
    if (gTexture == nullptr) return false;
    // What a renderer holds after presenting is undefined: draw the last frame
    // again, unpresented, and read that.
    DrawTexture();
    const SDL_Rect all{0, 0, width, height};
    return SDL_RenderReadPixels(gRenderer, &all, SDL_PIXELFORMAT_RGB888, out, width * 4) == 0;
}

HostRect HostDisplay_Letterbox(int32_t outWidth, int32_t outHeight, int32_t gameWidth, int32_t gameHeight)
{
    HostRect box;
    if (outWidth <= 0 || outHeight <= 0 || gameWidth <= 0 || gameHeight <= 0) return box;
    // The largest picture of the game's shape that fits; the bars share the rest.
    const int64_t wideBy = static_cast<int64_t>(outWidth) * gameHeight;
    const int64_t tallBy = static_cast<int64_t>(outHeight) * gameWidth;
    if (wideBy <= tallBy) {
        box.width = outWidth;
        box.height = static_cast<int32_t>(static_cast<int64_t>(outWidth) * gameHeight / gameWidth);
    } else {
        box.height = outHeight;
        box.width = static_cast<int32_t>(static_cast<int64_t>(outHeight) * gameWidth / gameHeight);
    }
    box.x = (outWidth - box.width) / 2;
    box.y = (outHeight - box.height) / 2;
    return box;
}

void HostDisplay_WindowToGame(int32_t windowX, int32_t windowY, int32_t& gameX, int32_t& gameY)
{
    SDL_Window* window = HostSdl_Window();
    int32_t winWidth = 0;
    int32_t winHeight = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &winWidth, &winHeight);
    const HostRect box = HostDisplay_Letterbox(winWidth, winHeight, gWidth, gHeight);
    if (box.width <= 0 || box.height <= 0) {
        gameX = windowX;
        gameY = windowY;
        return;
    }
    // Floor division, so that the bars left of and above the picture give
    // negative positions rather than 0.
    const auto scale = [](int64_t offset, int64_t game, int64_t shown) {
        const int64_t scaled = offset * game;
        return static_cast<int32_t>(scaled >= 0 ? scaled / shown : -((-scaled + shown - 1) / shown));
    };
    gameX = scale(static_cast<int64_t>(windowX) - box.x, gWidth, box.width);
    gameY = scale(static_cast<int64_t>(windowY) - box.y, gHeight, box.height);
}
