// The cache of small item pictures the trading grids draw: 128 squares of
// 32 x 32 side by side in one 16-bit offscreen buffer, entry i at left 32 i.
// Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/Ports.h"
#include "toolbox/QuickDraw.h"

constexpr int kPictureCacheEntries = 128;
constexpr int16_t kCachedPictureSize = 32;

struct PictureCacheEntry {
    int16_t pictureID;  // -1 free
    uint32_t lastUse;   // TickCount of the last fill or use
};

extern std::array<PictureCacheEntry, kPictureCacheEntries> PictureCache;
extern OffscreenBuffer PictureCacheBuffer;

// Every entry free with last use 0, and the cache's buffer made.
void ResetPictureCache();
void DisposePictureCache();

// Draws the 32 x 32 picture into the destination rectangle through the cache.
// True when no resource was read: the picture was cached, or it does not
// exist (the destination is then painted black and the cache left alone);
// false when it was read into the cache.
bool DrawCachedPicture(int16_t pictureID, OffscreenBuffer* destination, const Rect* destinationRect);
