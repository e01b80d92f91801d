// The charge some weapons leave on the ships they hit: it builds up with
// each hit, slows the ship and decays at the rate its class and (for the
// player) its outfits give. Game thread only; a slot or weapon outside its
// table has none.
#pragma once

#include <cstdint>

struct FloatPoint;

// Adds the weapon's charge per hit to the ship, with an impact point (none:
// a direct hit) less by the squared distance within the blast radius, and
// tints the hull with the weapon's charge colour (on an 8-bit screen only a
// hull not yet tinted).
void ApplyWeaponCharge(int16_t slot, int16_t weapon, const FloatPoint* impact);

// The class's decay, for the player plus a hundredth of every modifier-39
// effect per outfit owned (cached).
float GetChargeDecayRate(int16_t slot);
// The charge over the capacity (the class's, for the player plus every
// modifier-40 effect per outfit owned, cached); 0 without capacity.
float GetChargeRatio(int16_t slot);
