// The pull of a stellar on a ship. Game thread only.
#pragma once

#include "game/ships/Geometry.h"

// The speed moves towards the stellar by strength over the squared distance
// in hundreds of units; closer than that of 30 pulls as at 30, so a ship at
// the centre is not flung away.
void ApplyGravityPull(FloatPoint position, FloatPoint stellar, float strength, FloatPoint* speed);
