/*
 * Works out a ship's limits on demand from its class, which ClassOf looks up and checks. For slot
 * 0 the getters add the effects of owned outfits and keep the sum in PlayerShip; other ships are
 * worked out anew on each call. Passing conditions such as ionisation, StrictPlay and DebugMode
 * are applied after the cached value and so take effect at once, whereas a change of outfits or
 * class shows only after ResetPlayerShipCaches.
 */
#include "game/ships/ShipAttributes.h"

#include <algorithm>
#include <iterator>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/player/EffectWalk.h"
#include "game/player/WeaponCharge.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kFollowerBonus = 1.333f;
constexpr float kSpeedMatchFactor = 0.333f;
constexpr uint16_t kCannotMove = 0x400;
constexpr int16_t kJammingNotComputed = static_cast<int16_t>(0x8000);

const ShipClass* ClassOf(int16_t slot)
{
    if (Ships == nullptr || ShipClasses == nullptr || slot < 0 || slot >= kShipSlots) return nullptr;
    const int16_t c = Ships[slot].shipClass;
    return c >= 0 && c < kShipClassCount ? &ShipClasses[c] : nullptr;
}

// The sum over the player's owned outfits of value x scale x count for the
// effect type.
float OwnedEffectSum(int16_t type, float scale)
{
    // Two of an outfit with value 50 at a scale of 0.01 add 1.0.
    float total = 0.0f;
    ForEachEffect(0, type, [&](int, int16_t value, int16_t count) { total += value * scale * count; });
    return total;
}

// The cached player value, worked out by compute when marked negative.
template <typename Compute>
float Cached(float& cache, Compute compute)
{
    // A result below zero is never held: it reads as unset and is worked out again on every call.
    if (cache < 0.0f) cache = compute();
    return cache;
}

float AtLeastZero(float value) { return value > 0.0f ? value : 0.0f; }

// A multiplier of 0 or less counts as 1, so such a person keeps the strength of the class.
float PersonMultiplier(const ShipObject& ship)
{
    if (Persons == nullptr || ship.person < 0 || ship.person >= kPersonCount) return 1.0f;
    const float multiplier = PersonAt(ship.person).multiplier;
    return multiplier > 0.0f ? multiplier : 1.0f;
}

// Never applies to the player; for a kAIFighter a value of 300 becomes about 400.
float FollowerBonus(int16_t slot) { return slot != 0 && Ships[slot].aiType == kAIFighter ? kFollowerBonus : 1.0f; }

// A ship attached to itself or to no valid slot does not count as matching.
bool SpeedMatching(int16_t slot)
{
    const int16_t partner = Ships[slot].attachedTo;
    return partner >= 0 && partner < kShipSlots && partner != slot;
}

float GovernmentSpeedFactor(const ShipObject& ship)
{
    if (Governments == nullptr || ship.government < 0 || ship.government >= kGovernmentCount) return 1.0f;
    return Governments[ship.government].speedFactor;
}

// Ionisation slows a charged ship, by at most 70 %.
float ChargeFactor(int16_t slot) { return 1.0f - std::min(GetChargeRatio(slot), 0.7f); }

}  // namespace

PlayerShipCache PlayerShip = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1, -1, -1, -1};

void ResetPlayerShipCaches()
{
    PlayerShip = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1, -1, -1, -1};
    ResetShipAttributeCaches(0);
}

void ResetShipAttributeCaches(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return;
    ShipObject& ship = Ships[slot];
    std::fill(std::begin(ship.cachedAttributes), std::end(ship.cachedAttributes), kJammingNotComputed);
    ship.fuelRegenComputed = -1;
    ship.fuelRegenCache = 0.0f;
}

float GetMaxShield(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const float shield =
        slot == 0 ? Cached(PlayerShip.maxShield, [&] { return AtLeastZero(c->maxShield + OwnedEffectSum(4, 1.0f)); })
                  : c->maxShield * PersonMultiplier(Ships[slot]);
    return shield * FollowerBonus(slot);
}

float GetShieldRecharge(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const float recharge =
        slot == 0 ? Cached(PlayerShip.shieldRecharge, [&] { return c->shieldRecharge + OwnedEffectSum(5, 0.001f); })
                  : c->shieldRecharge;
    // The clamp sits outside the cache, so outfits that pull the sum below zero give no recharge
    // rather than a drain.
    return AtLeastZero(recharge) * FollowerBonus(slot);
}

