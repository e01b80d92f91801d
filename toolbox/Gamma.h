// The gamma table: every colour drawn by the toolbox and every picture or
// run-length sprite loaded maps its three 5-bit channels through it. It holds
// the identity until the preferences' gamma is applied.
#pragma once

#include <cstdint>

constexpr int kGammaLevels = 32;

extern uint8_t GammaTable[kGammaLevels];

// A 5:5:5 pixel with each channel mapped through the table (bit 15 cleared).
uint16_t GammaMapPixel(uint16_t pixel);
