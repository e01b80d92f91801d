// Aiming ahead of a moving target: the shot is sent toward where the target
// will be after the shot's flight time, at the target's velocity relative to
// the shooter's.
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/ships/Geometry.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDriftingGuidance = 6;

bool IsLedGuidance(int16_t guidance)
{
    switch (guidance) {
        case -1:
        case 4:
        case kDriftingGuidance:
        case 7:
        case 8:
        case 9: return true;
        default: return false;
    }
}

// The weapon whose shots are led, or none.
const WeaponType* LeadWeapon(int16_t weapon)
{
    if (!WeaponExists(weapon) || Weapons[weapon].speed == 0) return nullptr;
    return &Weapons[weapon];
}

int16_t AimAhead(const WeaponType& weapon, FloatPoint origin, FloatPoint target, FloatPoint relativeVelocity)
{
    const double t = ShotFlightTime(weapon, std::sqrt(DistanceSquared(origin, target)));
    const FloatPoint aim{static_cast<float>(target.x + relativeVelocity.x * t),
                         static_cast<float>(target.y + relativeVelocity.y * t)};
    return AngleBetween(origin, aim);
}

}  // namespace

double ShotFlightTime(const WeaponType& weapon, double distance)
{
    const double v = weapon.speed;
    if (weapon.guidance != kDriftingGuidance) return distance / v;
    // A drifting shot does not keep its speed: its time has two ranges, split
    // at the distance of 19.59 frames at full speed.
    if (distance > 19.59 * v) return (distance - 19.59 * v) / v + 2.0666667;
    return distance / (0.316 * v);
}

int16_t LeadAngleToPoint(const ShipObject& shooter, FloatPoint target, FloatPoint targetVelocity, int16_t weapon,
                         const FloatPoint* origin)
{
    const FloatPoint from = origin != nullptr ? *origin : FloatPoint{shooter.x, shooter.y};
    const WeaponType* w = LeadWeapon(weapon);
    if (w == nullptr || !IsLedGuidance(w->guidance)) return AngleBetween(from, target);
    return AimAhead(*w, from, target, {targetVelocity.x - shooter.vx, targetVelocity.y - shooter.vy});
}

int16_t LeadAngleToShip(const ShipObject& shooter, const ShipObject& target, int16_t weapon, const FloatPoint* origin)
{
    return LeadAngleToPoint(shooter, {target.x, target.y}, {target.vx, target.vy}, weapon, origin);
}

int16_t LeadAngleFromStellar(const Stellar& stellar, const ShipObject& target)
{
    const FloatPoint from{static_cast<float>(stellar.x), static_cast<float>(stellar.y)};
    const FloatPoint at{target.x, target.y};
    const WeaponType* w = LeadWeapon(stellar.weapon);
    if (w == nullptr) return AngleBetween(from, at);
    return AimAhead(*w, from, at, {target.vx, target.vy});
}
