#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapPanes.h"
#include "game/screens/StarMapState.h"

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

// The middle of the area, and the scroll in pixels.
struct Transform {
    int32_t middleH;
    int32_t middleV;
    double scrollH;
    double scrollV;

    explicit Transform(const Rect& area)
        : middleH(area.left + (area.right - area.left) / 2),
          middleV(area.top + (area.bottom - area.top) / 2),
          scrollH(StarMapCenter.h / MapScale),
          scrollV(StarMapCenter.v / MapScale)
    {}
    Point Of(int32_t x, int32_t y) const
    {
        return Point{SaturateTo16(middleV + y / MapScale - scrollV), SaturateTo16(middleH + x / MapScale - scrollH)};
    }
};

}  // namespace

Point MapPoint(const Rect& area, int32_t x, int32_t y) { return Transform(area).Of(x, y); }

void SystemMapPoints(const Rect& area, Point* points)
{
    if (Systems == nullptr) return;
    const Transform transform(area);
    for (int s = 0; s < kSystemCount; ++s) points[s] = transform.Of(SystemAt(s).x, SystemAt(s).y);
}
