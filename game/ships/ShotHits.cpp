/*
 * Answers whether a shot may hit a ship, and whether it has flown long enough to hit at all.
 * ShotHitsShip checks the indexes, then the shot itself, then its target, and only then the ties
 * between the ship and the firing ship, which OwnerSparesShip tests one after another until one
 * spares the ship. DudeRuleSpares is the part of those ties that can also be asked about alone.
 * The code reads the shared tables and assigns nothing in them.
 */
#include "game/ships/ShotHits.h"

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHomingGuidance = 1;
constexpr int16_t kTargetLostCode = 998;
constexpr int16_t kPlaceholderClass = kShipClassCount - 1;
// Government flags: the player's shots and the player's escorts' pass by the
// first; the player's whole fleet passes by the second.
constexpr uint16_t kGovtSparedByPlayer = 0x40;
constexpr uint16_t kGovtSparedByPlayerFleet = 0x08;
// A dude whose ships and the player's side never hit each other.
constexpr uint16_t kDudeAtPeaceWithPlayer = 0x100;

bool InTable(int16_t index, int count) { return index >= 0 && index < count; }

const Government* GovtOf(const ShipObject& ship)
{
    return InTable(ship.government, kGovernmentCount) ? &Governments[ship.government] : nullptr;
}

bool GovtHasFlag(const ShipObject& ship, uint16_t flag)
{
    const Government* g = GovtOf(ship);
    return g != nullptr && (g->flags & flag) != 0;
}

bool DudeAtPeace(int16_t dude)
{
    return InTable(dude, kDudeCount) && (Dudes[dude].bootyFlags & kDudeAtPeaceWithPlayer);
}

// The owner's own dude, or its leader's when it has none.
bool OwnerDudeAtPeace(const ShipObject& owner)
{
    if (InTable(owner.dude, kDudeCount)) return DudeAtPeace(owner.dude);
    return ShipSlotInTable(owner.leader) && DudeAtPeace(Ships[owner.leader].dude);
}

bool OnPlayerSide(int16_t slot) { return slot == 0 || IsPlayerSide(slot); }

// The rules between the ship and the ship that fired at it.
bool OwnerSparesShip(const ShotObject& shot, int16_t slot, int16_t ownerSlot)
{
    const ShipObject& ship = Ships[slot];
    const ShipObject& owner = Ships[ownerSlot];
    // The -1 test keeps two leaderless ships from counting as one fleet; the government and
    // defended stellar tests below guard their empty values the same way.
    if (ship.leader != -1 && ship.leader == owner.leader) return true;
    if (InTable(owner.government, kGovernmentCount) && ship.government == owner.government) return true;
    if (owner.defendedStellar != -1 && ship.defendedStellar == owner.defendedStellar) return true;
    // With an intercept value of 30 a roll of 31 passes by and a roll of 30 does not. A disabled
    // ship loses this protection.
    if (shot.interceptRoll > ShipClasses[ship.shipClass].interceptValue && !IsShipDisabled(slot)) return true;
    if (InPlayerFleet(ownerSlot)) {
        const bool escortOfEscort = ShipSlotInTable(ship.leader) && Ships[ship.leader].leader == 0;
        if (OnPlayerSide(slot) && escortOfEscort) return true;
        if (GovtHasFlag(owner, kGovtSparedByPlayer)) return true;
        if (GovtHasFlag(ship, kGovtSparedByPlayerFleet)) return true;
    }
    if (DudeRuleSpares(ownerSlot, slot)) return true;
    // An AI ship's shots pass by other ships for as long as it is attacking an asteroid.
    return ownerSlot != 0 && AIIsAttackingAsteroid(ownerSlot);
}

}  // namespace

bool DudeRuleSpares(int16_t ownerSlot, int16_t slot)
{
    if (!ShipSlotInTable(ownerSlot) || !ShipSlotInTable(slot)) return false;
    if (InPlayerFleet(ownerSlot) && DudeAtPeace(Ships[slot].dude)) return true;
    return OnPlayerSide(slot) && OwnerDudeAtPeace(Ships[ownerSlot]);
}

bool ShotHitsShip(int16_t shotIndex, int16_t slot)
{
    if (Shots == nullptr || !InTable(shotIndex, kShotCount) || !ShipSlotInTable(slot)) return false;
    const ShotObject& shot = Shots[shotIndex];
    const ShipObject& ship = Ships[slot];
    if (!InTable(shot.weapon, kWeaponCount) || !InTable(ship.shipClass, kShipClassCount)) return false;
    if (shot.life <= 0.0f || ship.shipClass == kPlaceholderClass) return false;
    if (shot.owner == slot || shot.specialCode == kTargetLostCode) return false;
    const WeaponType& w = Weapons[shot.weapon];
    const bool hasTarget = ShipSlotInTable(shot.target);
    // A homing shot without a ship as its target skips this rule and may hit whatever the later
    // ones allow.
    if (w.guidance == kHomingGuidance && hasTarget && shot.target != slot && !(w.flags3 & kHomingHitsAnyShip)) {
        return false;
    }
    const bool ownerIsShip = ShipSlotInTable(shot.owner);
    // A stellar's shot hits only the ship it was fired at.
    if (!ownerIsShip && hasTarget && shot.target != slot) return false;
    if (ownerIsShip && OwnerSparesShip(shot, slot, shot.owner)) return false;
    const bool classTakesStellarWeapons = (ShipClasses[ship.shipClass].flags & kClassHitByStellarWeapons) != 0;
    // The two flags must agree: a class marked for stellar weapons is hit only by them, and they
    // hit only such classes.
    if (classTakesStellarWeapons != ((w.flags3 & kWeaponHitsStellars) != 0)) return false;
    if (!ownerIsShip) return true;
    const bool fromPlayerOrEscort = shot.owner == 0 || Ships[shot.owner].leader == 0;
    if (slot != 0 && GovtHasFlag(ship, kGovtSparedByPlayer) && fromPlayerOrEscort) return false;
    return !SameFleet(slot, shot.owner);
}

bool ShotPastLaunch(int16_t shotIndex)
{
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    // Life counts down, so with lifetime 100 and 10 launch frames the shot can hit once life is
    // below 90. Without launch frames it can hit at once.
    return w.launchFrameTime <= 0 || shot.life < w.lifetime - w.launchFrameTime;
}
