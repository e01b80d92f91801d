#include "game/player/OutfitRules.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

int32_t GetOutfitMass(int16_t outfit, int16_t shipClass)
{
    const int32_t mass = Outfits[outfit].mass;
    if (mass < 1 || (Outfits[outfit].flags & 0x400) == 0) return mass;
    return std::max(mass * ShipClasses[shipClass].mass / 100, mass);
}

int32_t GetOutfitPrice(int16_t outfit, int16_t shipClass)
{
    const int64_t price = Outfits[outfit].price;
    if (price <= 0) return 0;
    if ((Outfits[outfit].flags & 0x200) == 0) return static_cast<int32_t>(price);
    return static_cast<int32_t>(std::clamp<int64_t>(price * ShipClasses[shipClass].mass, price, INT32_MAX));
}

int32_t GetShipTradeInValue()
{
    const int16_t shipClass = Ships != nullptr ? Ships[0].shipClass : int16_t{-1};
    if (shipClass < 0 || shipClass >= kShipClassCount) return 0;
    int64_t value = static_cast<int64_t>(ShipClasses[shipClass].price * 0.25);
    for (int16_t o = 0; o < kOutfitCount; ++o) {
        if (PlayerOutfitCounts[o] <= 0 || Outfits[o].keptOnShipChange != 0) continue;
        value = static_cast<int64_t>(GetOutfitPrice(o, shipClass) * static_cast<double>(PlayerOutfitCounts[o]) * 0.5 +
                                     static_cast<double>(value));
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
