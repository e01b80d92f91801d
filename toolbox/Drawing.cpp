// Colours to pixels, and the rectangle primitives: fill, invert and frame.

#include <cstdint>

#include "toolbox/Gamma.h"
#include "toolbox/Ports.h"
#include "toolbox/PortsInternal.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kChannelMask = 0x1F;

// Keeps the top 5 of 16 bits: 65535 gives 31, and anything below 2048 gives 0.
uint16_t Channel(uint16_t value) { return static_cast<uint16_t>(value / 2048); }

uint16_t* Row16(GrafPort* port, int32_t left, int32_t v)
{
    return reinterpret_cast<uint16_t*>(PixelAddress(&port->pixMap, left, v));
}

// Sets the pixels of the rectangle, which lies inside a 16-bit port.
void FillPixels16(GrafPort* port, const Rect& rect, uint16_t pixel)
{
    // Right and bottom are exclusive. There is no clipping here, so callers must clip first or
    // write outside the pixels.
    const int32_t width = rect.right - rect.left;
    for (int32_t v = rect.top; v < rect.bottom; ++v) {
        uint16_t* row = Row16(port, rect.left, v);
        for (int32_t i = 0; i < width; ++i) row[i] = pixel;
    }
}

}  // namespace

// The current port if it has pixels of the given depth, else null. Callers can pass the null
// straight to ClipToPort, which then reports nothing to draw.
GrafPort* DrawingPort(int32_t depth)
{
    GrafPort* port = gCurrentPort;
    if (port == nullptr || port->pixMap.baseAddr == nullptr || port->pixMap.depth != depth) return nullptr;
    return port;
}

// False for a null port or rect and when the two do not overlap; clipped is meant to be used only
// after true.
bool ClipToPort(const GrafPort* port, const Rect* rect, Rect* clipped)
{
    if (port == nullptr || rect == nullptr) return false;
    return SectRect(rect, &port->pixMap.bounds, clipped);
}

// Takes a finished pixel value and an explicit port, which must be a 16-bit one and not null. The
// larger of the top and left edges and the smaller of the bottom and right ones give the overlap.
// A fill from 700 to 710 in a port 640 wide becomes left 700, right 640, which is empty and draws
// nothing.
void FillClipped16(GrafPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right, uint16_t pixel)
{
    const Rect& bounds = port->pixMap.bounds;
    Rect area{};
    area.top = static_cast<int16_t>(top > bounds.top ? top : bounds.top);
    area.left = static_cast<int16_t>(left > bounds.left ? left : bounds.left);
    area.bottom = static_cast<int16_t>(bottom < bounds.bottom ? bottom : bounds.bottom);
    area.right = static_cast<int16_t>(right < bounds.right ? right : bounds.right);
    if (!EmptyRect(&area)) FillPixels16(port, area, pixel);
}

// Packs red, green and blue as 5 bits each, without gamma: 65535, 32768, 0 becomes 31, 16, 0 and
// so 0x7E00. Null gives black.
uint16_t RGBTo555(const RGBColor* colour)
{
    if (colour == nullptr) return 0;
    return static_cast<uint16_t>(Channel(colour->red) << 10 | Channel(colour->green) << 5 | Channel(colour->blue));
}

uint16_t RGBToPixel(const RGBColor* colour)
{
    if (colour == nullptr) return 0;
    // Each channel is looked up in the gamma table by its 5-bit value; the mask keeps a table
    // entry above 31 from spilling into the neighbouring channel.
    const uint16_t red = GammaTable[Channel(colour->red)] & kChannelMask;
    const uint16_t green = GammaTable[Channel(colour->green)] & kChannelMask;
    const uint16_t blue = GammaTable[Channel(colour->blue)] & kChannelMask;
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

void FillRectRGB(const Rect* rect, const RGBColor* colour)
{
    GrafPort* port = DrawingPort(16);
    Rect clipped{};
    // A null colour draws nothing, although RGBToPixel would turn it into black.
    if (colour == nullptr || !ClipToPort(port, rect, &clipped)) return;
    FillPixels16(port, clipped, RGBToPixel(colour));
}

void PaintRect(const Rect* rect)
{
    // The port is tested before the address of its colour is taken; the depth is left to
    // FillRectRGB.
    if (gCurrentPort != nullptr) FillRectRGB(rect, &gCurrentPort->foreColor);
}

void EraseRect(const Rect* rect)
{
    if (gCurrentPort != nullptr) FillRectRGB(rect, &gCurrentPort->backColor);
}

void InvertRect(const Rect* rect)
{
    // Works on 8-bit and 16-bit ports, so it cannot use DrawingPort, which insists on one depth.
    // Other depths are left untouched.
    GrafPort* port = gCurrentPort;
    Rect clipped{};
    if (port == nullptr || port->pixMap.baseAddr == nullptr || !ClipToPort(port, rect, &clipped)) return;
    const int32_t width = clipped.right - clipped.left;
    for (int32_t v = clipped.top; v < clipped.bottom; ++v) {
        if (port->pixMap.depth == 8) {
            uint8_t* row = PixelAddress(&port->pixMap, clipped.left, v);
            for (int32_t i = 0; i < width; ++i) row[i] = static_cast<uint8_t>(~row[i]);
        } else if (port->pixMap.depth == 16) {
            uint16_t* row = Row16(port, clipped.left, v);
            // The mask keeps the unused top bit clear: white, 0x7FFF, becomes 0, and a second
            // inversion brings it back.
            for (int32_t i = 0; i < width; ++i) row[i] = static_cast<uint16_t>(~row[i] & 0x7FFF);
        }
    }
}

void FrameRect(const Rect* rect)
{
    GrafPort* port = DrawingPort(16);
    Rect clipped{};
    if (!ClipToPort(port, rect, &clipped)) return;
    const uint16_t pixel = RGBToPixel(&port->foreColor);
    // Four strips one pixel thick, all inside the rect: from 10 to 20 the lines lie at 10 and 19.
    // Corners are painted twice in the same colour, and in a rect one pixel wide the left and
    // right strips coincide.
    const Rect top{clipped.top, clipped.left, static_cast<int16_t>(clipped.top + 1), clipped.right};
    const Rect bottom{static_cast<int16_t>(clipped.bottom - 1), clipped.left, clipped.bottom, clipped.right};
    const Rect left{clipped.top, clipped.left, clipped.bottom, static_cast<int16_t>(clipped.left + 1)};
    const Rect right{clipped.top, static_cast<int16_t>(clipped.right - 1), clipped.bottom, clipped.right};
    FillPixels16(port, top, pixel);
    FillPixels16(port, bottom, pixel);
    FillPixels16(port, left, pixel);
    FillPixels16(port, right, pixel);
}
