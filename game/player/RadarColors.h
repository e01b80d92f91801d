// The colours in which the radar shows ships and stellars and the star map
// shows systems; an index outside its table is drawn grey. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

void GetShipRadarColor(int16_t slot, RGBColor* out);
void GetStellarRadarColor(int16_t stellar, RGBColor* out);
void GetSystemMapColor(int16_t systemIndex, RGBColor* out);
