// Far-away sprites of the flight view are tinted toward the system's
// background colour by the fog level. Game thread only.
#pragma once

#include <cstdint>

struct Sprite;

// The tint of the sprite of an object at whole world coordinates x, y: the
// fog level (PlayerAttributes.cachedFogLevel) times the squared distance from
// the player times 0.000012, held to 0..31, toward the current system's
// background colour.
void FadeSpriteByDistance(int32_t x, int32_t y, Sprite* sprite);
