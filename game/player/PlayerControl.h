// The player's ship for one frame: its motion, its systems and every command
// the player gives in flight, in a fixed order. Game thread only.
#pragma once

#include <cstdint>

// The frame update's first step, for the player's ship in slot 0.
void HandlePlayer(int16_t slot);
