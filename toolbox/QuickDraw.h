// The Mac-shaped drawing types: rectangles, points, colours, ports and the
// pixel views that the copy operations and the sprite blitters take.
#pragma once

#include <cstdint>

// Right and bottom are exclusive.
struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct Point {
    int16_t v;
    int16_t h;
};

struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// Bitmap format codes of a port.
constexpr int32_t kFormatIndexed8 = 8;
constexpr int32_t kFormat555 = 15;
constexpr int32_t kFormat32 = 32;

// A view of pixels from its bounds on. The pixel (h, v) lies at
// baseAddr + (v - bounds.top) * rowBytes + (h - bounds.left) * depth / 8.
struct PixMap {
    Rect bounds;
    int32_t depth;  // bits per pixel: 8, 16, 24 or 32
    uint8_t* baseAddr;
    // 256 entries of red, green, blue bytes: the colours of an 8-bit source.
    // Null in every port; set only in views built over a decoded picture.
    const uint8_t* colorTable;
    uint8_t* secondImage;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t formatCode;  // 8, 15 (5:5:5) or 32; the display's bit count for the window
};

// A drawing port: a block of pixels that the port owns (offscreen ports) or
// borrows (the window port over the display's back buffer), plus the colour,
// pen and text state that the primitives use.
struct GrafPort {
    uint8_t ownsBitmap;
    PixMap pixMap;
    RGBColor foreColor;
    RGBColor backColor;
    Point penLocation;
    Point penSize;  // v is the height, h the width
    int16_t textFont;
    int16_t textFace;  // bit 0 bold, bit 1 italic
    int16_t textSize;
};

using GWorldPtr = GrafPort*;
using CGrafPtr = GrafPort*;
using WindowPtr = GrafPort*;
using PixMapHandle = PixMap*;

// Coordinates hold 16 bits: a sum out of range wraps to 16 bits, which the
// drawing code relies on, rather than being undefined.
inline int16_t Wrap16(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}

inline int32_t RectWidth(const Rect& rect) { return rect.right - rect.left; }
inline int32_t RectHeight(const Rect& rect) { return rect.bottom - rect.top; }

// The rectangle helpers; null rectangles are ignored where a rectangle is
// written.
void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
void OffsetRect(Rect* rect, int16_t dh, int16_t dv);
void InsetRect(Rect* rect, int16_t dh, int16_t dv);
// True when a and b overlap; result (when not null) is their intersection,
// all zeros when they do not overlap (touching edges do not overlap).
bool SectRect(const Rect* a, const Rect* b, Rect* result);
bool PtInRect(int16_t h, int16_t v, const Rect* rect);
// True when the rectangle holds no pixel (left >= right or top >= bottom).
bool EmptyRect(const Rect* rect);
