// Simple pictures drawn by the builder, 16 bits per pixel: a landscape seen
// from a spaceport, a ship seen from above, an outfit's crate, the status
// panel, the start-up pictures (TitleArt.cpp), and the screen buttons and
// text-dialog frames (ScreenKitArt.cpp).
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/rezbuild/ArtCanvas.h"
#include "tools/rezbuild/RezBuild.h"
#include "tools/shared/PictWriter.h"
#include "platform/Forbidden.h"

namespace rezart {

// Scales the three 8-bit channels, drops the low three bits of each and packs them as 5:5:5 with
// red highest and the top bit clear. For 0xFFE080 at 1.0 the channels become 31, 28 and 16, which
// pack to 0x7F90.
uint16_t Shade(uint32_t rgb, double brightness)
{
    auto channel = [brightness](uint32_t c) {
        // Callers pass a brightness above 1, so the clamp keeps a channel within its five bits:
        // 255 at 1.2 would be 306, or 38 after the shift, and spill into its neighbour.
        const double v = std::clamp(c * brightness, 0.0, 255.0);
        return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 3);
    };
    return static_cast<uint16_t>((channel((rgb >> 16) & 0xFF) << 10) | (channel((rgb >> 8) & 0xFF) << 5) |
                                 channel(rgb & 0xFF));
}

// Blends each channel on its own, from the first colour at amount 0 to the second at 1, and drops
// the fraction. Mix(0x010104, 0x0C1428, 0.5) gives 6, 10 and 22, that is 0x060A16.
uint32_t Mix(uint32_t from, uint32_t to, double amount)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        const double v = std::clamp(a + (b - a) * amount, 0.0, 255.0);
        mixed |= static_cast<uint32_t>(v) << shift;
    }
    return mixed;
}

// Scatters one star for every 300 pixels above the row bottom, so 600 x 200 gets 400; two may land
// on the same pixel. Rows run from 0 to bottom - 1, so bottom must not pass the picture's height.
void Stars(Canvas* c, ArtRandom* random, int32_t bottom)
{
    const int32_t count = c->image.width * bottom / 300;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = static_cast<int32_t>(random->Next() % static_cast<uint32_t>(c->image.width));
        const int32_t y = static_cast<int32_t>(random->Next() % static_cast<uint32_t>(std::max(bottom, 1)));
        c->At(x, y) = Shade(0xFFFFFF, 0.4 + 0.6 * random->Unit());
    }
}

}  // namespace rezart

