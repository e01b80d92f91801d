/*
 * Turns weighted tables and class data into the random choices a new ship needs. The three pickers
 * share PickWeighted, each passing a test for usable entries and a weight lookup, so unusable
 * entries take no part in the odds. Two of them return a position in the table, while
 * PickSystemFleet goes on to the fleet index stored there. The size and trait draws read the
 * ship's class directly.
 */
#include "game/player/ShipPicks.h"

#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/LegalStatus.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

// RandomInt takes at most 32767 and reseeds on 0, so the total is held there;
// a draw above every running sum then takes the last valid entry.
template <typename Valid, typename Weight>
int16_t PickWeighted(int count, Valid valid, Weight weight)
{
    int32_t total = 0;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (!valid(i)) continue;
        total += weight(i);
        last = i;
    }
    // Covers both no valid entry and valid entries whose weights add up to nothing, before
    // RandomInt could be handed 0.
    if (last < 0 || total <= 0) return -1;
    const int32_t r = RandomInt(static_cast<int16_t>(std::min<int32_t>(total, INT16_MAX)));
    int32_t running = 0;
    for (int i = 0; i < count; ++i) {
        if (!valid(i)) continue;
        running += weight(i);
        // Weights 10, 0 and 30 total 40: draws 0..9 take the first entry and 10..39 the third. The
        // + 1 keeps a leading entry of weight 0 from winning on a draw of 0.
        if (running >= r + 1) return static_cast<int16_t>(i);
    }
    return static_cast<int16_t>(last);
}

}  // namespace

int16_t PickDudeShipClass(const DudeType& dude, bool anyClass)
{
    const auto valid = [&](int i) {
        const int16_t c = dude.shipClasses[i];
        return c >= 0 && c < kShipClassCount && (anyClass || ShipClasses[c].available != 0);
    };
    return PickWeighted(16, valid, [&](int i) { return dude.classWeights[i]; });
}

int16_t PickSystemDude(const StarSystem& star)
{
    const auto valid = [&](int i) { return star.dudes[i] >= 0 && star.dudes[i] < kDudeCount; };
    return PickWeighted(8, valid, [&](int i) { return star.dudeWeights[i]; });
}

int16_t PickSystemFleet(const StarSystem& star)
{
    const auto valid = [&](int i) {
        const int16_t f = star.fleets[i];
        return f >= 0 && f < kFleetCount && Fleets[f].leaderClass != -1 && Fleets[f].active != 0;
    };
    // The star's fleet tables are read for at most 8 entries, whatever count the record holds.
    const int count = std::clamp<int>(star.fleetCount, 0, 8);
    const int16_t entry = PickWeighted(count, valid, [&](int i) { return star.fleetWeights[i]; });
    return entry < 0 ? int16_t{-1} : star.fleets[entry];
}

float RandomClassScale(int16_t shipClass)
{
    if (shipClass < 0 || shipClass >= kShipClassCount) return 1.0f;
    const int16_t s = std::clamp<int16_t>(ShipClasses[shipClass].scaleSpread, 0, 100);
    // A spread of 10 draws 0..20, shifts it to 90..110 and scales it to 0.90..1.10.
    return static_cast<float>(RandomInt(static_cast<int16_t>(2 * s + 1)) - s + 100) * 0.01f;
}

bool DecideShipTrait(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return false;
    if (slot != 0) {
        // Any other active ship naming this slot as its formation leader rules the trait out; the
        // player's slot 0 is exempt.
        for (int i = 1; i < kShipSlots; ++i)
            if (i != slot && Ships[i].active != 0 && Ships[i].formationLeader == slot) return false;
    }
    const int16_t c = Ships[slot].shipClass;
    if (c < 0 || c >= kShipClassCount) return false;
    const uint16_t flags = ShipClasses[c].flags;
    // Order matters: 0x400 refuses even when 0x40 would grant, and 0x20 only opens the draw when
    // neither is set.
    if ((flags & 0x400) != 0) return false;
    if ((flags & 0x40) != 0) return true;
    if ((flags & 0x20) == 0) return false;
    // Only class 0's strength serves, as the divisor; a value of 0 or below counts as 1.
    const int32_t divisor = std::max<int32_t>(ShipClasses[0].strength, 1);
    // The threshold runs from 256 to 1599, so a quotient below 256 never passes and one of 1599 or
    // more always does.
    return KillScore / divisor >= RandomInt(1344) + 256;
}
