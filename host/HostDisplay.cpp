// The game's picture in the window's own surface, updated by the rectangle:
// converted straight into it when it is the game's size, else converted into
// a copy of ours and scaled from there into its letter box.
#include "host/HostDisplay.h"

#include "host/HostCpu.h"
#include "host/HostDisplayScale.h"
#include "host/HostSdl.h"
#include "host/HostTestFacility.h"
#include "host/HostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

bool gOpen = false;
int32_t gWidth = 0;  // the game's picture size while open
int32_t gHeight = 0;
// The converted frame, kept only while it is scaled: the scaling reads from
// it, and the frame dumps take it whole.
std::vector<uint32_t> gConverted;

// The window's surface the last frame went to, as it was: a frame's changed
// parts complete the picture there only, and only while that surface is
// still the window's. SDL makes a new one when the window changes size.
struct ShownSurface {
    const SDL_Surface* surface = nullptr;
    const void* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t format = 0;
};
ShownSurface gShown;
HostPresentCounts gCounts;

// 5 or 6 bits of a channel -> 8 bits, the top bits repeated into the bottom.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// The game writes its pixels as native 16- and 32-bit words.
uint32_t Native16(const uint8_t* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t Native32(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// How the rows of one frame become XRGB words: the depth and the brightness
// are looked at once per frame, never per pixel. The tables hold each channel
// value's contribution to the word, brightness applied; the palette is whole
// words.
struct FrameConversion {
    void (*row)(const uint8_t* pixels, uint32_t* out, int32_t width, const FrameConversion& c) = nullptr;
    uint32_t level = kHostFullBrightness;
    uint32_t red[256] = {};
    uint32_t green[256] = {};
    uint32_t blue[256] = {};
    uint32_t palette[256] = {};
};

// A channel value of 8 bits at the brightness level. Both are below 256
// whenever a level dims at all, so the product fits 16 bits, as it must for
// the rows widened several pixels at a time.
uint32_t Dim(uint32_t value, uint32_t level) { return value * level >> 8; }

// A table of one 8-bit channel's contributions to the word.
void FillChannel(uint32_t* table, int32_t shift, uint32_t level)
{
    for (uint32_t v = 0; v < 256; ++v) table[v] = Dim(v, level) << shift;
}

void PaletteRow(const uint8_t* pixels, uint32_t* out, int32_t width, const FrameConversion& c)
{
    for (int32_t x = 0; x < width; ++x) out[x] = c.palette[pixels[x]];
}

void Table32Row(const uint8_t* pixels, uint32_t* out, int32_t width, const FrameConversion& c)
{
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t v = Native32(pixels + 4 * x);
        out[x] = c.red[(v >> 16) & 0xFF] | c.green[(v >> 8) & 0xFF] | c.blue[v & 0xFF];
    }
}

void Plain32Row(const uint8_t* pixels, uint32_t* out, int32_t width, const FrameConversion&)
{
    for (int32_t x = 0; x < width; ++x) out[x] = Native32(pixels + 4 * x) & 0xFFFFFF;
}

// The 16-bit depths are widened, and dimmed by a multiply, eight pixels at a
// time where the processor allows it; the rest of a row one by one. A fade
// converts the whole frame at every step, so the dimmed rows matter as much
// as the plain ones.
template <bool kGreen6, bool kDimmed>
void Row16(const uint8_t* pixels, uint32_t* out, int32_t width, const FrameConversion& c)
{
    constexpr int kRedShift = kGreen6 ? 11 : 10;
    const auto channel = [&c](uint32_t wide) { return kDimmed ? Dim(wide, c.level) : wide; };
    int32_t x = 0;
#if defined(__SSE2__)
    // A channel is masked where it sits and widened by one high multiply: a
    // 5-bit value v becomes (v << 3) | (v >> 2), which is v * 33 >> 2, and a
    // 6-bit one v * 65 >> 4; the factor also moves it down to bit 0. Blue is
    // first moved to the top, where the multiply can reach it.
    const __m128i redMask = _mm_set1_epi16(static_cast<int16_t>(kGreen6 ? 0xF800 : 0x7C00));
    const __m128i redFactor = _mm_set1_epi16(kGreen6 ? 0x0108 : 0x0210);
    const __m128i greenMask = _mm_set1_epi16(kGreen6 ? 0x07E0 : 0x03E0);
    const __m128i greenFactor = _mm_set1_epi16(kGreen6 ? 0x2080 : 0x4200);
    const __m128i blueFactor = _mm_set1_epi16(0x0108);
    const __m128i level = _mm_set1_epi16(static_cast<int16_t>(c.level));
    const auto dim = [&level](__m128i wide) {
        return kDimmed ? _mm_srli_epi16(_mm_mullo_epi16(wide, level), 8) : wide;
    };
    for (; x + 8 <= width; x += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 2 * x));
        const __m128i r = dim(_mm_mulhi_epu16(_mm_and_si128(v, redMask), redFactor));
        const __m128i g = dim(_mm_mulhi_epu16(_mm_and_si128(v, greenMask), greenFactor));
        const __m128i b = dim(_mm_mulhi_epu16(_mm_slli_epi16(v, 11), blueFactor));
        const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(greenBlue, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(greenBlue, r));
    }
