#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapState.h"

#include <cmath>

#include "platform/Forbidden.h"

namespace {

// A point far outside the map stays far outside: wrapping it into 16 bits
// would bring it back onto the map, drawn and clickable.
int16_t SaturateTo16(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= -32768.0) return INT16_MIN;
    if (value >= 32767.0) return INT16_MAX;
    return static_cast<int16_t>(value);
}

}  // namespace

Point MapPoint(const Rect& area, int32_t x, int32_t y)
{
    const int32_t halfWidth = (area.right - area.left) / 2;
    const int32_t halfHeight = (area.bottom - area.top) / 2;
    const double h = area.left + halfWidth + x / MapScale - StarMapCenter.h / MapScale;
    const double v = area.top + halfHeight + y / MapScale - StarMapCenter.v / MapScale;
    return Point{SaturateTo16(v), SaturateTo16(h)};
}
