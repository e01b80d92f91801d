// A dialog's area of a dumped frame against a stored golden frame in
// tests/fixtures/e2e/ (HALCYRA_UPDATE_GOLDEN=1 writes it). The dump widened
// the game's 5-bit channels to 8 bits; narrowing them back gives the 16-bit
// pixels exactly, so the goldens share the flight frames' form.
#pragma once

#include <cstdint>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/ships/GoldenFrame.h"

namespace gamerun {

inline golden::Frame16 Area16(const Frame& frame, int32_t left, int32_t top, int32_t width, int32_t height)
{
    golden::Frame16 area;
    area.width = width;
    area.height = height;
    for (int32_t v = top; v < top + height; ++v) {
        for (int32_t h = left; h < left + width; ++h) {
            const uint32_t rgb = frame.Pixel(h, v);
            area.pixels.push_back(static_cast<uint16_t>((((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) |
                                                        ((rgb >> 3) & 0x1F)));
        }
    }
    return area;
}

inline void ExpectAreaMatches(const std::string& name, const Frame& frame, int32_t left, int32_t top, int32_t width,
                              int32_t height)
{
    golden::ExpectFrameMatches("e2e", name, Area16(frame, left, top, width, height));
}

}  // namespace gamerun
