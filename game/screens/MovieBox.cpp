// Where a full-screen movie goes. The box is scaled before it is centred and
// then clipped, so that a movie larger than the screen never reaches outside
// the window's pixels.
#include <algorithm>

#include "game/screens/MovieParts.h"

#include "platform/Forbidden.h"

Rect FullScreenMovieBox(int32_t width, int32_t height, bool doubleSize, int32_t screenWidth, int32_t screenHeight)
{
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return Rect{};
    int64_t w = width;
    int64_t h = height;
    if (doubleSize) {
        w = w * 2 + 1;
        h = h * 2 + 1;
    }
    if (w > screenWidth) {
        h = std::max<int64_t>(1, h * screenWidth / w);
        w = screenWidth;
    }
    if (h > screenHeight) {
        w = std::max<int64_t>(1, w * screenHeight / h);
        h = screenHeight;
    }
    const auto left = static_cast<int16_t>((screenWidth - w) / 2);
    const auto top = static_cast<int16_t>((screenHeight - h) / 2);
    const Rect box{top, left, static_cast<int16_t>(top + h), static_cast<int16_t>(left + w)};
    const Rect screen{0, 0, static_cast<int16_t>(screenHeight), static_cast<int16_t>(screenWidth)};
    Rect clipped{};
    SectRect(&box, &screen, &clipped);
    return clipped;
}
