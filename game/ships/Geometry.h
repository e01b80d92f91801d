// The vector and angle toolkit of every motion and aiming rule. Angles are
// whole degrees 0..359, 0 pointing up the screen (negative y) and growing
// clockwise; world y grows downward. Sine and cosine come from tables built
// once by MakeTrigTables; directions from a 1024-entry arctangent table, so
// they have a resolution of whole degrees. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;
struct Stellar;
struct WeaponType;

struct FloatPoint {
    float x;
    float y;
};

constexpr int kTrigTableSize = 360;
constexpr int kArctangentTableSize = 1024;

// Built in double from the factors 0.01745329 (degrees to radians) and
// 57.2957795 (radians to degrees) as they are, not from full-precision pi:
// the rounding of entries such as arctangent 100 (44, not 45) is part of
// every angle the game works out. Never freed.
extern float SineTable[kTrigTableSize];
extern float CosineTable[kTrigTableSize];
extern float TangentTable[kTrigTableSize];  // built, read by no rule
// Entry i: the angle whose tangent is i / 100, in degrees truncated.
extern int16_t ArctangentTable[kArctangentTableSize];

void MakeTrigTables();

// Any angle, brought into 0..359 by whole turns.
float SineOf(int16_t angle);
float CosineOf(int16_t angle);

// point += distance along angle.
void MoveByAngle(int16_t angle, float distance, FloatPoint* point);
// Adds step along angle to the velocity, each component only while it has
// not yet passed the same component of limit along angle; a component whose
// step and limit are not of one sign (or are 0) always adds. It never
// clamps: one step may carry a component past limit.
void AddThrust(int16_t angle, float step, FloatPoint* velocity, float limit);

// The direction from one point to another, 0..359; 0 for equal points.
int16_t AngleBetween(FloatPoint from, FloatPoint to);
// The same from dx = from.x - to.x and dy = from.y - to.y.
int16_t DeltaToAngle(float dx, float dy);

// The smaller angle between two whole-degree angles, 0..180; any angle is
// first brought into 0..359 by whole turns.
int16_t AngleDiff(int16_t a, int16_t b);

// A heading brought into 0..360 by one turn at most.
float WrapHeadingOnce(float heading);

FloatPoint PositionOf(const ShipObject& ship);
// The ship's heading truncated to whole degrees, 0..359.
int16_t WholeHeading(const ShipObject& ship);

// Each component limited to -limit..limit.
void ClampVector(FloatPoint* vector, float limit);
// In double; callers truncate it.
double DistanceSquared(FloatPoint a, FloatPoint b);

// Frames a shot of the weapon takes to fly distance; drifting shots
// (guidance 6) have a time of their own in two ranges. The speed must not
// be 0.
double ShotFlightTime(const WeaponType& weapon, double distance);

// The heading that meets the target where it will be when the weapon's shot
// arrives, allowing for both ships' motion; origin (none: the shooter's
// position) is where the shot starts. The plain direction without a weapon
// (-1, or one not loaded), for a guidance whose shots are not led (any but
// -1, 4, 6, 7, 8 and 9), and for a weapon of speed 0, whose flight time has
// no value.
int16_t LeadAngleToShip(const ShipObject& shooter, const ShipObject& target, int16_t weapon,
                        const FloatPoint* origin = nullptr);
// The same toward a point moving at targetVelocity.
int16_t LeadAngleToPoint(const ShipObject& shooter, FloatPoint target, FloatPoint targetVelocity, int16_t weapon,
                         const FloatPoint* origin = nullptr);
// A stellar's defence weapon aimed at a ship; the stellar does not move, and
// every guidance leads.
int16_t LeadAngleFromStellar(const Stellar& stellar, const ShipObject& target);
