// How fast a ship makes its own fuel, cached per ship. Game thread only.
#pragma once

#include <cstdint>

// True with the units of fuel made per frame step when the ship makes any;
// false with 0 otherwise. A class with a regeneration period gives one unit
// per period (the player's class only with its regenerating flag), and each
// outfit with a regeneration effect adds one unit per value steps for each
// one carried.
bool GetFuelRegen(int16_t slot, float* rate);
