/*
 * Sums a ship's fuel production from its class and outfits when first asked and keeps the result
 * in the ship, so later calls skip the walk over the effects until the cache is marked for
 * recomputing.
 */
#include "game/ships/FuelRegeneration.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EffectWalk.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kRegeneratesFuel = 0x8;
constexpr int16_t kRegenerationEffect = 18;

void Compute(int16_t slot, ShipObject& ship)
{
    const ShipClass& c = ShipClasses[ship.shipClass];
    bool some = false;
    float rate = 0.0f;
    if (c.fuelRegeneration > 0 && ((c.flags & kRegeneratesFuel) != 0 || slot != 0)) {
        rate = 1.0f / c.fuelRegeneration;
        some = true;
    }
    // A period below 1 would make fuel without end; it adds nothing.
    ForEachEffect(slot, kRegenerationEffect, [&](int, int16_t value, int16_t count) {
        if (value < 1) return;
        // The division is in float and keeps the fraction: a class period of 50 and two outfits of
        // value 100 give 0.02 + 0.02 = 0.04 per step.
        rate += 1.0f / value * count;
        some = true;
    });
    ship.fuelRegenCache = rate;
    // 1 marks a rate to report and 0 a ship that makes no fuel; -1 asks for a new computation.
    ship.fuelRegenComputed = some ? 1 : 0;
}

}  // namespace

bool GetFuelRegen(int16_t slot, float* rate)
{
    *rate = 0.0f;
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return false;
    ShipObject& ship = Ships[slot];
    // Compute indexes ShipClasses with this value, so the range is checked first.
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount) return false;
    // A rate is never negative: a negative cache is a recompute mark as well.
    if (ship.fuelRegenComputed == -1 || ship.fuelRegenCache < 0.0f) Compute(slot, ship);
    if (ship.fuelRegenComputed != 1) return false;
    *rate = ship.fuelRegenCache;
    return true;
}
