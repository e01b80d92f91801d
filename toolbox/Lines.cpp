// Lines from the pen position, one pixel or one pen-sized block per step.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "toolbox/Ports.h"
#include "toolbox/PortsInternal.h"

#include "platform/Forbidden.h"

namespace {

// The far end of a span is not drawn: the larger of two different values
// moves in by one.
void DropFarEnd(int32_t& a, int32_t& b)
{
    if (a > b)
        --a;
    else if (b > a)
        --b;
}

}  // namespace

void Line(int16_t dh, int16_t dv)
{
    if (gCurrentPort == nullptr) return;
    const Point& pen = gCurrentPort->penLocation;
    LineTo(Wrap16(pen.h + dh), Wrap16(pen.v + dv));
}

void LineTo(int16_t h, int16_t v)
{
    GrafPort* port = gCurrentPort;
    if (port == nullptr) return;
    const Point pen = port->penLocation;
    port->penLocation = Point{v, h};
    if (DrawingPort(16) == nullptr) return;

    int32_t h0 = pen.h, h1 = h, v0 = pen.v, v1 = v;
    DropFarEnd(h0, h1);
    DropFarEnd(v0, v1);
    if (v1 < v0) {
        std::swap(h0, h1);
        std::swap(v0, v1);
    }

    // A wide pen's block starts at each step's pixel: the area the steps may
    // take shrinks so that the block stays in the port.
    const int32_t penWidth = port->penSize.h;
    const int32_t penHeight = port->penSize.v;
    const bool block = penWidth > 1;
    const Rect& bounds = port->pixMap.bounds;
    const int32_t shrinkH = block ? penWidth - 1 : 0;
    const int32_t shrinkV = block && penHeight > 1 ? penHeight - 1 : 0;
    const int32_t clipTop = bounds.top + shrinkV, clipBottom = bounds.bottom - shrinkV;
    const int32_t clipLeft = bounds.left + shrinkH, clipRight = bounds.right - shrinkH;
    if (v1 < clipTop || v0 >= clipBottom || std::max(h0, h1) < clipLeft || std::min(h0, h1) >= clipRight) return;

    const uint16_t pixel = RGBToPixel(&port->foreColor);
    const int32_t stepH = h1 >= h0 ? 1 : -1;
    const int32_t extentH = std::abs(h1 - h0);
    const int32_t extentV = v1 - v0;
    const bool alongH = extentH >= extentV;
    const int32_t major = alongH ? extentH : extentV;
    const int32_t minor = alongH ? extentV : extentH;
    int32_t error = major / 2;
    int32_t x = h0, y = v0;
    for (int32_t i = 0; i <= major; ++i) {
        if (x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom) {
            if (block)
                FillClipped16(port, y, x, y + penHeight, x + penWidth, pixel);
            else
                FillClipped16(port, y, x, y + 1, x + 1, pixel);
        }
        error -= minor;
        if (error < 0) {
            error += major;
            if (alongH)
                ++y;
            else
                x += stepH;
        }
        if (alongH)
            x += stepH;
        else
            ++y;
    }
}
