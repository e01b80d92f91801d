/*
 * Works out a ship's jamming on the first request and keeps it in the ship's cachedAttributes, one
 * entry per kind, so later calls only read it. Nothing here empties an entry: a change in the
 * ship's outfits or government shows only once the sentinel is put back.
 */
#include "game/ships/ShipJamming.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EffectWalk.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

// Lies outside the 0..100 that ComputeJamming returns, so a computed 0 is not worked out again.
constexpr int16_t kNotComputed = static_cast<int16_t>(0x8000);
constexpr int16_t kFirstJammingEffect = 33;
constexpr uint16_t kHalvesJamming = 0x80;

int16_t ComputeJamming(int16_t slot, int16_t kind)
{
    const ShipObject& ship = Ships[slot];
    const int16_t second = ShipClasses[ship.shipClass].commGovernment;
    int32_t sum = GovernmentInTable(second) ? Governments[second].jamming[kind] : 0;
    ForEachEffect(slot, static_cast<int16_t>(kFirstJammingEffect + kind),
                  [&](int, int16_t value, int16_t) { sum += value; });
    if (slot != 0 && GovernmentInTable(ship.government) && (Governments[ship.government].flags & kHalvesJamming) != 0)
        sum /= 2;
    // The halving comes before the clamp: a halved sum of 240 gives 100, not 50.
    return static_cast<int16_t>(std::clamp(sum, int32_t{0}, int32_t{100}));
}

}  // namespace

int16_t GetShipJamming(int16_t slot, int16_t kind)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots || kind < 0 || kind > 3) return 0;
    const ShipObject& ship = Ships[slot];
    if (ship.active == 0 || ship.shipClass < 0 || ship.shipClass >= kShipClassCount || IsShipDisabled(slot)) return 0;
    int16_t& cache = Ships[slot].cachedAttributes[kind];
    if (cache == kNotComputed) cache = ComputeJamming(slot, kind);
    return cache;
}
