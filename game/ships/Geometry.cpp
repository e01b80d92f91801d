// The trigonometry tables, vectors and directions.
#include "game/ships/Geometry.h"

#include <algorithm>
#include <cmath>

#include "game/data/ShipObject.h"
#include "platform/Truncate.h"
#include "platform/Forbidden.h"

float SineTable[kTrigTableSize];
float CosineTable[kTrigTableSize];
float TangentTable[kTrigTableSize];
int16_t ArctangentTable[kArctangentTableSize];

namespace {

constexpr double kRadiansPerDegree = 0.01745329;
constexpr double kDegreesPerRadian = 57.2957795;

int TableAngle(int16_t angle)
{
    const int a = angle % 360;
    return a < 0 ? a + 360 : a;
}

}  // namespace

void MakeTrigTables()
{
    for (int i = 0; i < kTrigTableSize; ++i) {
        const double radians = i * kRadiansPerDegree;
        SineTable[i] = static_cast<float>(std::sin(radians));
        CosineTable[i] = static_cast<float>(std::cos(radians));
        TangentTable[i] = static_cast<float>(std::tan(radians));
    }
    for (int i = 0; i < kArctangentTableSize; ++i) {
        ArctangentTable[i] = static_cast<int16_t>(kDegreesPerRadian * std::atan(i * 0.01));
    }
}

float SineOf(int16_t angle) { return SineTable[TableAngle(angle)]; }
float CosineOf(int16_t angle) { return CosineTable[TableAngle(angle)]; }

void MoveByAngle(int16_t angle, float distance, FloatPoint* point)
{
    point->x += SineOf(angle) * distance;
    point->y -= CosineOf(angle) * distance;
}

namespace {

// A component of the same sign as its limit grows only while short of it.
float ThrustComponent(float v, float step, float limit)
{
    if (step > 0 && limit > 0) return v < limit ? v + step : v;
    if (step < 0 && limit < 0) return v > limit ? v + step : v;
    return v + step;
}

}  // namespace

void AddThrust(int16_t angle, float step, FloatPoint* velocity, float limit)
{
    FloatPoint d{0, 0};
    FloatPoint l{0, 0};
    MoveByAngle(angle, step, &d);
    MoveByAngle(angle, limit, &l);
    velocity->x = ThrustComponent(velocity->x, d.x, l.x);
    velocity->y = ThrustComponent(velocity->y, d.y, l.y);
}

int16_t AngleDiff(int16_t a, int16_t b)
{
    int d = (static_cast<int>(a) - b) % kTrigTableSize;
    if (d < 0) d += kTrigTableSize;
    return static_cast<int16_t>(d > 180 ? kTrigTableSize - d : d);
}

int16_t AngleBetween(FloatPoint from, FloatPoint to) { return DeltaToAngle(from.x - to.x, from.y - to.y); }

int16_t DeltaToAngle(float dx, float dy)
{
    if (dx == 0 && dy == 0) return 0;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    const bool steep = ax < ay;
    const float ratio = std::min(ax, ay) / std::max(ax, ay);
    // The ratio is at most 1, so the entry at most 100; a ratio of two
    // infinities is NaN, which the truncation makes entry 0.
    const int flat = ArctangentTable[TruncToInt32(ratio * 100)];
    int a = steep ? 90 - flat : flat;
    // Into the quadrant of (dx, dy): a, 180 - a, 180 + a or -a. Written as
    // arithmetic on the two signs, because aiming at ships all around makes
    // branches on them unpredictable, and aiming runs for every pair of ships.
    const int left = dx < 0 ? 1 : 0;
    const int below = dy < 0 ? 1 : 0;
    a = left * 180 + ((left ^ below) != 0 ? -a : a);
    // a lies in -90..270, so one turn brings every result into 0..359.
    a -= 90;
    return static_cast<int16_t>(a < 0 ? a + 360 : a);
}

float WrapHeadingOnce(float heading)
{
    if (heading < 0.0f) return heading + 360.0f;
    if (heading >= 360.0f) return heading - 360.0f;
    return heading;
}

void ClampVector(FloatPoint* vector, float limit)
{
    if (vector->x > limit) vector->x = limit;
    if (vector->x < -limit) vector->x = -limit;
    if (vector->y > limit) vector->y = limit;
    if (vector->y < -limit) vector->y = -limit;
}

double DistanceSquared(FloatPoint a, FloatPoint b)
{
    const double dy = static_cast<double>(a.y) - b.y;
    const double dx = static_cast<double>(a.x) - b.x;
    return dy * dy + dx * dx;
}

FloatPoint PositionOf(const ShipObject& ship) { return FloatPoint{ship.x, ship.y}; }

int16_t WholeHeading(const ShipObject& ship) { return static_cast<int16_t>(TruncToInt32(ship.heading) % 360); }
