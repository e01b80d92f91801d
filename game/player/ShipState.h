// The states of a ship that the screens and the ship rules ask about. Game
// thread only.
#pragma once

#include <cstdint>

// The ship in the slot is dying (its death countdown runs) or has no armour
// left; false for a slot outside the table or before the table exists.
bool IsShipDestroyed(int16_t slot);

// The ship can no longer fight or fly: its government gives up at once (flag
// 0x800), it is a mission's ship still waiting to be boarded, or its armour
// is below a tenth (class flag 0x10) or a third of its maximum. A ship that
// defends a stellar holds out to the end.
bool IsShipDisabled(int16_t slot);

// The player's ship, its escorts and their escorts.
bool IsPlayerSide(int16_t slot);
// Both ships follow their leaders up to the same ship. A leader chain that
// loops stops after a bounded walk.
bool SameFleet(int16_t a, int16_t b);
// Following leaders from the ship reaches the player's ship (the player's
// ship itself included), within the same bounded walk.
bool InPlayerFleet(int16_t slot);

// The player has at most five hired escorts in flight (mission ships aside).
bool CanHireEscort();

// The system the player's ship is in; -1 before the ship table exists.
int16_t GetCurrentSystem();
