// Sprite layers: ordered lists of sprites. The world draws its layers bottom
// to top and each layer's sprites first to last; the layer pairs are also the
// units of the collision walk.
//
// A sprite is in at most one layer: its `layer` field names it (null when in
// none) and the sprites' next/prev links run from firstSprite to lastSprite.
// Removing a sprite does not erase it: callers hide a visible sprite before
// they take it out of its layer, or its last image stays in the work frame.
#pragma once

#include <cstdint>

struct Sprite;
struct SpriteWorld;

// Called with the world after a layer's sprites are drawn (and by the world's
// own before/after hooks).
using WorldHookPtr = void (*)(SpriteWorld* world);

struct SpriteLayer {
    SpriteLayer* nextLayer;  // next (higher) layer of the world
    SpriteLayer* prevLayer;
    Sprite* firstSprite;    // drawn first
    Sprite* lastSprite;     // drawn last
    WorldHookPtr drawProc;  // after-draw hook, or null
};

// -108 when memory runs out (*layer stays null).
int16_t CreateSpriteLayer(SpriteLayer** layer);
// Frees the record (null is ignored) and clears *layer; the sprites are left
// alone.
void DisposeSpriteLayer(SpriteLayer** layer);
// 115 when the sprite is already in a layer; else appended at the tail and
// marked for drawing.
int16_t AddSpriteToLayer(SpriteLayer* layer, Sprite* sprite);
// 114 when the sprite is in no layer; else unlinked (its own links cleared,
// its rectangles and flags kept).
int16_t RemoveSpriteFromLayer(Sprite* sprite);
// Stores the after-draw hook.
void SetLayerUserData(SpriteLayer* layer, WorldHookPtr hook);
void LockLayerSprites(SpriteLayer* layer);
void UnlockLayerSprites(SpriteLayer* layer);
