// Small moves of the flight view's sprites. Game thread only.
#pragma once

struct Sprite;
struct SpriteLayer;

// Takes the sprite out of its layer and into the given one; nothing when
// either is missing or the sprite is there already.
void MoveSpriteToLayer(Sprite* sprite, SpriteLayer* layer);

// Hides the in-flight cursor sprite, when there is one.
void HideTargetCursorSprite();