#endif
    for (; x < width; ++x) {
        const uint32_t v = Native16(pixels + 2 * x);
        const uint32_t g = kGreen6 ? Expand6((v >> 5) & 0x3F) : Expand5((v >> 5) & 0x1F);
        out[x] = (channel(Expand5((v >> kRedShift) & 0x1F)) << 16) | (channel(g) << 8) | channel(Expand5(v & 0x1F));
    }
}

#if defined(__x86_64__)
// The same sixteen pixels at a time where the processor has the wider
// vectors: a whole frame converted is bound by these instructions, not by
// memory. The unpacks work within each half of a vector, so the halves of
// the two results are put back in the pixels' order.
template <bool kGreen6, bool kDimmed>
__attribute__((target("avx2"))) void WideRow16(const uint8_t* pixels, uint32_t* out, int32_t width,
                                               const FrameConversion& c)
{
    const __m256i redMask = _mm256_set1_epi16(static_cast<int16_t>(kGreen6 ? 0xF800 : 0x7C00));
    const __m256i redFactor = _mm256_set1_epi16(kGreen6 ? 0x0108 : 0x0210);
    const __m256i greenMask = _mm256_set1_epi16(kGreen6 ? 0x07E0 : 0x03E0);
    const __m256i greenFactor = _mm256_set1_epi16(kGreen6 ? 0x2080 : 0x4200);
    const __m256i blueFactor = _mm256_set1_epi16(0x0108);
    const __m256i level = _mm256_set1_epi16(static_cast<int16_t>(c.level));
    const auto dim = [&level](__m256i wide) __attribute__((target("avx2"))) {
        return kDimmed ? _mm256_srli_epi16(_mm256_mullo_epi16(wide, level), 8) : wide;
    };
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 2 * x));
        const __m256i r = dim(_mm256_mulhi_epu16(_mm256_and_si256(v, redMask), redFactor));
        const __m256i g = dim(_mm256_mulhi_epu16(_mm256_and_si256(v, greenMask), greenFactor));
        const __m256i b = dim(_mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), blueFactor));
        const __m256i greenBlue = _mm256_or_si256(_mm256_slli_epi16(g, 8), b);
        const __m256i low = _mm256_unpacklo_epi16(greenBlue, r);
        const __m256i high = _mm256_unpackhi_epi16(greenBlue, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    Row16<kGreen6, kDimmed>(pixels + 2 * x, out + x, width - x, c);
}
#endif

template <bool kDimmed>
void ChooseRow16(bool green6, FrameConversion& c)
{
#if defined(__x86_64__)
    if (HostCpu_HasWideVectors()) {
        c.row = green6 ? WideRow16<true, kDimmed> : WideRow16<false, kDimmed>;
        return;
    }
#endif
    c.row = green6 ? Row16<true, kDimmed> : Row16<false, kDimmed>;
}

