// What the sprite world's files share and nobody else needs.
#pragma once

#include <cstdint>

#include "sprites/SpriteWorld.h"

// Ends the program through FailAssertion naming "SpriteWorld" and the line.
void RequireWorld(bool condition, int32_t line);
// Frees every pending rectangle.
void DiscardPendingRects(SpriteWorld* world);
// Rounds left down and right up to whole 32-bit words of the frame.
void AlignToWords(const SpriteFrame* frame, Rect* rect);
