// The display: one frame buffer of the game's size that is always the drawing
// target, converted and shown by the host when a frame is presented.
#include "platform/Display.h"

#include "host/HostDisplay.h"
#include "host/HostWindow.h"
#include "platform/Errors.h"
#include "platform/ScreenChanges.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Forbidden.h"

DisplayState gDisplay;

namespace {

// Larger pictures are refused rather than allocated.
constexpr int32_t kLargestSide = 8192;

int32_t gBrightness = kHostFullBrightness;

// The fingerprints of the frame last presented, to find what the next one
// changed; until the whole frame has been presented again, a part of it
// tells nothing.
ScreenPrints gShownPrints;
bool gWholeDue = true;

int32_t BytesPerPixel() { return gDisplay.depth / 8; }

void SetLayout555()
{
    gDisplay.redShift = 10;
    gDisplay.redMask = 0x7C00;
    gDisplay.greenBits = 5;
    gDisplay.greenMask = 0x03E0;
}

// A frame that changed nothing is not presented; otherwise only what changed
// is converted, unless the whole picture is due.
void Present(bool whole)
{
    HostFrame frame;
    frame.pixels = gDisplay.buffer.data();
    frame.rowBytes = gDisplay.rowBytes;
    frame.width = gDisplay.width;
    frame.height = gDisplay.height;
    frame.depth = gDisplay.reportedDepth;
    frame.palette = &gDisplay.palette[0][0];
    frame.brightness = gBrightness;
    HostRect changed[kMaxChangedRects];
    if (whole || gWholeDue || !ScreenPrintsFit(gShownPrints, gDisplay.width, gDisplay.height, BytesPerPixel())) {
        TakeScreenPrints(gDisplay.buffer.data(), gDisplay.rowBytes, gDisplay.width, gDisplay.height, BytesPerPixel(),
                         gShownPrints);
        gWholeDue = false;
    } else {
        frame.changedCount =
            FindChangedRects(gDisplay.buffer.data(), gDisplay.rowBytes, gShownPrints, changed, kMaxChangedRects);
        if (frame.changedCount == 0) return;
        frame.changed = changed;
    }
    HostDisplay_PresentFrame(frame);
}

int32_t Fail()
{
    CloseDisplay();
    return 1;
}

}  // namespace

int32_t SetDisplayMode(int32_t width, int32_t height, uint32_t depthWord, uint32_t flags)
{
    // Our frame buffer has no hardware format: 16-bit pixels are always 5:5:5
    // (reported as 15), which is what a read-back of a white pixel would find.
    int32_t depth = static_cast<int32_t>(depthWord & 0xFFFF);
    if (depth == 24) depth = 32;
    int32_t reported = depth;
    if (depth == 15 || depth == 16) {
        depth = 16;
        reported = 15;
    }

    if (!gDisplay.fullScreen && HostDisplay_WindowPosition(gDisplay.savedLeft, gDisplay.savedTop))
        gDisplay.savedValid = true;

    CloseDisplay();
    const int32_t device = static_cast<int32_t>(flags >> 16);
    if ((depth != 8 && depth != 16 && depth != 32) || width <= 0 || height <= 0 || width > kLargestSide ||
        height > kLargestSide) {
        ReportError("Couldn't set display mode %dx%dx%d\n", static_cast<int>(width), static_cast<int>(height),
                    static_cast<int>(depthWord & 0xFFFF));
        return Fail();
    }
    if (device >= 1 && device > HostDisplay_Count()) {
        ReportError("Device number #%d is too high\n", static_cast<int>(device));
        return Fail();
    }
    gDisplay.width = width;
    gDisplay.height = height;
    gDisplay.flags = flags & ~kDisplayNotStored;
    gDisplay.fullScreen = (flags & kDisplayFullScreen) != 0;

    HostDisplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.fullScreen = gDisplay.fullScreen;
    settings.displayIndex = device >= 1 ? device - 1 : 0;
    settings.keepWindow = (flags & kDisplayKeepWindow) != 0;
    settings.placed = gDisplay.savedValid;
    settings.left = gDisplay.savedLeft;
    settings.top = gDisplay.savedTop;
    if (HostDisplay_Open(settings) != 0) {
        ReportError("Couldn't create the direct draw buffer\n");
        return Fail();
    }

    gDisplay.depth = depth;
    gDisplay.reportedDepth = reported;
    gDisplay.rowBytes = width * BytesPerPixel();
    gDisplay.buffer.assign(static_cast<size_t>(gDisplay.rowBytes) * static_cast<size_t>(height), 0);
    if (depth == 8) {
        std::memset(gDisplay.palette[0], 0, 3);
        std::memset(gDisplay.palette[255], 0xFF, 3);
    }
    SetLayout555();
    ConfineCursor(width, height);
    LockBackBuffer();
    UnlockBackBuffer();
    return 0;
}

void CloseDisplay()
{
    UnlockBackBuffer();
    HostDisplay_Close();
    gDisplay.buffer.clear();
    gDisplay.buffer.shrink_to_fit();
    gShownPrints = ScreenPrints{};
    gWholeDue = true;
    gDisplay.target = nullptr;
    gDisplay.rowBytes = 0;
    gDisplay.width = 0;
    gDisplay.height = 0;
    gDisplay.backBuffer = false;
}

