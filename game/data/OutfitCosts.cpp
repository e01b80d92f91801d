/*
 * Works out an outfit's mass and price for a ship class from the two record tables, without
 * checking either index.
 */
#include "game/data/OutfitCosts.h"

#include <algorithm>

#include "game/data/RecordTables.h"

#include "platform/Forbidden.h"

int32_t GetOutfitMass(int16_t outfit, int16_t shipClass)
{
    const int32_t mass = Outfits[outfit].mass;
    if (mass < 1 || (Outfits[outfit].flags & 0x400) == 0) return mass;
    // Mass 10 in a class of mass 250 gives 25; in a class of mass 50 the result 5 is raised back
    // to 10.
    return std::max(mass * ShipClasses[shipClass].mass / 100, mass);
}

int32_t GetOutfitPrice(int16_t outfit, int16_t shipClass)
{
    const int64_t price = Outfits[outfit].price;
    if (price <= 0) return 0;
    if ((Outfits[outfit].flags & 0x200) == 0) return static_cast<int32_t>(price);
    // The product is formed in 64 bits, so it can be clamped before it is narrowed.
    return static_cast<int32_t>(std::clamp<int64_t>(price * ShipClasses[shipClass].mass, price, INT32_MAX));
}
