// The walk over the outfit effects a ship carries: the player's owned outfits,
// another ship's class's default outfits with a count above 0. Game thread
// only; the caller checks the slot.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"

// Calls visit(outfit, value, count) for each effect of the type on the ship,
// in outfit order.
template <typename Visit>
void ForEachEffect(int16_t slot, int16_t type, Visit visit)
{
    if (slot == 0) {
        for (int o = 0; o < kOutfitCount; ++o) {
            if (PlayerOutfitCounts[o] <= 0) continue;
            for (int k = 0; k < 4; ++k)
                if (Outfits[o].modifierType[k] == type) visit(o, Outfits[o].modifierValue[k], PlayerOutfitCounts[o]);
        }
        return;
    }
    const int16_t c = Ships[slot].shipClass;
    if (c < 0 || c >= kShipClassCount) return;
    for (int d = 0; d < 8; ++d) {
        const int16_t o = ShipClasses[c].defaultOutfits[d];
        const int16_t count = ShipClasses[c].defaultOutfitCounts[d];
        if (o < 0 || o >= kOutfitCount || count <= 0) continue;
        for (int k = 0; k < 4; ++k)
            if (Outfits[o].modifierType[k] == type) visit(o, Outfits[o].modifierValue[k], count);
    }
}
