// The display: the size and depth the game draws at, the buffer it draws into,
// the 8-bit palette, the 16-bit pixel layout, and presenting a finished frame.
// Game thread only.
#pragma once
#include <cstdint>
#include <vector>

// DisplayMode flags.
constexpr uint32_t kDisplayFullScreen = 0x1;
constexpr uint32_t kDisplayForce555 = 0x2;  // with depth 15: the 5:5:5 layout
constexpr uint32_t kDisplayNotStored = 0x4;
constexpr uint32_t kDisplay3DSurfaces = 0x10;
constexpr uint32_t kDisplayKeepWindow = 0x20;
// Bits 16-31 of the flags: the display device number (0 the default).

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t depthWord = 0;  // bits 0-15 depth (8, 15, 16, 24, 32), 16-31 refresh rate
    uint32_t flags = 0;
};

struct DisplayState {
    int32_t width = 0;  // 0 while closed
    int32_t height = 0;
    uint32_t flags = 0;
    bool fullScreen = false;
    int32_t depth = 0;          // 8, 16 or 32
    int32_t reportedDepth = 0;  // 8, 15, 16 or 32; 15 is 16-bit pixels in 5:5:5
    // The 16-bit layout.
    int32_t redShift = 10;
    int32_t redBits = 5;
    uint16_t redMask = 0x7C00;
    int32_t greenShift = 5;
    int32_t greenBits = 5;
    uint16_t greenMask = 0x03E0;
    int32_t blueShift = 0;
    int32_t blueBits = 5;
    uint16_t blueMask = 0x001F;
    // The drawing target.
    uint8_t* target = nullptr;
    int32_t rowBytes = 0;
    bool locked = false;
    bool backBuffer = false;
    int32_t originX = 0;  // the client area's origin on the screen
    int32_t originY = 0;
    // The window's place before the last switch to full screen.
    int32_t savedLeft = 0;
    int32_t savedTop = 0;
    bool savedValid = false;
    std::vector<uint8_t> buffer;  // the frame the game draws into
    uint8_t palette[256][3] = {};
};

extern DisplayState gDisplay;

int32_t SetDisplayMode(int32_t width, int32_t height, uint32_t depthWord, uint32_t flags);
void CloseDisplay();
// The desktop's width in pixels, which decides the display modes worth
// trying; 0 when it cannot be read.
int32_t Platform_DesktopWidth();
void SaveDisplayMode(DisplayMode* mode);
int32_t RestoreDisplayMode(const DisplayMode* mode);
void LockBackBuffer();
void UnlockBackBuffer();
// Presents the frame drawn since the last present: only what changed, and
// nothing when nothing did.
void UseGDIPresentation();
void FillScreenRect(int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour);
void SetScreenPalette(int32_t first, int32_t count, const uint8_t* rgbTriples);
int32_t FindNearestColor(const uint8_t* rgbTriples, uint8_t r, uint8_t g, uint8_t b, int32_t count);
void ConfineCursor(int32_t width, int32_t height);

// Brightness of the presented picture while a fade runs: 256 is full, 0 black.
// Only fades use it; the preference gamma is already in the drawn colours.
void SetScreenBrightness(int32_t level);
int32_t GetScreenBrightness();
// Presents the last frame again, as it was drawn, the whole of it (used after
// a brightness change and when the window must be drawn again).
void RepresentScreen();
// The next present shows the whole frame, changed or not: the window lost
// what it showed.
void InvalidateScreen();
