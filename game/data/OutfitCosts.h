// What an outfit weighs and costs in a given ship class, from the outfit and
// ship class records: the class's default outfits count at these values, as
// the outfitter and the shipyard do.
#pragma once

#include <cstdint>

// The outfit's mass for the ship class: below 1 as it is; with outfit flag
// 0x400 scaled by the class's mass / 100 (truncated), never below the mass.
int32_t GetOutfitMass(int16_t outfit, int16_t shipClass);
// The outfit's price for the ship class: 0 when not above 0; with outfit flag
// 0x200 times the class's mass, never below the price (held at the largest
// 32-bit value).
int32_t GetOutfitPrice(int16_t outfit, int16_t shipClass);
