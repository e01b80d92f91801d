/*
 * Answers the questions that choosing and firing a weapon share: how far the target is, whether
 * the weapon reaches it, and whether it suits the target's class and lies in the arc. Two further
 * helpers act after a shot, making the other weapons wait and playing the sound.
 */
#include "game/ai/AIWeaponRules.h"

#include <algorithm>
#include <cmath>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/player/SoundPlay.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kEndTurretArc = 45;
constexpr float kHoldBackMargin = 2.0f;
constexpr int32_t kReachMargin = 32;

int64_t WholeAxisDistance(float a, float b)
{
    // Widened to 64 bits before abs, since the lowest 32-bit value has no positive counterpart.
    return std::abs(int64_t{TruncToInt32(static_cast<double>(a) - static_cast<double>(b))});
}

}  // namespace

AxisDistance AxisDistanceBetween(const ShipObject& a, const ShipObject& b)
{
    return AxisDistance{WholeAxisDistance(a.x, b.x), WholeAxisDistance(a.y, b.y)};
}

bool TargetInShipSystem(const ShipObject& ship)
{
    // The slot test must come first, as it guards the index into Ships.
    return ShipSlotInUse(ship.target) && Ships[ship.target].systemIndex == ship.systemIndex;
}

int64_t WeaponReach(int16_t weapon)
{
    const WeaponType& w = Weapons[weapon];
    if (w.guidance == 0 || w.guidance == 3) return int64_t{w.beamLength} + kReachMargin;
    return TruncToInt32(static_cast<double>(w.range) + kReachMargin);
}

// A square with its edge excluded: at a reach of 232, 231 on both axes passes and 232 on either
// fails.
bool WithinReachOnAxes(const AxisDistance& d, int64_t reach) { return d.dx < reach && d.dy < reach; }

bool WeaponMatchesClass(int16_t weapon, int16_t targetSlot)
{
    const int16_t c = Ships[targetSlot].shipClass;
    const uint16_t classBit = ShipClassInTable(c) ? ShipClasses[c].flags & kClassHitByStellarWeapons : 0;
    // The masked bits are compared directly, so both constants must keep the same bit value.
    return (Weapons[weapon].flags3 & kWeaponHitsStellars) == classBit;
}

int16_t BearingTo(const ShipObject& from, const ShipObject& to)
{
    return AngleBetween(PositionOf(from), PositionOf(to));
}

bool InEndTurretArc(const ShipObject& ship, int16_t guidance, int16_t bearing)
{
    if (guidance != 7 && guidance != 8) return false;
    // Not wrapped: heading 270 gives a rear facing of 450, which AngleDiff has to accept.
    const int16_t facing = static_cast<int16_t>(WholeHeading(ship) + (guidance == 8 ? 180 : 0));
    return AngleDiff(bearing, facing) <= kEndTurretArc;
}

void HoldBackOtherWeapons(ShipObject& ship, int16_t weapon, float reload)
{
    const float held = reload + kHoldBackMargin;
    // The longer wait wins: after a reload of 10, a ready weapon waits 12 and one with 30 left
    // keeps 30.
    for (int16_t other = 0; other < kWeaponCount; ++other)
        if (other != weapon) ship.weapons[other].reload = std::max(ship.weapons[other].reload, held);
}

void PlayWeaponSound(const ShipObject& ship, int16_t sound, uint16_t priority, bool notRestarted)
{
    if (sound < 0 || sound >= kWeaponSoundCount || WeaponSounds[sound] == nullptr) return;
    if (notRestarted && Sound_CountPlaying(WeaponSounds[sound]) > 0) return;
    PlaySoundAt(WeaponSounds[sound], priority, PositionOf(ship), PositionOf(Ships[0]));
}
