/*
 * Picks the secondary weapon an AI ship fires next, with separate choosers for turrets, homing
 * weapons, guns, asteroids and stellars. A chooser walks the weapon types in index order, drops
 * those the ship doesn't carry or can't use now, and leaves its pick in secondaryWeapon with
 * fireSecondary raised. The turret and gun choosers gather candidates in BestByDamage and settle
 * between armour and shield damage only at the end, by the target's shield. Nothing here clears
 * secondaryWeapon, so a chooser that finds nothing leaves an earlier selection standing.
 */
#include <algorithm>

#include "game/ai/AIWeaponRules.h"
#include "game/ai/AIWeapons.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Cloaking.h"
#include "game/player/ShipState.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Damage.h"
#include "game/ships/Geometry.h"
#include "game/ships/PointDefence.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kStealthClass = 0x0004;  // second class flags: only some ships can target it
constexpr uint16_t kClassMiner = 0x0001;    // third class flags: the class mines asteroids
// Multiplies the squared distance, not the distance: with a range of 1000, a target up to about
// 1026 away still passes.
constexpr double kMissileRangeShare = 0.95;
constexpr double kSafetyFactor = 2.5;

bool IsStealthClass(int16_t shipClass)
{
    return ShipClassInTable(shipClass) && (ShipClasses[shipClass].flags2 & kStealthClass) != 0;
}

bool IsTurret(int16_t guidance) { return guidance == 3 || guidance == 4 || guidance == 7 || guidance == 8; }
bool IsGun(int16_t guidance) { return guidance == 0 || guidance == 6 || guidance == -1; }

// The best weapon by armour damage and by shield damage, each counted as at
// least 1: a later weapon takes over only with more.
struct BestByDamage {
    int16_t byArmour = -1;
    int16_t byShield = -1;
    int16_t armour = 0;
    int16_t shield = 0;

    // The two leaders are kept apart because a weapon may be best at only one kind of damage. With
    // weapon 2 at 10 armour and 0 shield, then weapon 5 at 10 and 8, byArmour stays 2 on the tie
    // while byShield moves from 2 to 5. The floor of 1 lets even a weapon without damage beat the
    // starting 0.
    void Offer(int16_t w)
    {
        const int16_t a = std::max<int16_t>(Weapons[w].armourDamage, 1);
        const int16_t s = std::max<int16_t>(Weapons[w].shieldDamage, 1);
        if (a > armour) {
            byArmour = w;
            armour = a;
        }
        if (s > shield) {
            byShield = w;
            shield = s;
        }
    }
    // Shields still up (0.0 counts as up) call for the shield weapon.
    int16_t For(const ShipObject& target) const { return target.shield >= 0.0f ? byShield : byArmour; }
};

void Select(ShipObject& ship, int16_t w)
{
    // A negative index means no candidate was found; neither field is touched.
    if (w < 0) return;
    ship.secondaryWeapon = w;
    ship.fireSecondary = 1;
}

// A drifting mine needs room: the target at least 2.5 x its safety distance
// away on both axes.
bool SafeToDrop(const WeaponType& weapon, const ShipObject& ship, const ShipObject& target)
{
    // Only guidance 6 with a positive safety distance is held back. A distance of 40 asks for 100
    // on each axis, so a target 150 away on x but 60 on y still refuses the drop.
    if (weapon.guidance != 6 || weapon.safetyDistance <= 0) return true;
    const AxisDistance d = AxisDistanceBetween(ship, target);
    const double room = kSafetyFactor * weapon.safetyDistance;
    return static_cast<double>(d.dx) >= room && static_cast<double>(d.dy) >= room;
}

}  // namespace

// Tests a circle, edge included, where the firing code tests each axis by itself. With a reach of
// 232, a target 200 away on both axes is about 283 off and fails here, though WithinReachOnAxes
// would pass it.
bool AIIsInWeaponRange(int16_t slot, int16_t target, int16_t weapon)
{
    if (!ShipSlotInTable(slot) || !ShipSlotInTable(target)) return false;
    const ShipObject& ship = Ships[slot];
    const AxisDistance d = AxisDistanceBetween(ship, Ships[target]);
    const auto d2 = static_cast<uint64_t>(d.dx * d.dx) + static_cast<uint64_t>(d.dy * d.dy);
    const auto reaches = [d2](int16_t w) {
        const int64_t reach = WeaponReach(w);
        return static_cast<uint64_t>(reach * reach) >= d2;
    };
    if (weapon != -1) return weapon >= 0 && weapon < kWeaponCount && reaches(weapon);
    if (!ShipClassInTable(ship.shipClass)) return false;
    // For -1 the class's default counts decide, not the weapons this ship has aboard now.
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    for (int16_t w = 0; w < kWeaponCount; ++w)
        if (shipClass.defaultWeaponCounts[w] > 0 && Weapons[w].guidance <= 8 && reaches(w)) return true;
    return false;
}

