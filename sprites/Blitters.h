// Blitters: copies between frames and the run-length stream blitters that draw
// sprites into the work frame, for 8- and 16-bit frames.
//
// Every blitter takes (source frame, destination frame, source rect,
// destination rect); the rectangles have the same size, each in its own
// frame's coordinates. Drawing is clipped to the destination frame.
//
// The tinted stream blitter reads the tint settings of CurrentSprite, which
// the world sets around every draw call.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct Sprite;
struct SpriteFrame;

using SpriteBlitter = void (*)(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                               const Rect* destinationRect);

// The sprite whose draw procedure is running; null between draws.
extern Sprite* CurrentSprite;

// Frame to frame. Both frames locked, with ports, equal depths of 8 or more.
void BlitRect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect);
// No mask: 8-bit frames copy every source byte other than the key's low byte;
// 16-bit frames OR the source, weighted by (32 - level) / 32, onto the
// destination (the key is not used).
void BlitMasked(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect,
                int16_t level, uint32_t keyPixel);
// destination = (destination AND mask) OR source.
void BlitMaskedOr(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect);
// destination = (mask AND destination) OR (NOT mask AND source).
void BlitMaskedSelect(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                      const Rect* destinationRect);

// Run-length streams (the source frame's rleStream, locked).
void BlitRLESprite(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect, const Rect* destinationRect);
// As BlitRLESprite, blended by CurrentSprite's tint settings (plain when there
// is no current sprite).
void BlitRLESpriteTinted(SpriteFrame* source, SpriteFrame* destination, const Rect* sourceRect,
                         const Rect* destinationRect);

// The colour as a pixel of the frame's depth over 32 bits: the 5:5:5 value in
// both halves (a 32-bit frame: the value itself).
uint32_t ColorToPixel(SpriteFrame* frame, const RGBColor* colour);

// Ttäb 128: five 256 x 256 blend tables for 8-bit frames. -192 when missing,
// -50 when shorter than the tables, -108 when memory runs out; the tables are
// then left empty and 8-bit blends draw plain.
int16_t LoadTranslucencyTables();
void DisposeTranslucencyTables();
