// A pirate that has boarded a disabled ship takes cargo and money and may
// capture the ship. Game thread only.
#pragma once

#include <cstdint>

void AIPlunderShip(int16_t pirate, int16_t victim);