void AISelectTurretWeapon(int16_t slot)
{
    if (!ShipSlotInTable(slot) || IsShipDisabled(slot)) return;
    FirePointDefence(slot);
    ShipObject& ship = Ships[slot];
    const int16_t t = ship.target;
    if (!ShipSlotInUse(t) || IsStealthClass(Ships[t].shipClass) || !IsShipVisibleTo(t, slot)) return;
    const int16_t bearing = BearingTo(ship, Ships[t]);
    BestByDamage best;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const ShipWeaponEntry& entry = ship.weapons[w];
        if (entry.count < 1 || entry.reload > 0.0f) continue;
        const int16_t guidance = Weapons[w].guidance;
        if (!IsTurret(guidance) || !WeaponMatchesClass(w, t)) continue;
        // Guidances 3 and 4 are limited only by the blind sectors tested next; 7 and 8 must first
        // have the target in their arc.
        if ((guidance == 7 || guidance == 8) && !InEndTurretArc(ship, guidance, bearing)) continue;
        if (InBlindSector(slot, bearing, w) || !AIIsInWeaponRange(slot, t, w) || !CanFireWeapon(slot, w)) continue;
        best.Offer(w);
    }
    Select(ship, best.For(Ships[t]));
}

void AISelectMissile(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!TargetInShipSystem(ship)) return;
    const int16_t t = ship.target;
    const ShipObject& target = Ships[t];
    if (IsStealthClass(target.shipClass) && !CanTargetStealthClass(slot)) return;
    if ((IsShipCloaked(t) && !CanSeeCloaked(slot)) || ShieldsOutmatched(t)) return;
    const double d2 = DistanceSquared(FloatPoint{ship.x, ship.y}, FloatPoint{target.x, target.y});
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (ship.weapons[w].count <= 0) continue;
        const WeaponType& weapon = Weapons[w];
        if (weapon.guidance != 1 || !ShipCanAimWeapon(w, t)) continue;
        if (!WeaponMatchesClass(w, t) || !CanFireWeapon(slot, w)) continue;
        const double range = weapon.range;
        if (d2 * kMissileRangeShare > range * range) continue;
        // The first homing weapon decides, ready or not.
        if (ship.weapons[w].reload <= 0.0f) Select(ship, w);
        return;
    }
}

// Runs at most twice: the second call passes allowHoming as true, which shuts off the branch that
// makes it.
void AISelectGunWeapon(int16_t slot, bool allowHoming)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!TargetInShipSystem(ship) || !IsShipVisibleTo(ship.target, slot)) return;
    const int16_t t = ship.target;
    bool gunAboard = false;
    BestByDamage best;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const ShipWeaponEntry& entry = ship.weapons[w];
        if (entry.count < 1) continue;
        const WeaponType& weapon = Weapons[w];
        const bool gun = IsGun(weapon.guidance);
        if (!(gun || (allowHoming && weapon.guidance == 1))) continue;
        if (!WeaponMatchesClass(w, t) || !CanFireWeapon(slot, w)) continue;
        // Noted before reload, reach and mine safety are tested, so a gun that is merely reloading
        // or too far away still keeps the ship from falling back on homing weapons.
        gunAboard = gunAboard || gun;
        if (entry.reload > 0.0f || !AIIsInWeaponRange(slot, t, w) || !SafeToDrop(weapon, ship, Ships[t])) continue;
        best.Offer(w);
    }
    const int16_t chosen = best.For(Ships[t]);
    // Without a new choice an earlier selection stays, is raised for firing below, and also
    // prevents the homing fallback.
    if (chosen >= 0) ship.secondaryWeapon = chosen;
    if (ship.secondaryWeapon != -1)
        ship.fireSecondary = 1;
    else if (!gunAboard && !allowHoming)
        AISelectGunWeapon(slot, true);
}

void AISelectAsteroidWeapon(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    // A miner leaves alone the beams that pass through asteroids.
    const bool miner = ShipClassInTable(ship.shipClass) && (ShipClasses[ship.shipClass].flags3 & kClassMiner) != 0;
    // Starts below the damage floor of 1, so the first usable weapon is taken whatever its damage,
    // and a later one needs strictly more. Only armour damage counts here.
    int16_t best = 0;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (ship.weapons[w].count <= 0) continue;
        const WeaponType& weapon = Weapons[w];
        const int16_t g = weapon.guidance;
        const bool usableBeam = g == 0 && !(miner && (weapon.flags2 & kWeaponMissesAsteroids) != 0);
        // A front turret joins in only while the ship has no target; FireUnit then lets it shoot
        // unaimed.
        if (!(g == -1 || g == 6 || (g == 7 && ship.target == -1) || usableBeam)) continue;
        if ((weapon.flags3 & kWeaponHitsStellars) != 0 || !CanFireWeapon(slot, w) || ship.weapons[w].reload > 0.0f)
            continue;
        const int16_t damage = std::max<int16_t>(weapon.armourDamage, 1);
        if (damage > best) {
            best = damage;
            ship.secondaryWeapon = w;
        }
    }
    if (ship.secondaryWeapon != -1) ship.fireSecondary = 1;
}

void AISelectStellarWeapon(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    int16_t last = -1;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (ship.weapons[w].count <= 0) continue;
        const int16_t g = Weapons[w].guidance;
        // Beams and guidances from 8 up are left out. Of the rest the highest ready index wins,
        // with no regard to damage or reach.
        if (g == 0 || g == 3 || g >= 8) continue;
        if (CanFireWeapon(slot, w) && ship.weapons[w].reload <= 0.0f) last = w;
    }
    Select(ship, last);
}
