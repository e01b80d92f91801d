// The screen kit's pictures. The buttons' slices: a rounded left end, a
// middle that is stretched and a rounded right end, shaded from the top colour
// to the bottom one, and their masks, black wherever the slice shows. The
// text dialogs' frames: black inside a bevelled rim.
#include <algorithm>
#include <cmath>

#include "tools/rezbuild/ArtCanvas.h"

#include "platform/Forbidden.h"

namespace rezart {

namespace {

// Whether (x, y) lies on the button: the ends are half discs as tall as the
// slice, the middle is solid.
bool OnButton(const Canvas& c, ButtonPart part, int32_t x, int32_t y)
{
    if (part == ButtonPart::Middle) return true;
    const double radius = c.image.height / 2.0;
    const double centreX = part == ButtonPart::Left ? c.image.width : 0.0;
    const double dx = x + 0.5 - centreX;
    const double dy = y + 0.5 - radius;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void ButtonSlice(Canvas* c, ButtonPart part, uint32_t top, uint32_t bottom)
{
    const int32_t h = c->image.height;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t colour = Mix(top, bottom, h > 1 ? static_cast<double>(y) / (h - 1) : 0.0);
        // A light rim along the top and a dark one along the bottom.
        const double light = y == 0 ? 1.3 : y == h - 1 ? 0.6 : 1.0;
        for (int32_t x = 0; x < c->image.width; ++x) {
            if (OnButton(*c, part, x, y)) c->At(x, y) = Shade(colour, light);
        }
    }
}

void ButtonMask(Canvas* c, ButtonPart part)
{
    for (int32_t y = 0; y < c->image.height; ++y) {
        for (int32_t x = 0; x < c->image.width; ++x) c->At(x, y) = OnButton(*c, part, x, y) ? 0 : 0x7FFF;
    }
}

void TextFrame(Canvas* c, FramePart part, uint32_t rim, uint32_t glow)
{
    constexpr int32_t kRim = 4;
    const int32_t w = c->image.width;
    const int32_t h = c->image.height;
    const bool top = part == FramePart::Top || part == FramePart::Whole;
    const bool bottom = part == FramePart::Bottom || part == FramePart::Whole;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Distance into the rim from the nearest framed edge.
            int32_t depth = std::min(x, w - 1 - x);
            if (top) depth = std::min(depth, y);
            if (bottom) depth = std::min(depth, h - 1 - y);
            if (depth >= kRim) continue;
            c->At(x, y) = Shade(Mix(glow, rim, depth / static_cast<double>(kRim - 1)), 1.0);
        }
    }
}

}  // namespace rezart
