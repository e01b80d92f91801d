// The asteroid field that drifts around the player in a system that has one:
// laid out on arrival, kept up from beyond the view's edge, and the pieces a
// breaking asteroid leaves. Their motion and drawing are DrawAsteroids'. Game
// thread only.
#pragma once

#include <cstdint>

// The current system's field laid out afresh around the player; in a system
// without asteroids the display step is told to hide them all.
void CreateAsteroidField();
// At most one new asteroid while the field holds fewer than the system asks
// for; from the edge it starts outside the view and drifts toward the player,
// otherwise anywhere on and around the view.
void UpdateAsteroidField(bool fromEdge);
// An asteroid of the type at the point; nothing when all 16 are in use or the
// type is none of the 16.
void SpawnAsteroid(float x, float y, int16_t type);
