/*
 * Adds the charge of weapon hits to a ship and reports its fill ratio and decay rate.
 * ApplyWeaponCharge raises the ship's charge, and GetChargeRatio divides that by the capacity. For
 * most ships capacity and decay come straight from the class. For slot 0, the player, effect
 * modifiers are added and the sums kept in WeaponRuleCaches, so whatever changes the class or the
 * effects must clear the known flags.
 */
#include "game/player/WeaponCharge.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/player/EffectWalk.h"
#include "game/player/WeaponRuleCaches.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kChargeDecayModifier = 39;
constexpr int16_t kChargeCapacityModifier = 40;
constexpr int kChargeColour = 3;  // WeaponType colors entry

const ShipClass* ClassOf(int16_t slot)
{
    const int16_t c = Ships[slot].shipClass;
    return ShipClasses != nullptr && c >= 0 && c < kShipClassCount ? &ShipClasses[c] : nullptr;
}

// Without an impact point the full charge applies. Otherwise it falls off with the squared
// distance: with radius 100 and charge 40, a hit 50 away gives 1 - 2500/10000 = 0.75, so 30.
int32_t ChargeOfHit(int16_t slot, const WeaponType& w, const FloatPoint* impact)
{
    if (impact == nullptr) return w.chargePerHit;
    const double d = DistanceSquared({Ships[slot].x, Ships[slot].y}, *impact);
    if (d <= 0.0) return w.chargePerHit;
    const double r2 = static_cast<double>(w.blastRadius) * w.blastRadius;
    // Also catches a radius of 0, so the division below does not meet a zero divisor.
    if (d >= r2) return 0;
    return TruncToInt32((1.0 - d / r2) * w.chargePerHit);
}

int32_t ChargeCapacity(int16_t slot, const ShipClass& c)
{
    if (slot != 0) return c.chargeCapacity;
    WeaponRuleCacheState& cache = WeaponRuleCaches;
    if (!cache.chargeCapacityKnown) {
        int32_t capacity = c.chargeCapacity;
        ForEachEffect(0, kChargeCapacityModifier,
                      [&](int, int16_t value, int16_t count) { capacity += int32_t{value} * count; });
        cache.chargeCapacity = capacity;
        cache.chargeCapacityKnown = true;
    }
    return cache.chargeCapacity;
}

}  // namespace

void ApplyWeaponCharge(int16_t slot, int16_t weapon, const FloatPoint* impact)
{
    if (!ShipSlotInTable(slot) || Weapons == nullptr || weapon < 0 || weapon >= kWeaponCount) return;
    const WeaponType& w = Weapons[weapon];
    const int32_t amount = ChargeOfHit(slot, w, impact);
    // A hit whose charge truncates to 0 leaves both the charge and the colour alone.
    if (amount < 1) return;
    ShipObject& ship = Ships[slot];
    ship.charge += static_cast<float>(amount);
    // At other depths the colours of successive hits are merged bit by bit; at depth 8 the first
    // colour stays until it is reset to 0.
    if (LoadScreenSize.depth != 8)
        ship.ionColor |= w.colors[kChargeColour];
    else if (ship.ionColor == 0)
        ship.ionColor = w.colors[kChargeColour];
}

float GetChargeDecayRate(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 0.0f;
    const ShipClass* c = ClassOf(slot);
    const float decay = c != nullptr ? c->chargeDecay : 0.0f;
    if (slot != 0) return decay;
    WeaponRuleCacheState& cache = WeaponRuleCaches;
    if (!cache.chargeDecayKnown) {
        float sum = decay;
        ForEachEffect(0, kChargeDecayModifier,
                      [&](int, int16_t value, int16_t count) { sum += static_cast<float>(value) * 0.01f * count; });
        cache.chargeDecay = sum;
        cache.chargeDecayKnown = true;
    }
    return cache.chargeDecay;
}

float GetChargeRatio(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return 0.0f;
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0.0f;
    const int32_t capacity = ChargeCapacity(slot, *c);
    // Charge is not capped when it is added, so the ratio can exceed 1. A capacity of zero or less
    // gives 0 and avoids the division.
    return capacity > 0 ? Ships[slot].charge / static_cast<float>(capacity) : 0.0f;
}
