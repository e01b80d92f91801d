// Sprite sizes as the game's rules see them.
#pragma once

#include <cstdint>

struct Sprite;

// The width or height of the sprite's current frame; 32 when it has no
// sprite, no frames or a current index outside them.
int16_t GetSpriteWidth(const Sprite* sprite);
int16_t GetSpriteHeight(const Sprite* sprite);
// The larger side of the sprite's placed rectangle; 32 without a sprite.
int16_t GetSpriteSize(const Sprite* sprite);

// The height of the stellar's sprite, when the stellar lies in the player's
// system and its type has a sprite with frames; otherwise the debug log gets
// a warning and the answer is 150.
int16_t GetStellarSpriteSize(int16_t stellar);
// The height of the ship class's sprite; otherwise a warning and 75.
int16_t GetShipClassSpriteSize(int16_t shipClass);
