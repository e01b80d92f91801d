// The states of a ship that the screens ask about. Game thread only.
#pragma once

#include <cstdint>

// The ship in the slot is dying (its death countdown runs) or has no armour
// left; false for a slot outside the table or before the table exists.
bool IsShipDestroyed(int16_t slot);

// The system the player's ship is in; -1 before the ship table exists.
int16_t GetCurrentSystem();
