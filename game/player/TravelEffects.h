// What every arrival in a system shares, whether by hyperspace, hypergate or
// wormhole. Game thread only.
#pragma once

#include <cstdint>
#include <string>

// One frame of white on the screen, then the world as it was.
void FlashScreenWhite();

// The background stars of the current system: none in a system without
// stars (negative obscurity), else a new field; either way scrolled into
// place.
void ResetBackgroundStars();

// The effects of the system left (explosions, sparks, cargo boxes,
// asteroids) give up their sprites on the next pass.
void HoldEffectPools();

// The plotted route starts afresh from the current system with no hops.
void ClearPlottedRoute();

// The text announcing an arrival: game text `opening`, the system's name, the
// date, and a note when the system holds no stellar.
std::string SystemArrivalText(int16_t opening, int16_t systemIndex);
