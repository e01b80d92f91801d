/*
 * Keeps one shared 32-level table that SetGamma rebuilds and GammaMapPixel reads, so a new gamma
 * affects only pixels mapped after it.
 */
#include "toolbox/Gamma.h"

#include <cmath>

#include "platform/Forbidden.h"

uint8_t GammaTable[kGammaLevels] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

uint16_t GammaMapPixel(uint16_t pixel)
{
    const uint16_t red = GammaTable[(pixel >> 10) & 31];
    const uint16_t green = GammaTable[(pixel >> 5) & 31];
    const uint16_t blue = GammaTable[pixel & 31];
    return static_cast<uint16_t>((red << 10) | (green << 5) | blue);
}

void SetGamma(int percentage)
{
    if (percentage <= 0) percentage = kLowestGammaPercentage;
    const double exponent = 100.0 / percentage;
    GammaTable[0] = 0;
    for (int i = 1; i < kGammaLevels; ++i) {
        // Adding 0.5 before the floor rounds to the nearest level. At 200 percent the exponent is
        // 0.5 and level 8 becomes 16; at 50 percent it is 2 and level 8 becomes 2.
        const double level = std::floor(31.0 * std::pow(i / 31.0, exponent) + 0.5);
        GammaTable[i] = static_cast<uint8_t>(level > 31.0 ? 31.0 : level);
    }
}
