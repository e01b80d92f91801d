// Finding touching sprites: the layer-pair walk that hands every pair whose
// rectangles overlap to the first sprite's collision procedure, and the exact
// tests that procedure (or a mouse click) uses on the run-length streams.
#pragma once

#include "toolbox/QuickDraw.h"

struct Sprite;
struct SpriteLayer;
struct SpriteWorld;

// Only on a tick of the world. For every visible, not exempt sprite A of layer
// A and every other such sprite B of layer B whose destination rectangles
// overlap strictly, calls A's collisionProc(A, B, &overlap). A procedure may
// remove or move A or B themselves; the walk then stops with an A that left
// its layer, and goes on with the next sprite of the layer being walked when B
// left (never following a sprite that moved to another layer).
void CollideSpriteLayers(SpriteWorld* world, SpriteLayer* layerA, SpriteLayer* layerB);

// Strict overlap of the sprite's destination rectangle with rect.
bool SpriteRectsTouch(const Sprite* sprite, const Rect* rect);
// The sprites as squares of their widths: true when their centres lie closer
// than the sum of the half-widths.
bool SpritesWithinRadius(const Sprite* a, const Sprite* b);
// Whether an opaque pixel of A's current frame lies on an opaque pixel of B's,
// walking both run-length streams over the overlap of their rectangles.
bool SpriteIntersects(const Sprite* a, const Sprite* b);
// Whether the point (work-frame coordinates) lies on an opaque pixel.
bool SpriteHitsPoint(const Sprite* sprite, Point point);
