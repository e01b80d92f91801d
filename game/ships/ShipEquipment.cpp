/*
 * Answers what the player's outfits add to the ship and how long and how far out a jump is, by
 * walking the owned outfits' effects. Three of the yes-or-no answers are kept in PlayerShip, so a
 * change of outfits shows in them only after those caches are reset. The sums and the free mass
 * are worked out anew on each call.
 */
#include "game/ships/ShipEquipment.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/EffectWalk.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

bool PlayerReady(int16_t slot) { return slot == 0 && Ships != nullptr; }

bool CachedPlayerEffect(int16_t& cache, int16_t type)
{
    // A negative cache means not yet worked out; 0 and 1 are kept answers.
    if (cache < 0) cache = ShipHasEffect(0, type) ? 1 : 0;
    return cache == 1;
}

int32_t PlayerEffectSum(int16_t type)
{
    int32_t sum = 0;
    ForEachEffect(0, type, [&](int, int16_t value, int16_t count) { sum += int32_t{value} * count; });
    return sum;
}

}  // namespace

bool PlayerHasAutoEject(int16_t slot) { return PlayerReady(slot) && ShipHasEffect(0, 20); }

bool ShipHasAfterburner(int16_t slot)
{
    if (!PlayerReady(slot)) return false;
    // Debug mode is tested first, so its forced yes never gets into the cache.
    return DebugMode || CachedPlayerEffect(PlayerShip.hasAfterburner, 15);
}

bool PlayerHasDensityScanner(int16_t slot)
{
    return PlayerReady(slot) && CachedPlayerEffect(PlayerShip.hasDensityScanner, 13);
}

bool PlayerHasRadar(int16_t slot) { return PlayerReady(slot) && CachedPlayerEffect(PlayerShip.hasRadar, 14); }

int16_t GetJumpDays(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return 1;
    int32_t days = 1;
    const int16_t c = Ships[slot].shipClass;
    // A class mass of 250 passes both tests and gives 3 days, 150 gives 2.
    if (c >= 0 && c < kShipClassCount) days += (ShipClasses[c].mass > 99) + (ShipClasses[c].mass > 199);
    if (slot == 0) days += PlayerEffectSum(22);
    return static_cast<int16_t>(days < 1 ? 1 : (days > INT16_MAX ? INT16_MAX : days));
}

float GetJumpDistance(int16_t slot)
{
    int32_t distance = 1000;
    if (PlayerReady(slot)) distance += PlayerEffectSum(23);
    // Held at 0 before squaring, since a sum of -200 would otherwise come out as a distance of
    // 200.
    if (distance < 0) distance = 0;
    return static_cast<float>(distance) * static_cast<float>(distance);
}

int32_t GetFreeMass()
{
    if (Ships == nullptr) return 0;
    const int16_t c = Ships[0].shipClass;
    if (c < 0 || c >= kShipClassCount) return 0;
    int64_t free = ShipClasses[c].outfitSpace;
    for (int o = 0; o < kOutfitCount; ++o)
        if (PlayerOutfitCounts[o] > 0)
            free -= int64_t{GetOutfitMass(static_cast<int16_t>(o), c)} * PlayerOutfitCounts[o];
    // An overloaded ship reports 0, not a negative space. The sum runs in 64 bits so that large
    // outfit counts cannot overflow it.
    return free > 0 ? static_cast<int32_t>(free) : 0;
}

void PointFromShorts(int32_t packed, float* x, float* y)
{
    // Unsigned bits make the shift well defined, and each half gets its sign back in the cast:
    // 0xFFFF0005 gives x = 5 and y = -1.
    const auto bits = static_cast<uint32_t>(packed);
    *x = static_cast<int16_t>(bits & 0xFFFF);
    *y = static_cast<int16_t>(bits >> 16);
}