namespace {

using rezart::ArtRandom;
using rezart::Canvas;
using rezart::Shade;
using rezart::Stars;

// colors: sky, ground. A sky darker than mid-grey shows stars.
void Landscape(Canvas* c, ArtRandom* random, uint32_t sky, uint32_t ground)
{
    const int32_t w = c->image.width, h = c->image.height;
    const double phase1 = random->Unit() * 6.28, phase2 = random->Unit() * 6.28;
    for (int32_t x = 0; x < w; ++x) {
        const double u = static_cast<double>(x) / w;
        // The two waves add at most 0.12 either way, so the horizon stays between about 0.50 and
        // 0.74 of the height. The stars, which end at half height, and the buildings, which stand
        // on 0.75, both rely on this.
        const int32_t horizon =
            static_cast<int32_t>(h * (0.62 + 0.08 * std::sin(u * 7.0 + phase1) + 0.04 * std::sin(u * 19.0 + phase2)));
        for (int32_t y = 0; y < h; ++y) {
            if (y < horizon)
                c->At(x, y) = Shade(sky, 0.5 + 0.7 * y / h);
            else
                c->At(x, y) = Shade(ground, 1.1 - 0.6 * (y - horizon) / std::max(h - horizon, 1));
        }
    }
    // The limit is three channels of 128, so the default 0x808080 sums to exactly 384 and gets no
    // stars. Stars come before the buildings, which may cover them.
    const uint32_t skyLight = ((sky >> 16) & 0xFF) + ((sky >> 8) & 0xFF) + (sky & 0xFF);
    if (skyLight < 384) Stars(c, random, h / 2);
    // A few buildings along the horizon.
    const int32_t buildings = 3 + static_cast<int32_t>(random->Next() % 5);
    for (int32_t b = 0; b < buildings; ++b) {
        // The + 1 keeps the divisor above zero in pictures too small for w / 12 to reach one.
        const int32_t bw = w / 20 + static_cast<int32_t>(random->Next() % static_cast<uint32_t>(w / 12 + 1));
        const int32_t bh = h / 8 + static_cast<int32_t>(random->Next() % static_cast<uint32_t>(h / 5 + 1));
        const int32_t bx = static_cast<int32_t>(random->Next() % static_cast<uint32_t>(std::max(w - bw, 1)));
        const int32_t base = static_cast<int32_t>(h * 0.75);
        for (int32_t y = std::max(base - bh, 0); y < base; ++y) {
            for (int32_t x = bx; x < bx + bw && x < w; ++x) {
                // Windows sit in columns 3, 9, 15 and so on of a building and in every seventh row
                // up from its foot. Here y - base is negative, but its remainder is still 0 at
                // multiples of 7.
                const bool window = (x - bx) % 6 == 3 && (y - base) % 7 == 0;
                c->At(x, y) = window ? Shade(0xFFE080, 1.0) : Shade(ground, 0.45);
            }
        }
    }
}

// colors: hull, accent. An arrow-shaped hull pointing up, with an engine glow.
void Ship(Canvas* c, ArtRandom* random, uint32_t hull, uint32_t accent)
{
    const int32_t w = c->image.width, h = c->image.height;
    Stars(c, random, h);
    const double wingSpan = 0.3 + 0.15 * random->Unit();
    const int32_t top = h / 8, bottom = h * 7 / 8;
    for (int32_t y = top; y < bottom; ++y) {
        const double t = static_cast<double>(y - top) / (bottom - top);  // 0 at the nose
        // The half width grows evenly to its widest at 70% of the length, then narrows to about
        // 55% of that at the stern. With w = 100 and wingSpan 0.3 it is 15 at t = 0.35, 30 at 0.7
        // and near 16.5 at the end.
        const double half = w * wingSpan * (t < 0.7 ? t / 0.7 : 1.0 - (t - 0.7) * 1.5);
        for (int32_t x = 0; x < w; ++x) {
            const double dx = std::abs(x - w / 2.0);
            if (dx > half) continue;
            const bool stripe = dx < w * 0.03;
            // The half width is 0 at the nose, so the divisor is held at 1 or more.
            c->At(x, y) = stripe ? Shade(accent, 1.0) : Shade(hull, 0.6 + 0.6 * (1.0 - dx / std::max(half, 1.0)));
        }
    }
    for (int32_t y = bottom; y < std::min(h, bottom + h / 16); ++y) {
        for (int32_t x = w / 2 - w / 20; x <= w / 2 + w / 20; ++x) c->At(x, y) = Shade(0xFFA040, 1.0);
    }
}

// colors: crate, mark. A shaded crate with a round mark on a dark panel.
void Outfit(Canvas* c, ArtRandom* random, uint32_t crate, uint32_t mark)
{
    const int32_t w = c->image.width, h = c->image.height;
    const double markSize = 0.15 + 0.1 * random->Unit();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Pixel centres run from -0.5 to 0.5 both ways whatever the size, so the round mark
            // becomes an ellipse in a picture that is not square.
            const double u = (x + 0.5) / w - 0.5, v = (y + 0.5) / h - 0.5;
            uint16_t pixel = Shade(0x303848, 1.0 - 0.5 * (u * u + v * v));
            // The last test that holds wins: the crate covers the backdrop and the mark covers the
            // crate. Light falls from the top left, from about 1.85 at that corner of the crate to
            // 0.55 at the opposite one.
            if (std::abs(u) < 0.35 && std::abs(v) < 0.3) pixel = Shade(crate, 1.2 - (u + v));
            if (u * u + v * v < markSize * markSize) pixel = Shade(mark, 1.0);
            c->At(x, y) = pixel;
        }
    }
}

// colors: plate. A brushed plate, lighter towards the top: the background of
// the screens, whose items draw their own panes on it.
void Plate(Canvas* c, ArtRandom* random, uint32_t plate)
{
    const int32_t w = c->image.width, h = c->image.height;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The grain takes a fresh random value for each pixel in row order, so reordering the
            // loops changes the picture a seed gives.
            const double grain = 0.08 * random->Unit();
            c->At(x, y) = Shade(plate, 0.55 + 0.35 * (1.0 - static_cast<double>(y) / h) + grain);
        }
    }
}