void ChooseConversion(const HostFrame& frame, FrameConversion& c)
{
    const bool dimmed = frame.brightness < kHostFullBrightness;
    c.level = dimmed ? static_cast<uint32_t>(std::max(frame.brightness, 0)) : kHostFullBrightness;
    switch (frame.depth) {
        case 8:
            for (int i = 0; i < 256; ++i) {
                const uint8_t* rgb = frame.palette + 3 * i;
                c.palette[i] = (Dim(rgb[0], c.level) << 16) | (Dim(rgb[1], c.level) << 8) | Dim(rgb[2], c.level);
            }
            c.row = PaletteRow;
            return;
        case 15:
        case 16:
            if (dimmed) {
                ChooseRow16<true>(frame.depth == 16, c);
            } else {
                ChooseRow16<false>(frame.depth == 16, c);
            }
            return;
        default:
            if (!dimmed) {
                c.row = Plain32Row;
                return;
            }
            FillChannel(c.red, 16, c.level);
            FillChannel(c.green, 8, c.level);
            FillChannel(c.blue, 0, c.level);
            c.row = Table32Row;
            return;
    }
}

bool CoversDisplay(SDL_Window* window, const SDL_Rect& bounds)
{
    int32_t width = 0;
    int32_t height = 0;
    HostSdl_RealWindowSize(window, width, height);
    return width == bounds.w && height == bounds.h;
}

// Full screen is the window manager's to make. Where none makes it (an X
// server without one, or one that refuses) the window covers the display by
// itself: a borderless window is placed and sized by the server alone. SDL
// waits a moment for the manager's answer before it returns.
void PlaceFullScreen(SDL_Window* window, const HostDisplaySettings& settings)
{
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex),
                          SDL_WINDOWPOS_UNDEFINED_DISPLAY(settings.displayIndex));
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(settings.displayIndex, &bounds) != 0 || CoversDisplay(window, bounds)) return;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

void PlaceWindow(SDL_Window* window, const HostDisplaySettings& settings)
{
    if (settings.fullScreen) {
        PlaceFullScreen(window, settings);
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
    // Left to itself SDL would keep the window's surface in a texture of a
    // GL renderer and draw the whole window again at every update, however
    // little changed; the window system's own images update by the rectangle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return HostSdl_Fail("SDL window surface", 1);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    gOpen = true;
    gShown = ShownSurface{};
    gCounts = HostPresentCounts{};
    gWidth = settings.width;
    gHeight = settings.height;
    return 0;
}

void HostDisplay_Close()
{
    gOpen = false;
    gWidth = gHeight = 0;
    gShown = ShownSurface{};
    std::vector<uint32_t>().swap(gConverted);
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

namespace {

// The rectangles of the frame to convert, cut to the frame: its changed
// parts, or the whole frame as one.
std::vector<HostRect> PartsToConvert(const HostFrame& frame)
{
    if (frame.changed == nullptr || frame.changedCount <= 0) return {HostRect{0, 0, frame.width, frame.height}};
    std::vector<HostRect> parts;
    for (int32_t i = 0; i < frame.changedCount; ++i) {
        const HostRect& r = frame.changed[i];
        const int64_t left = std::max<int64_t>(r.x, 0);
        const int64_t top = std::max<int64_t>(r.y, 0);
        const int64_t right = std::min<int64_t>(int64_t{r.x} + r.width, frame.width);
        const int64_t bottom = std::min<int64_t>(int64_t{r.y} + r.height, frame.height);
        if (left >= right || top >= bottom) continue;
        parts.push_back(HostRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                 static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top)});
    }
    return parts;
}

ptrdiff_t BytesPerPixel(int32_t depth) { return depth == 8 ? 1 : depth == 15 || depth == 16 ? 2 : 4; }

void ConvertParts(const HostFrame& frame, const std::vector<HostRect>& parts, uint32_t* out)
{
    static FrameConversion conversion;  // the tables are too large for the stack
    ChooseConversion(frame, conversion);
    const ptrdiff_t bytes = BytesPerPixel(frame.depth);
    for (const HostRect& part : parts) {
        for (int32_t y = part.y; y < part.y + part.height; ++y) {
            const uint8_t* row = frame.pixels + static_cast<ptrdiff_t>(y) * frame.rowBytes + part.x * bytes;
            conversion.row(row, out + static_cast<ptrdiff_t>(y) * frame.width + part.x, part.width, conversion);
        }
    }
}

}  // namespace

void HostDisplay_ConvertFrame(const HostFrame& frame, uint32_t* out)
{
    ConvertParts(frame, PartsToConvert(frame), out);
}

