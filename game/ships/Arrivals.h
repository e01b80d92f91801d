// Where ships arriving from hyperspace are placed. Game thread only.
#pragma once

#include <cstdint>

#include "game/ships/Geometry.h"

// The point a ship arriving at angle enters from: the system centre moved
// the arrival distance plus 1000 along it.
FloatPoint ArrivalEntryPoint(int16_t angle);

// The ship placed at position, heading for the system centre.
void PlaceFacingCentre(int16_t slot, FloatPoint position);

// The ship comes out of hyperspace: state -999 from now, speed 50 along its
// heading.
void SetArrivingFromHyperspace(int16_t slot);
