// The collision procedures the sprite set-up installs, and the once-a-frame
// pass of shots against stellars and of proximity fuses. Every sprite carries
// its owner's table index in its user data. Game thread only.
#pragma once

#include "toolbox/QuickDraw.h"

struct Sprite;

// On the ship sprites: a shot that hits the ship, or a cargo box that a
// scooping ship picks up.
void ShipShotCollide(Sprite* sprite, Sprite* other, Rect* overlap);
// On the asteroid sprites: a shot that hits the asteroid.
void ShotAsteroidCollide(Sprite* sprite, Sprite* other, Rect* overlap);
// On point-defence shots: a guided shot met, shot down or worn down.
void ShotShotCollide(Sprite* sprite, Sprite* other, Rect* overlap);

// Shots that hit stellars (which may be destroyed), then proximity fuses.
void HandleStellarDestruction();
