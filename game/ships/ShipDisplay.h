// A ship slot's six sprites (hull, alternate hull, engine glow, running
// lights, weapon glow, shield flash) take the ship's state for the coming
// render: shown or not, frame, layer, place and tints. A slot whose ship has
// left the player's system, or gone through a gate, is released here, and a
// destroyed ship's last moments run from here. Game thread only.
#pragma once

#include <cstdint>

void HandleShipDisplay(int16_t slot);
