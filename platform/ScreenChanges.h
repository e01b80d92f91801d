// What a frame changed since the frame presented before it. The game draws
// into one buffer that always holds the whole picture, by many routes (the
// toolbox's ports, the sprite world's frames, movies, the radar); comparing
// the buffer with a copy of the last presented frame finds every change
// whatever drew it, for less than converting the frame costs, so that only
// the changed rows and columns are converted and uploaded.
#pragma once
#include <cstdint>

#include "host/HostDisplay.h"

// Rectangles a present carries at most; past them a change goes into the one
// it enlarges least.
constexpr int32_t kMaxChangedRects = 32;

// Compares the frame with shown (both width x height pixels of bytesPerPixel,
// rows rowBytes apart) and copies what differs into shown, so that shown is
// the frame afterwards. Returns how many rectangles (at most capacity, which
// is at least 1) cover every pixel that differed, 0 when none did. Rows are
// compared in blocks of 64 pixels, and a piece of a row runs from its first
// changed pixel to its last; changes a few rows or a block apart share a
// rectangle, as each costs a call to show, changes far apart do not.
int32_t FindChangedRects(const uint8_t* frame, uint8_t* shown, int32_t rowBytes, int32_t width, int32_t height,
                         int32_t bytesPerPixel, HostRect* rects, int32_t capacity);
