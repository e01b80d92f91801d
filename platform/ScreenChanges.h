// What a frame changed since the frame presented before it. The game draws
// into one buffer that always holds the whole picture, by many routes (the
// toolbox's ports, the sprite world's frames, movies, the radar); comparing a
// fingerprint of each block of each row with the one the last presented
// frame had finds every change whatever drew it. The frame is read once, no
// copy of it is kept, and nothing is written for a block that did not change;
// only the changed blocks are converted and uploaded.
#pragma once
#include <cstdint>
#include <vector>

#include "host/HostDisplay.h"
#include "host/HostPrints.h"

// Rectangles a present carries at most; past them a change goes into the one
// it enlarges least.
constexpr int32_t kMaxChangedRects = 32;

// Rows are fingerprinted in blocks of this many pixels, the last block of a
// row maybe fewer: a change is found to its block, not to its pixel.
constexpr int32_t kScreenBlockPixels = 64;

// The fingerprints of the blocks of a frame of width x height pixels of
// bytesPerPixel, row by row, and room for one row's being compared.
struct ScreenPrints {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    std::vector<HostPrint> blocks;
    std::vector<HostPrint> row;
};

// Takes the fingerprints of the whole frame (rows rowBytes apart), as the
// frame now shown.
void TakeScreenPrints(const uint8_t* frame, int32_t rowBytes, int32_t width, int32_t height, int32_t bytesPerPixel,
                      ScreenPrints& prints);

// Whether the prints were taken of a frame of this size and depth.
bool ScreenPrintsFit(const ScreenPrints& prints, int32_t width, int32_t height, int32_t bytesPerPixel);

// Compares the fingerprints of the frame, of the prints' size and depth, with
// the prints and keeps the frame's in their place. Returns how many
// rectangles (at most capacity, which is at least 1) cover every block that
// differed, 0 when none did. A piece of a row runs from its first changed
// block to its last; changed blocks a block apart make one piece, and pieces
// a few rows or a block apart share a rectangle, as each costs a call to
// show, changes far apart do not.
int32_t FindChangedRects(const uint8_t* frame, int32_t rowBytes, ScreenPrints& prints, HostRect* rects,
                         int32_t capacity);
