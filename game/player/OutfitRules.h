// Outfit rules that depend on the ship class an outfit goes into.
#pragma once

#include <cstdint>

// The outfit's mass for the ship class: below 1 as it is; with outfit flag
// 0x400 scaled by the class's mass / 100 (truncated), never below the mass.
int32_t GetOutfitMass(int16_t outfit, int16_t shipClass);
// The outfit's price for the ship class: 0 when not above 0; with outfit flag
// 0x200 times the class's mass, never below the price (held at the largest
// 32-bit value).
int32_t GetOutfitPrice(int16_t outfit, int16_t shipClass);

// What the shipyard gives for the player's ship: a quarter of the class's
// price and half of what every owned outfit that does not stay behind is
// worth (held at the largest 32-bit value, never below 0).
int32_t GetShipTradeInValue();
