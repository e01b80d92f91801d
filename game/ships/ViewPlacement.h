// Where world positions land in the flight view. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct Sprite;

// The view point of a world position: each difference from the player's
// position truncated toward zero, then the view centre added.
Point ViewPointOf(float x, float y);
// Puts the sprite's top-left corner at the view point of (x, y) less the
// offset.
void PlaceSpriteAtWorld(Sprite* sprite, float x, float y, int16_t offsetH, int16_t offsetV);
