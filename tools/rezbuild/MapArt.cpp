// The star map's pictures drawn by the builder: a nebula as a soft cloud that
// fades to black at its edges, so that it blends into the map behind it.
#include <algorithm>
#include <cmath>

#include "tools/rezbuild/ArtCanvas.h"
#include "platform/Forbidden.h"

namespace rezart {

void NebulaCloud(Canvas* c, ArtRandom* random, uint32_t core, uint32_t edge)
{
    const int32_t w = c->image.width, h = c->image.height;
    const double p1 = random->Unit() * 6.28, p2 = random->Unit() * 6.28, p3 = random->Unit() * 6.28;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2.0 - 1.0, v = (y + 0.5) / h * 2.0 - 1.0;
            const double falloff = std::max(0.0, 1.0 - std::hypot(u, v));
            const double cloud =
                0.6 + 0.25 * std::sin(u * 4.0 + p1) * std::sin(v * 3.0 + p2) + 0.15 * std::sin((u - v) * 7.0 + p3);
            const double amount = std::clamp(falloff * cloud * 1.6, 0.0, 1.0);
            c->At(x, y) = Shade(Mix(edge, core, amount), amount);
        }
    }
}

}  // namespace rezart