namespace {

SDL_Rect ToSdl(const HostRect& r) { return SDL_Rect{r.x, r.y, r.width, r.height}; }

// A surface of the frame's size in our own format, rows end to end, takes
// the frame converted straight into it.
bool TakesFrameUnscaled(const SDL_Surface* surface)
{
    return surface->w == gWidth && surface->h == gHeight && surface->pitch == gWidth * 4 &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface);
}

bool StillShown(const SDL_Surface* surface)
{
    return surface == gShown.surface && surface->pixels == gShown.pixels && surface->w == gShown.width &&
           surface->h == gShown.height && surface->format->format == gShown.format;
}

// Converts the parts into the surface, or into our copy and scales them from
// there; returns the window rectangles that changed.
std::vector<SDL_Rect> Draw(const HostFrame& frame, const std::vector<HostRect>& parts, SDL_Surface* surface,
                           bool whole)
{
    std::vector<SDL_Rect> areas;
    if (TakesFrameUnscaled(surface)) {
        std::vector<uint32_t>().swap(gConverted);
        auto* out = static_cast<uint32_t*>(surface->pixels);
        ConvertParts(frame, parts, out);
        HostTestFacility_DumpFrame(out, gWidth, gHeight);
        for (const HostRect& part : parts) areas.push_back(ToSdl(part));
        return areas;
    }
    ConvertParts(frame, parts, gConverted.data());
    HostTestFacility_DumpFrame(gConverted.data(), gWidth, gHeight);
    const HostRect box = HostDisplay_Letterbox(surface->w, surface->h, gWidth, gHeight);
    HostDisplayScale_Parts(gConverted.data(), gWidth, gHeight, parts, surface, box, areas);
    if (!whole) return areas;
    HostDisplayScale_Bars(surface, box);
    return {SDL_Rect{0, 0, surface->w, surface->h}};
}

}  // namespace

void HostDisplay_PresentFrame(const HostFrame& frame)
{
    if (!gOpen || frame.pixels == nullptr || frame.width != gWidth || frame.height != gHeight) return;
    SDL_Window* window = HostSdl_Window();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    // SDL writes the window's surface only when asked to, and updates the
    // window from it by the rectangle: it keeps the last frame, until a new
    // surface, which holds nothing of ours. A whole frame paints the whole
    // window, bars too, as after the window was covered.
    bool whole = frame.changed == nullptr || frame.changedCount <= 0 || !StillShown(surface);
    if (gConverted.empty() && !TakesFrameUnscaled(surface)) {
        gConverted.assign(static_cast<size_t>(gWidth) * static_cast<size_t>(gHeight), 0);
        whole = true;
    }
    HostFrame all = frame;
    all.changed = nullptr;
    all.changedCount = 0;
    const std::vector<HostRect> parts = PartsToConvert(whole ? all : frame);
    ++gCounts.frames;
    for (const HostRect& part : parts) gCounts.pixels += int64_t{part.width} * part.height;
    const std::vector<SDL_Rect> areas = Draw(frame, parts, surface, whole);
    gShown = ShownSurface{surface, surface->pixels, surface->w, surface->h, surface->format->format};
    SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
}

bool HostDisplay_PresentedSize(int32_t& width, int32_t& height)
{
    SDL_Surface* surface = gOpen ? SDL_GetWindowSurface(HostSdl_Window()) : nullptr;
    if (surface == nullptr) return false;
    width = surface->w;
    height = surface->h;
    return true;
}

HostPresentCounts HostDisplay_PresentCounts()
{
    HostPresentCounts counts = gCounts;
    counts.heldBytes = static_cast<int64_t>(gConverted.capacity() * sizeof(uint32_t));
    return counts;
}

bool HostDisplay_ReadPresentedPixels(uint32_t* out, int32_t width, int32_t height)
{
    SDL_Surface* surface = gOpen ? SDL_GetWindowSurface(HostSdl_Window()) : nullptr;
    if (surface == nullptr || width <= 0 || height <= 0 || width > surface->w || height > surface->h) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool read = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                        SDL_PIXELFORMAT_RGB888, out, width * 4) == 0;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return read;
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
    // Negative left of and above the picture, rather than 0.
    gameX = HostDisplayScale_GamePixel(static_cast<int64_t>(windowX) - box.x, gWidth, box.width);
    gameY = HostDisplayScale_GamePixel(static_cast<int64_t>(windowY) - box.y, gHeight, box.height);
}
