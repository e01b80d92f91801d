// Result codes of the sprite engine. Recoverable failures come back to the
// caller as one of these 16-bit codes (0 is success); broken internal
// preconditions go to FailAssertion instead.
#pragma once

#include <cstdint>

constexpr int16_t kSpriteNoError = 0;
constexpr int16_t kSpriteRefused = -1;  // same picture and mask; sharing refused
constexpr int16_t kSpriteBadArgument = -50;
constexpr int16_t kSpriteOutOfMemory = -108;
constexpr int16_t kSpriteResourceMissing = -192;
constexpr int16_t kSpriteFrameArrayFull = 101;
constexpr int16_t kSpriteNoSourceSprite = 104;
constexpr int16_t kSpriteDepthTooLow = 105;     // also: compiler depth not 8, 16 or 32
constexpr int16_t kSpriteFrameLacksData = 106;  // pixels or mask missing
constexpr int16_t kSpriteSheetTooSmall = 107;
constexpr int16_t kSpriteNoRunLengthStream = 113;
constexpr int16_t kSpriteNotInLayer = 114;
constexpr int16_t kSpriteAlreadyInLayer = 115;

// Codes are returned, never kept: there is nothing to clear. Always 0.
int16_t ClearSpriteError();