int32_t Platform_DesktopWidth() { return HostDisplay_DesktopWidth(); }

void SaveDisplayMode(DisplayMode* mode)
{
    if (mode == nullptr) return;
    mode->width = gDisplay.width;
    mode->height = gDisplay.height;
    mode->depthWord = static_cast<uint32_t>(gDisplay.reportedDepth);
    mode->flags = gDisplay.flags;
}

int32_t RestoreDisplayMode(const DisplayMode* mode)
{
    if (mode == nullptr || mode->width == 0 || mode->height == 0) return 1;
    return SetDisplayMode(mode->width, mode->height, mode->depthWord, mode->flags);
}

void LockBackBuffer()
{
    if (gDisplay.locked) return;
    // The frame buffer is always the target; the locked flag still holds the
    // message pump off while the game draws.
    gDisplay.target = gDisplay.buffer.empty() ? nullptr : gDisplay.buffer.data();
    gDisplay.locked = true;
}

void UnlockBackBuffer() { gDisplay.locked = false; }

void UseGDIPresentation()
{
    UnlockBackBuffer();
    if (gDisplay.backBuffer) Present(false);
    gDisplay.backBuffer = true;
    gDisplay.target = gDisplay.buffer.empty() ? nullptr : gDisplay.buffer.data();
}

void RepresentScreen()
{
    if (gDisplay.width != 0) Present(true);
}

void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour)
{
    if (gDisplay.buffer.empty()) return;
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, gDisplay.width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, gDisplay.height);
    if (left >= right || top >= bottom) return;
    // Pixels of the depth in use: 16-bit writes into an 8-bit buffer would run
    // past its end.
    const size_t bytes = static_cast<size_t>(BytesPerPixel());
    uint8_t pixel[4];
    if (bytes == 1) {
        pixel[0] = static_cast<uint8_t>(colour);
    } else if (bytes == 2) {
        std::memcpy(pixel, &colour, 2);
    } else {
        const auto expand = [](uint32_t v) { return (v << 3) | (v >> 2); };
        const uint32_t wide =
            (expand((colour >> 10) & 0x1F) << 16) | (expand((colour >> 5) & 0x1F) << 8) | expand(colour & 0x1F);
        std::memcpy(pixel, &wide, 4);
    }
    for (int64_t row = top; row < bottom; ++row) {
        uint8_t* p = gDisplay.buffer.data() + row * gDisplay.rowBytes + left * static_cast<int64_t>(bytes);
        for (int64_t column = left; column < right; ++column, p += bytes) std::memcpy(p, pixel, bytes);
    }
}

void SetScreenPalette(int32_t first, int32_t count, const uint8_t* rgbTriples)
{
    if (rgbTriples == nullptr || first < 0 || first >= 256) return;
    count = std::min(count, 256 - first);
    // Entry 0 stays black and entry 255 white.
    if (first == 0) {
        rgbTriples += 3;
        first = 1;
        --count;
    }
    count = std::min(count, 255 - first);
    if (count <= 0) return;
    std::memcpy(gDisplay.palette[first], rgbTriples, static_cast<size_t>(count) * 3);
    gWholeDue = true;
    if (gDisplay.width != 0 && gDisplay.depth == 8) HostWindow_Invalidate();
}

int32_t FindNearestColor(const uint8_t* rgbTriples, uint8_t r, uint8_t g, uint8_t b, int32_t count)
{
    static const auto kSquares = [] {
        std::array<int32_t, 511> squares{};
        for (int32_t d = -255; d <= 255; ++d) squares[static_cast<size_t>(d + 255)] = d * d;
        return squares;
    }();
    if (rgbTriples == nullptr) return 0;
    int32_t best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = rgbTriples + 3 * i;
        const int32_t distance = kSquares[static_cast<size_t>(entry[0] - r + 255)] +
                                 kSquares[static_cast<size_t>(entry[1] - g + 255)] +
                                 kSquares[static_cast<size_t>(entry[2] - b + 255)];
        if (distance == 0) return i;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void ConfineCursor([[maybe_unused]] int32_t width, [[maybe_unused]] int32_t height)
{
    // The whole window is the picture in full screen: confining to the window is
    // confining to the picture. The drawing target never moves with the window,
    // so the client origin is recorded for those who ask, nothing more.
    if (gDisplay.fullScreen) {
        HostWindow_ConfineMouse(true);
        gDisplay.originX = gDisplay.originY = 0;
        return;
    }
    HostWindow_ConfineMouse(false);
    if (!HostDisplay_WindowPosition(gDisplay.originX, gDisplay.originY)) gDisplay.originX = gDisplay.originY = 0;
}

void SetScreenBrightness(int32_t level)
{
    level = std::clamp(level, 0, kHostFullBrightness);
    if (level != gBrightness) gWholeDue = true;
    gBrightness = level;
}

int32_t GetScreenBrightness() { return gBrightness; }

void InvalidateScreen() { gWholeDue = true; }
