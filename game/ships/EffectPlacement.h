// What the effect pools share: their hold flags (and the asteroids') and how a pooled sprite is
// placed in the flight view.
#pragma once

struct Sprite;

// Indexes into HoldFlags.
constexpr int kShotsHoldFlag = 0;
constexpr int kCargoBoxesHoldFlag = 1;
constexpr int kExplosionsHoldFlag = 2;
constexpr int kAsteroidsHoldFlag = 3;
constexpr int kSparksHoldFlag = 4;

// Centres the sprite's current frame on the world point, relative to the
// player's ship at the view centre.
void PlaceEffectSprite(Sprite* sprite, float x, float y);
