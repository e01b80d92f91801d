// Sprite sizes as the game's rules see them.
#pragma once

#include <cstdint>

struct Sprite;

// The width of the sprite's current frame; 32 when it has no sprite, no
// frames or a current index outside them.
int16_t GetSpriteWidth(const Sprite* sprite);
