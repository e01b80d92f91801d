// The gamma table: every colour drawn by the toolbox and every picture or
// run-length sprite loaded maps its three 5-bit channels through it. It holds
// the identity until the preferences' gamma is applied.
#pragma once

#include <cstdint>

constexpr int kGammaLevels = 32;

extern uint8_t GammaTable[kGammaLevels];

// A 5:5:5 pixel with each channel mapped through the table (bit 15 cleared).
uint16_t GammaMapPixel(uint16_t pixel);

// The lowest gamma percentage the preferences can ask for; a percentage of 0
// or below (only a damaged preferences file holds one) is taken as this.
constexpr int kLowestGammaPercentage = 70;

// Fills the table for a gamma percentage: 100 is the identity, larger values
// brighten the middle levels, smaller ones darken them.
void SetGamma(int percentage);
