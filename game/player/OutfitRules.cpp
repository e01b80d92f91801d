/*
 * Adds up the trade-in value of the player's ship and outfits in 64 bits, clamping only at the
 * end.
 */
#include "game/player/OutfitRules.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

int32_t GetShipTradeInValue()
{
    const int16_t shipClass = Ships != nullptr ? Ships[0].shipClass : int16_t{-1};
    if (shipClass < 0 || shipClass >= kShipClassCount) return 0;
    int64_t value = static_cast<int64_t>(ShipClasses[shipClass].price * 0.25);
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        if (PlayerOutfitCounts[o] <= 0 || Outfits[o].keptOnShipChange != 0) continue;
        // A class price of 10000 gives 2500; three outfits at 500 add 750, making 3250. Fractions
        // are dropped at each outfit.
        value = static_cast<int64_t>(GetOutfitPrice(o, shipClass) * static_cast<double>(PlayerOutfitCounts[o]) * 0.5 +
                                     static_cast<double>(value));
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
