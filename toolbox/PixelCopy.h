// Copying rectangles of pixels between pixel views: offscreen buffers to the
// window, decoded pictures into buffers, buffer to buffer. Both rectangles are
// clipped to their views, and a destination of another size is filled by
// nearest-neighbour sampling. Every destination is 16-bit 5:5:5; sources are
// 8-bit indexes with a colour table, 16-bit, or 24-bit red, green, blue. A pair
// of depths without a copier copies nothing.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// Transfer modes.
constexpr int16_t kModeCopy = 0;
constexpr int16_t kModeTransparent = 1;  // 8-bit source: index 0 leaves the destination
constexpr int16_t kModeAddWrap = 34;     // each 5-bit channel added modulo 32
constexpr int16_t kModeAddMax = 37;      // each 5-bit channel the larger of the two

// Nothing happens when any argument is null, a rectangle is empty, or the
// mode is unknown. Only mode 0 stretches. An 8-bit source without a colour
// table of its own takes its colours from the display's palette.
void CopyBits(const PixMap* source, PixMap* destination, const Rect* sourceRect, const Rect* destinationRect,
              int16_t mode);

// Copies the source pixel wherever the mask's 16-bit pixel at the same place
// is 0. Source, mask and destination are all 16-bit.
void CopyMask(const PixMap* source, const PixMap* mask, PixMap* destination, const Rect* sourceRect,
              const Rect* maskRect, const Rect* destinationRect);
