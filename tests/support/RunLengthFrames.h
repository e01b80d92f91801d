// The frames of a 16-bit run-length block in native order (as the resource
// manager hands an rlëD over), drawn out through the engine's own walker, so
// that tests compare pixels rather than token streams.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sprites/RunLength.h"
#include "toolbox/RLEByteOrder.h"

// A pixel the frame's stream does not draw.
constexpr int32_t kUndrawn = -1;

struct RunLengthFrames {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    // Each frame's pixels, rows from the top: a 5:5:5 value or kUndrawn.
    std::vector<std::vector<int32_t>> frames;
    bool wellFormed = false;

    int32_t At(int32_t frame, int32_t x, int32_t y) const { return frames[frame][y * width + x]; }
};

inline void DrawRun(const RLERun& run, void* context)
{
    auto* state = static_cast<std::pair<std::vector<int32_t>*, int32_t>*>(context);
    for (int32_t i = 0; i < run.count / 2; ++i) {
        uint16_t pixel = 0;
        std::memcpy(&pixel, run.data + (run.opcode == kRLECopy ? 2 * i : 0), 2);
        (*state->first)[run.row * state->second + run.x / 2 + i] = pixel;
    }
}

inline RunLengthFrames DrawRunLengthBlock(const uint8_t* block, size_t size)
{
    RunLengthFrames out;
    if (size < kRLEHeaderSize) return out;
    int16_t header[8];
    std::memcpy(header, block, sizeof header);
    out.width = header[0];
    out.height = header[1];
    out.depth = header[2];
    size_t at = kRLEHeaderSize;
    for (int32_t f = 0; f < header[4]; ++f) {
        out.frames.emplace_back(static_cast<size_t>(out.width) * out.height, kUndrawn);
        std::pair<std::vector<int32_t>*, int32_t> state{&out.frames.back(), out.width};
        const size_t length = WalkRLEFrame(block + at, size - at, out.width * 2, out.height, DrawRun, &state);
        if (length == 0) return out;
        at += length;
    }
    out.wellFormed = at == size;
    return out;
}
