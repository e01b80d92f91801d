/*
 * Finds unused entries in the ship table and prepares them for new ships. AllocShipSlot searches,
 * resets the entry, which also marks it as in use, and then gives it class 0 and random starting
 * values. The reset must come before TakeShipClass, because it overwrites the whole record, the
 * class's values included.
 */
#include "game/ships/ShipSlots.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipPicks.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFullEngineGlow = 32;
constexpr int16_t kAttributeNotComputed = static_cast<int16_t>(0x8000);
constexpr int16_t kPlaceSpread = 1500;

// Draws only from a positive count: a count read from data may be 0, and
// RandomInt(0) would reseed the generator in mid-game.
int16_t DrawBelow(int16_t n) { return n > 0 ? RandomInt(n) : int16_t{0}; }

}  // namespace

int16_t FindFreeShipSlot(int16_t keep)
{
    // The sign of keep does not matter and its size is capped: 8 leaves slots 1..55, while 63 or
    // more leaves none and the result is -1. Widening to int first keeps the absolute value of
    // -32768 in range.
    const int last = kShipSlots - 1 - std::min<int>(std::abs(static_cast<int>(keep)), kShipSlots - 1);
    for (int16_t i = 1; i <= last; ++i)
        if (Ships[i].active == 0) return i;
    return -1;
}

void ResetShipSlot(int16_t slot, int16_t systemIndex)
{
    ShipObject& s = Ships[slot];
    // Built aside because the final copy replaces the whole record. A field that must outlive the
    // slot's last ship has to be carried over here by hand.
    ShipObject fresh{};
    fresh.baseSprite = s.baseSprite;
    fresh.glowSprite = s.glowSprite;
    fresh.lightSprite = s.lightSprite;
    fresh.weaponGlowSprite = s.weaponGlowSprite;
    fresh.alternateSprite = s.alternateSprite;
    fresh.shieldSprite = s.shieldSprite;
    fresh.heading = s.heading;
    fresh.slot = slot;
    fresh.active = 1;
    fresh.systemIndex = systemIndex;
    fresh.classScale = 1.0f;
    fresh.aiType = kAITrader;
    fresh.engineGlow = kFullEngineGlow;
    // Zero is a real index in links such as leader and target, where it means the player's ship,
    // so these fields cannot be left at their zeroed value.
    fresh.dude = fresh.person = fresh.missionSlot = fresh.government = -1;
    fresh.leader = fresh.target = fresh.navTarget = fresh.defendedStellar = fresh.navMode = -1;
    fresh.attachedTo = fresh.missionExtraLink = fresh.formationLink = fresh.captureKind = -1;
    fresh.secondaryWeapon = fresh.formationIndex = fresh.wingLink = fresh.formationLeader = -1;
    fresh.previousSystem = fresh.lastInspected = fresh.missionTag = fresh.leadWeapon = -1;
    fresh.lastStellar = -2;
    fresh.targetMode = 1;
    fresh.aiOdds = fresh.searchTimer = -1.0f;
    // A slot that kept its last ship's caches would give the new ship that
    // ship's jamming and fuel regeneration; every cache starts unworked.
    fresh.fuelRegenCache = -1.0f;
    std::fill(std::begin(fresh.cachedAttributes), std::end(fresh.cachedAttributes), kAttributeNotComputed);
    std::fill(std::begin(fresh.cloakSight), std::end(fresh.cloakSight), int16_t{-1});
    std::fill(std::begin(fresh.scannerFlags), std::end(fresh.scannerFlags), int16_t{-1});
    s = fresh;
}

void TakeShipClass(int16_t slot, int16_t shipClass)
{
    ShipObject& s = Ships[slot];
    const ShipClass& c = ShipClasses[shipClass];
    s.shipClass = shipClass;
    s.deathExplosions = c.deathExplosions;
    // Sets count from 0, so a class with 8 sets ends at 7.
    s.foldSet = static_cast<int16_t>(c.baseSetsInUse - 1);
    s.fuel = c.fuel;
    s.classScale = RandomClassScale(shipClass);
    s.animFrame = DrawBelow(c.baseSetsInUse);
    s.animTimer = DrawBelow(c.animationDelay);
}

int16_t AllocShipSlot(int16_t systemIndex, int16_t keep)
{
    const int16_t slot = FindFreeShipSlot(keep);
    if (slot < 0) return -1;
    ResetShipSlot(slot, systemIndex);
    // Gives the record a consistent class from the start; a caller that wants another calls
    // TakeShipClass again, which sets the same fields anew.
    TakeShipClass(slot, 0);
    ShipObject& s = Ships[slot];
    // Draws of 0, 1 and 2 become 2, 3 and 0, so 1 does not occur.
    s.aggression = static_cast<int16_t>(RandomInt(3) ^ 2);
    s.x = static_cast<float>(RandomInt(kPlaceSpread) - kPlaceSpread / 2);
    s.y = static_cast<float>(RandomInt(kPlaceSpread) - kPlaceSpread / 2);
    return slot;
}
