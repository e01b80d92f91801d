// The display on the host: the game draws into its own buffer; presenting
// converts that buffer (palette, 5:5:5, 5:6:5 or 32-bit, at a brightness
// level) into the window's own surface and has the window system show the
// rectangles that changed. A window of the game's size takes the frame
// converted straight into its surface; any other size gets it scaled,
// letter-boxed, nearest pixel. Full screen is a desktop full-screen window,
// or, where no window manager makes one, a borderless window of the
// display's size: the real display mode never changes, and the picture
// follows the size the window really has.
#pragma once
#include <cstddef>
#include <cstdint>

// The brightness at which a frame shows as drawn.
inline constexpr int32_t kHostFullBrightness = 256;

struct HostRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One frame as the game drew it.
struct HostFrame {
    const uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;                    // 8, 15 (5:5:5), 16 (5:6:5) or 32 (x:8:8:8)
    const uint8_t* palette = nullptr;     // depth 8: 256 red, green, blue triples
    // 0..256: each 8-bit channel value v shows as v * brightness / 256.
    int32_t brightness = kHostFullBrightness;
    // The parts that differ from the frame presented before it, with the same
    // palette and brightness; none: the whole frame.
    const HostRect* changed = nullptr;
    int32_t changedCount = 0;
};

struct HostDisplaySettings {
    int32_t width = 0;  // the game's picture size
    int32_t height = 0;
    bool fullScreen = false;
    int32_t displayIndex = 0;  // which monitor, 0 = the first
    bool keepWindow = false;   // leave the window's style, size and position alone
    bool placed = false;       // windowed: move the window to left, top
    int32_t left = 0;
    int32_t top = 0;
};

// Needs the window (HostWindow_Open). Sizes and styles the window as asked and
// paints it black. Returns 0, or 1 with HostWindow_Error()
// naming the failure.
int32_t HostDisplay_Open(const HostDisplaySettings& settings);
void HostDisplay_Close();
int32_t HostDisplay_Count();
// The width of the first monitor's desktop in pixels; 0 when the video
// system cannot tell (not started, or no display).
int32_t HostDisplay_DesktopWidth();
// The window's top-left corner on the desktop; false without a window.
bool HostDisplay_WindowPosition(int32_t& left, int32_t& top);

// Converts and shows one frame; nothing while the display is closed. Only
// the frame's changed parts are converted and shown, unless the window
// cannot be known to hold the rest (the first frame on a new display, a new
// window surface): then the whole window is painted, bars included.
void HostDisplay_PresentFrame(const HostFrame& frame);
// Reads back what the window shows, the top-left width x height of it, as
// 0x00RRGGBB words. False when it cannot.
bool HostDisplay_ReadPresentedPixels(uint32_t* out, int32_t width, int32_t height);
// The size of the picture the window shows, bars included, in pixels.
bool HostDisplay_PresentedSize(int32_t& width, int32_t& height);
// What presenting did since the display opened: the frames shown and the
// pixels converted for them; and the memory it holds now beside the
// window's surface (a converted copy of the frame, while it is scaled).
struct HostPresentCounts {
    int64_t frames = 0;
    int64_t pixels = 0;
    int64_t heldBytes = 0;
};
HostPresentCounts HostDisplay_PresentCounts();

// Pure helpers, used by presenting and the mouse mapping. The conversion
// writes the frame's changed parts (or all of it) into out, a frame of the
// same size, and leaves the rest of out alone.
void HostDisplay_ConvertFrame(const HostFrame& frame, uint32_t* out);
HostRect HostDisplay_Letterbox(int32_t outWidth, int32_t outHeight, int32_t gameWidth, int32_t gameHeight);
// A window position -> the game's pixels (may lie outside the picture).
void HostDisplay_WindowToGame(int32_t windowX, int32_t windowY, int32_t& gameX, int32_t& gameY);
