// Circles by the midpoint method: the radius is half the rectangle's height,
// whatever its width. Every span and pen block is cut to the port.

#include <cstdint>

#include "toolbox/Ports.h"
#include "toolbox/PortsInternal.h"

#include "platform/Forbidden.h"

namespace {

// A span of one row, [left, right); an end past the port's right edge stops
// before the port's last column.
void Span(GrafPort* port, int32_t v, int32_t left, int32_t right, uint16_t pixel)
{
    const int32_t portRight = port->pixMap.bounds.right;
    if (right > portRight) right = portRight - 1;
    FillClipped16(port, v, left, v + 1, right, pixel);
}

struct Circle {
    int32_t centreH;
    int32_t centreV;
    int32_t radius;
};

// The circle of the current 16-bit port that the rectangle describes; false
// when there is no such port or the rectangle does not reach into it.
bool CircleIn(const Rect* rect, GrafPort** port, Circle* circle)
{
    *port = DrawingPort(16);
    Rect clipped{};
    if (!ClipToPort(*port, rect, &clipped)) return false;
    circle->radius = (rect->bottom - rect->top) / 2;
    circle->centreV = (rect->top + rect->bottom) / 2;
    circle->centreH = (rect->left + rect->right) / 2;
    return true;
}

// Walks the octant from the top of the circle, giving each (x, r) pair.
template <typename Visit>
void MidpointWalk(int32_t radius, Visit visit)
{
    int32_t r = radius;
    int32_t x = 0;
    int32_t term = 1 - r;
    while (r >= x) {
        visit(x, r);
        if (term < 0) {
            term += 2 * x + 3;
        } else {
            term += 2 * x + 5 - 2 * r;
            --r;
        }
        ++x;
    }
}

}  // namespace

void PaintOval(const Rect* rect)
{
    GrafPort* port = nullptr;
    Circle c{};
    if (!CircleIn(rect, &port, &c)) return;
    const uint16_t pixel = RGBToPixel(&port->foreColor);
    MidpointWalk(c.radius, [&](int32_t x, int32_t r) {
        Span(port, c.centreV - r, c.centreH - x, c.centreH + x, pixel);
        Span(port, c.centreV + r, c.centreH - x, c.centreH + x, pixel);
        Span(port, c.centreV - x, c.centreH - r, c.centreH + r, pixel);
        Span(port, c.centreV + x, c.centreH - r, c.centreH + r, pixel);
    });
}

void FrameOval(const Rect* rect)
{
    GrafPort* port = nullptr;
    Circle c{};
    if (!CircleIn(rect, &port, &c)) return;
    const uint16_t pixel = RGBToPixel(&port->foreColor);
    const int32_t penWidth = port->penSize.h;
    const int32_t penHeight = port->penSize.v;
    const Rect& bounds = port->pixMap.bounds;
    auto plot = [&](int32_t h, int32_t v) {
        if (h < bounds.left || h >= bounds.right || v < bounds.top || v >= bounds.bottom) return;
        FillClipped16(port, v, h, v + penHeight, h + penWidth, pixel);
    };
    MidpointWalk(c.radius, [&](int32_t x, int32_t r) {
        plot(c.centreH + x, c.centreV + r);
        plot(c.centreH - x, c.centreV + r);
        plot(c.centreH + x, c.centreV - r);
        plot(c.centreH - x, c.centreV - r);
        plot(c.centreH + r, c.centreV + x);
        plot(c.centreH - r, c.centreV + x);
        plot(c.centreH + r, c.centreV - x);
        plot(c.centreH - r, c.centreV - x);
    });
}
