// Flight positions stay within a bounded range around the player however far
// he flies: once he is more than 15,000 units from the system's centre on an
// axis, he and every moving object near him move 25,000 units back towards
// the other side. Stellars, asteroids and the background stars keep their
// places. Game thread only.
#pragma once

#include "game/ships/Geometry.h"

// The shift of the latest call: 0, -25,000 or +25,000 per axis.
extern FloatPoint ShiftOffset;
// The player's position when the frame began, before anything moved; the
// background scrolls by its difference to his position after the moves, so
// it moves with him when he is re-centred.
extern FloatPoint FrameStartPosition;

// Works out ShiftOffset from the player's position and, when it is not
// zero, moves the ships, shots, explosions, cargo boxes, sparks and trails
// near the player, every beam, then the player and FrameStartPosition.
void RecenterCoordinates();
// Adds ShiftOffset to the position when it lies less than 15,000 units from
// the player on both axes (whole units, truncated).
void ShiftIfNearPlayer(float& x, float& y);
