// How well a ship confuses guided weapons of each of the four kinds, cached
// per ship. Game thread only.
#pragma once

#include <cstdint>

// 0..100: the class's second government's jamming of the kind plus the
// outfits' (not multiplied by their count), halved for a ship other than the
// player's whose government halves jamming. 0 for a missing or disabled ship
// or a kind outside 0..3.
int16_t GetShipJamming(int16_t slot, int16_t kind);
