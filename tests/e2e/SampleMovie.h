// The sample movie ("Landing.avi", 320 x 240: a ship settling onto a lit
// pad) as dumped frames show it, in a box of the screen at some scale.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/e2e/Frames.h"

namespace gamerun {

struct MovieView {
    int32_t left;
    int32_t top;
    double scale;
    // A point of the movie's own pictures, in movie pixels.
    uint32_t Pixel(const Frame& frame, int32_t x, int32_t y) const
    {
        return frame.Pixel(left + static_cast<int32_t>(x * scale), top + static_cast<int32_t>(y * scale));
    }
};

inline bool NearColour(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) >
            tolerance)
            return false;
    }
    return true;
}

// The landing pad: its grey deck with the yellow mark in the middle, over the
// dark ground.
inline bool ShowsSampleMovie(const Frame& frame, const MovieView& view)
{
    return NearColour(view.Pixel(frame, 160, 199), 0xE6C83C, 40) &&
           NearColour(view.Pixel(frame, 100, 200), 0x6E747C, 24) &&
           NearColour(view.Pixel(frame, 20, 225), 0x282C34, 16);
}

// The movie's middle column, where the ship comes down: differs from picture
// to picture.
inline std::string SampleMovieShipColumn(const Frame& frame, const MovieView& view)
{
    std::string column;
    for (int32_t y = 0; y < 240; y += 4) column += std::to_string(view.Pixel(frame, 160, y) >> 19) + ",";
    return column;
}

}  // namespace gamerun