float GetMaxArmor(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const float armour =
        slot == 0 ? Cached(PlayerShip.maxArmour, [&] { return AtLeastZero(c->maxArmour + OwnedEffectSum(6, 1.0f)); })
                  : c->maxArmour * PersonMultiplier(Ships[slot]);
    return armour * FollowerBonus(slot);
}

float GetArmorRecharge(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr || IsShipDisabled(slot)) return 0.0f;
    if (slot != 0) return AtLeastZero(c->armourRecharge);
    const float recharge =
        AtLeastZero(Cached(PlayerShip.armourRecharge, [&] { return c->armourRecharge + OwnedEffectSum(29, 0.001f); }));
    return DebugMode ? recharge * 50.0f : recharge;
}

int32_t GetMaxFuel(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0;
    // Only the player's fuel is changed by outfits and held between 0 and 32000; other ships get
    // the class figure as it is.
    if (slot != 0) return c->fuel;
    return static_cast<int32_t>(
        Cached(PlayerShip.maxFuel, [&] { return std::clamp(c->fuel + OwnedEffectSum(12, 1.0f), 0.0f, 32000.0f); }));
}

float GetTurnRate(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    float rate;
    if (slot == 0) {
        rate = Cached(PlayerShip.turnRate, [&] {
            const float own = c->turnRate + OwnedEffectSum(9, 0.01f);
            // Outfits can slow a ship whose class can turn, but not below 1; a class that cannot
            // turn may still gain turning from them.
            return c->turnRate > 0.0f ? std::max(own, 1.0f) : own;
        });
    } else {
        rate = SpeedMatching(slot) ? c->turnRate * kSpeedMatchFactor : c->turnRate;
    }
    // Lifts a speed-matching ship back up: a class rate of 2 falls to about 0.67 and returns to 1.
    // Ionisation comes after this floor and can still push the rate below 1.
    if (c->turnRate >= 1.0f) rate = std::max(rate, 1.0f);
    const ShipObject& ship = Ships[slot];
    if (ship.charge > 0.0f && ship.jumpTimer <= 0.0f) rate *= ChargeFactor(slot);
    return AtLeastZero(rate);
}

float GetAcceleration(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const ShipObject& ship = Ships[slot];
    float acceleration;
    if (slot == 0) {
        // The doubling stays outside the cache, which holds the plain sum.
        acceleration =
            Cached(PlayerShip.acceleration, [&] { return AtLeastZero(c->acceleration + OwnedEffectSum(7, 0.0001f)); }) *
            2.0f;
    } else if ((c->flags & kCannotMove) != 0) {
        return 0.0f;
    } else {
        // The matching factor takes the place of the doubling, so a matching ship has about a
        // sixth of its usual acceleration, while its top speed falls only to about a third.
        acceleration = c->acceleration * ship.classScale * GovernmentSpeedFactor(ship) *
                       (SpeedMatching(slot) ? kSpeedMatchFactor : 2.0f);
    }
    if (ship.charge > 0.0f) acceleration *= ChargeFactor(slot);
    return AtLeastZero(acceleration);
}

float GetTopSpeed(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const ShipObject& ship = Ships[slot];
    float speed;
    if (slot == 0) {
        speed = Cached(PlayerShip.topSpeed, [&] { return AtLeastZero(c->topSpeed + OwnedEffectSum(8, 0.01f)); });
    } else if ((c->flags & kCannotMove) != 0) {
        return 0.0f;
    } else {
        // With the other factors at 1, a class speed of 300 becomes about 100 while matching, and
        // about 150 if the ship is also led by the player outside strict play.
        speed = c->topSpeed * ship.classScale * GovernmentSpeedFactor(ship);
        if (SpeedMatching(slot)) speed *= kSpeedMatchFactor;
    }
    // Outside strict play the player's side flies half as fast again.
    if ((slot == 0 || ship.leader == 0) && StrictPlay == 0) speed *= 1.5f;
    return AtLeastZero(speed);
}

bool ShipCanAimWeapon(int16_t weapon, int16_t slot)
{
    if (Weapons == nullptr || weapon < 0 || weapon >= kWeaponCount) return false;
    const WeaponType& w = Weapons[weapon];
    // The cast drops the fraction, so 3.9 counts as 3. Below 4 any valid weapon can be aimed at
    // the ship; from 4 up only one that lacks the 0x8 flag and turns faster than 2. GetTurnRate
    // includes ionisation, so a charged ship may be open to more weapons.
    const int turn = static_cast<int>(GetTurnRate(slot));
    if ((w.flags & 0x8) != 0 && turn > 3) return false;
    return w.turnRate > 2.0f || turn < 4;
}
