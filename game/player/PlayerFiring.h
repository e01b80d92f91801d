// The player's weapons: the fire keys, the secondary weapon's choice, the
// reloads, one weapon fired with its ammunition, sound, recoil and reload,
// and the slowing a weapon charge puts on the ship. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Fires the player's weapon type w (one unit, or a salvo) when it may fire
// now; a type outside 0..255 or not carried fires nothing.
void FirePlayerWeapon(int16_t w);

// Space, Ctrl, the secondary's upkeep, W, S and the reload countdowns of
// the player's ship, once per frame.
void HandleWeaponKeys(ShipObject& ship);

// The charge decays; while it lasts each speed component above top speed x
// (1 - charge ratio, at most 0.7) is brought down gently.
void ApplyChargeSlowing(ShipObject& ship);