// colors: plate, trim. The status panel: the plate with dark recesses
// trimmed in light where the sample interface (ïntf 128) puts its radar,
// bars and text panels, given for a 194 x 768 panel and scaled to the canvas.
void Panel(Canvas* c, ArtRandom* random, uint32_t plate, uint32_t trim)
{
    Plate(c, random, plate);
    const int32_t w = c->image.width, h = c->image.height;
    // top, left, bottom, right on the 194 x 768 panel
    constexpr int32_t kRecesses[][4] = {{10, 28, 144, 166},  {156, 96, 162, 176}, {170, 96, 176, 176},
                                        {184, 96, 190, 176}, {204, 10, 240, 184}, {252, 10, 270, 184},
                                        {282, 10, 398, 184}, {410, 10, 500, 184}};
    for (const auto& r : kRecesses) {
        const int32_t top = r[0] * h / 768, left = r[1] * w / 194;
        const int32_t bottom = std::max(r[2] * h / 768, top + 1), right = std::max(r[3] * w / 194, left + 1);
        // bottom and right lie just outside the recess, and the loops go one pixel past it on
        // every side for the trim. At 194 x 768 the first recess is dark in rows 10 to 143 and
        // trimmed in rows 9 and 144.
        for (int32_t y = top - 1; y <= bottom; ++y) {
            for (int32_t x = left - 1; x <= right; ++x) {
                const bool edge = y < top || y == bottom || x < left || x == right;
                c->Plot(x, y, edge ? Shade(trim, 0.9) : Shade(0x080C10, 1.0));
            }
        }
    }
}

// "button-left", "button-middle", "button-right" and the same after "buttonmask-".
bool DrawButtonArt(Canvas* c, std::string_view kind, uint32_t top, uint32_t bottom)
{
    const bool mask = kind.starts_with("buttonmask-");
    if (!mask && !kind.starts_with("button-")) return false;
    // The text after the first hyphen names the part, with or without the mask prefix. An unknown
    // part returns false before anything is drawn, so the caller can go on to the frame kinds.
    const std::string_view end = kind.substr(kind.find('-') + 1);
    rezart::ButtonPart part = rezart::ButtonPart::Middle;
    if (end == "left")
        part = rezart::ButtonPart::Left;
    else if (end == "right")
        part = rezart::ButtonPart::Right;
    else if (end != "middle")
        return false;
    if (mask)
        rezart::ButtonMask(c, part);
    else
        rezart::ButtonSlice(c, part, top, bottom);
    return true;
}

// "textframe-top", "-middle", "-bottom" and "-whole".
bool DrawFrameArt(Canvas* c, std::string_view kind, uint32_t rim, uint32_t glow)
{
    using rezart::FramePart;
    constexpr std::pair<std::string_view, FramePart> kParts[] = {{"textframe-top", FramePart::Top},
                                                                 {"textframe-middle", FramePart::Middle},
                                                                 {"textframe-bottom", FramePart::Bottom},
                                                                 {"textframe-whole", FramePart::Whole}};
    for (const auto& [name, part] : kParts) {
        if (kind != name) continue;
        rezart::TextFrame(c, part, rim, glow);
        return true;
    }
    return false;
}

}  // namespace

// Picks the drawing routine by kind, runs it on a zeroed canvas and encodes the result; a size
// outside 1..2048 or an unknown kind gives an empty vector. Only logo and slide use framesDown,
// which splits their height into frames; a value below 1 counts as 1.
std::vector<uint8_t> DrawArtPicture(std::string_view kind, int32_t width, int32_t height,
                                    const std::vector<uint32_t>& colors, uint32_t seed, int32_t framesDown)
{
    if (width <= 0 || height <= 0 || width > 2048 || height > 2048) return {};
    Canvas canvas;
    canvas.image.width = width;
    canvas.image.height = height;
    canvas.image.pixelSize = 16;
    canvas.image.pixels16.assign(static_cast<size_t>(width) * height, 0);
    ArtRandom random{seed * 2654435761u + 1};
    const uint32_t first = colors.size() > 0 ? colors[0] : 0x808080;
    const uint32_t second = colors.size() > 1 ? colors[1] : 0x404040;
    if (kind == "landscape")
        Landscape(&canvas, &random, first, second);
    else if (kind == "ship")
        Ship(&canvas, &random, first, second);
    else if (kind == "outfit")
        Outfit(&canvas, &random, first, second);
    else if (kind == "title")
        rezart::Title(&canvas, &random, first, second);
    else if (kind == "splash")
        rezart::Splash(&canvas, &random, first, second);
    else if (kind == "panel")
        Panel(&canvas, &random, first, second);
    else if (kind == "plate")
        Plate(&canvas, &random, first);
    else if (kind == "mainscreen")
        rezart::MainScreen(&canvas, &random, first, second);
    else if (kind == "logo")
        rezart::Logo(&canvas, &random, first, second, height / std::max(framesDown, 1));
    else if (kind == "nebula")
        rezart::NebulaCloud(&canvas, &random, first, second);
    else if (kind == "slide")
        rezart::Slide(&canvas, first, second, height / std::max(framesDown, 1));
    else if (!DrawButtonArt(&canvas, kind, first, second) && !DrawFrameArt(&canvas, kind, first, second))
        return {};
    return EncodePict(canvas.image);
}
