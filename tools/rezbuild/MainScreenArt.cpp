// The main screen's pictures. The design is 1024 x 768: a logo plate near the
// top, a console of three panels (each a column of two button sockets) below
// it, and a summary plate near the bottom for the pilot. The places match the
// game's table of main-screen places; the logo and the slides are copied
// opaque over the design, so their backgrounds are the plate colours below.
#include <algorithm>
#include <cmath>

#include "tools/rezbuild/ArtCanvas.h"
#include "platform/Forbidden.h"

namespace rezart {

namespace {

constexpr uint32_t kPanelRecess = 0x0A1020;
constexpr uint32_t kLogoPlate = 0x06080E;

// The design's places (left, top, width, height).
struct Box {
    int32_t left, top, width, height;
};
constexpr Box kLogoBox{215, 170, 400, 90};
constexpr Box kConsoleBox{150, 315, 540, 160};
constexpr Box kPanelBoxes[3] = {{165, 330, 170, 130}, {335, 330, 170, 130}, {505, 330, 170, 130}};
constexpr Box kSummaryBox{300, 615, 424, 135};
constexpr int32_t kCellHeight = 65;
constexpr int32_t kButtonWidth = 140;
constexpr int32_t kButtonHeight = 48;

void FillBox(Canvas* c, const Box& b, uint16_t pixel)
{
    for (int32_t y = b.top; y < b.top + b.height; ++y) {
        for (int32_t x = b.left; x < b.left + b.width; ++x) c->Plot(x, y, pixel);
    }
}

void FrameBox(Canvas* c, const Box& b, uint16_t pixel)
{
    for (int32_t x = b.left; x < b.left + b.width; ++x) {
        c->Plot(x, b.top, pixel);
        c->Plot(x, b.top + b.height - 1, pixel);
    }
    for (int32_t y = b.top; y < b.top + b.height; ++y) {
        c->Plot(b.left, y, pixel);
        c->Plot(b.left + b.width - 1, y, pixel);
    }
}

// A metal plate lit from above, with a light top edge and a dark bottom edge.
void Plate(Canvas* c, const Box& b, uint32_t colour)
{
    for (int32_t y = b.top; y < b.top + b.height; ++y) {
        const double light = 0.75 - 0.35 * (y - b.top) / std::max(b.height, 1);
        for (int32_t x = b.left; x < b.left + b.width; ++x) c->Plot(x, y, Shade(colour, light));
    }
    for (int32_t x = b.left; x < b.left + b.width; ++x) {
        c->Plot(x, b.top, Shade(colour, 1.2));
        c->Plot(x, b.top + b.height - 1, Shade(colour, 0.25));
    }
}

}  // namespace

void MainScreen(Canvas* c, ArtRandom* random, uint32_t frame, uint32_t glow)
{
    const int32_t w = c->image.width, h = c->image.height;
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t sky = Shade(Mix(0x010104, 0x0C1428, static_cast<double>(y) / h), 1.0);
        for (int32_t x = 0; x < w; ++x) c->At(x, y) = sky;
    }
    Stars(c, random, h);
    // A dim nebula across the upper sky.
    for (int32_t y = 0; y < h / 2; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            const double cloud = std::sin(u * 7.0 + 1.3) * std::sin(v * 9.0 + 0.4) - 0.45;
            if (cloud > 0.0) c->At(x, y) = Shade(Mix(0x0C1428, glow, cloud * 0.5), 0.6 + cloud);
        }
    }
    FillBox(c, Box{kLogoBox.left - 10, kLogoBox.top - 10, kLogoBox.width + 20, kLogoBox.height + 20},
            Shade(frame, 0.35));
    FillBox(c, kLogoBox, Shade(kLogoPlate, 1.0));
    Plate(c, kConsoleBox, frame);
    for (const Box& panel : kPanelBoxes) {
        FillBox(c, panel, Shade(kPanelRecess, 1.0));
        FrameBox(c, panel, Shade(glow, 0.6));
        for (int32_t row = 0; row < 2; ++row) {
            const Box socket{panel.left + (panel.width - kButtonWidth) / 2 - 2,
                             panel.top + row * kCellHeight + (kCellHeight - kButtonHeight) / 2 - 2, kButtonWidth + 4,
                             kButtonHeight + 4};
            FrameBox(c, socket, Shade(glow, 0.3));
        }
    }
    Plate(c, kSummaryBox, frame);
    FillBox(c, Box{kSummaryBox.left + 6, kSummaryBox.top + 6, kSummaryBox.width - 12, kSummaryBox.height - 12},
            Shade(0x05070C, 1.0));
    FrameBox(c, Box{kSummaryBox.left + 6, kSummaryBox.top + 6, kSummaryBox.width - 12, kSummaryBox.height - 12},
             Shade(glow, 0.5));
}

void Logo(Canvas* c, ArtRandom* random, uint32_t letters, uint32_t glint, int32_t frameHeight)
{
    const int32_t w = c->image.width;
    frameHeight = std::max(frameHeight, 1);
    const int32_t frames = std::max(c->image.height / frameHeight, 1);
    const std::string_view name = "HALCYRA";
    const int32_t cell = std::max(std::min(w / (BlockTextWidth(name) + 4), frameHeight / (kBlockTextHeight + 2)), 1);
    const int32_t left = (w - BlockTextWidth(name) * cell) / 2;
    for (int32_t f = 0; f < frames; ++f) {
        const int32_t frameTop = f * frameHeight;
        const int32_t top = frameTop + (frameHeight - kBlockTextHeight * cell) / 2;
        // Each frame catches the light at another place along the letters.
        const double shine = random->Unit();
        for (int32_t y = frameTop; y < frameTop + frameHeight; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const bool lit = x >= left && y >= top && BlockTextCell(name, (x - left) / cell, (y - top) / cell);
                if (!lit) {
                    c->At(x, y) = Shade(kLogoPlate, 1.0);
                    continue;
                }
                const double along = static_cast<double>(x - left) / std::max(BlockTextWidth(name) * cell, 1);
                const double band = std::max(0.0, 1.0 - std::abs(along - shine) * 6.0);
                c->At(x, y) = Shade(Mix(letters, glint, band), 0.85 + 0.3 * band);
            }
        }
    }
}

void Slide(Canvas* c, uint32_t shutter, uint32_t edge, int32_t frameHeight)
{
    const int32_t w = c->image.width;
    frameHeight = std::max(frameHeight, 1);
    const int32_t frames = std::max(c->image.height / frameHeight, 1);
    const int32_t middle = frameHeight / 2;
    for (int32_t f = 0; f < frames; ++f) {
        // Two doors part from the middle; the last frame shows the open panel.
        const double open = static_cast<double>(f + 1) / frames;
        const int32_t gap = static_cast<int32_t>(std::lround(open * frameHeight / 2.0));
        for (int32_t y = 0; y < frameHeight; ++y) {
            const int32_t fromMiddle = y < middle ? middle - y : y - middle + 1;
            const bool door = fromMiddle > gap;
            const bool rim = door && fromMiddle <= gap + 2;
            for (int32_t x = 0; x < w; ++x) {
                uint16_t pixel = Shade(kPanelRecess, 1.0);
                if (rim) {
                    pixel = Shade(edge, 1.0);
                } else if (door) {
                    pixel = Shade(shutter, (x / 10) % 2 == 0 ? 0.7 : 0.55);
                }
                c->At(x, f * frameHeight + y) = pixel;
            }
        }
        // The sockets and the panel's frame as on the design, so that the last
        // frame leaves the panel as the design draws it.
        for (int32_t row = 0; row < 2; ++row) {
            const Box socket{(w - kButtonWidth) / 2 - 2, row * kCellHeight + (kCellHeight - kButtonHeight) / 2 - 2,
                             kButtonWidth + 4, kButtonHeight + 4};
            for (int32_t y = socket.top; y < socket.top + socket.height; ++y) {
                const int32_t fromMiddle = y < middle ? middle - y : y - middle + 1;
                if (fromMiddle > gap) continue;
                for (int32_t x = socket.left; x < socket.left + socket.width; ++x) {
                    const bool side = x == socket.left || x == socket.left + socket.width - 1;
                    const bool end = y == socket.top || y == socket.top + socket.height - 1;
                    if (side || end) c->Plot(x, f * frameHeight + y, Shade(edge, 0.3));
                }
            }
        }
        // The panel's frame stays drawn on every frame, as on the design.
        for (int32_t x = 0; x < w; ++x) {
            c->At(x, f * frameHeight) = Shade(edge, 0.6);
            c->At(x, f * frameHeight + frameHeight - 1) = Shade(edge, 0.6);
        }
        for (int32_t y = 0; y < frameHeight; ++y) {
            c->At(0, f * frameHeight + y) = Shade(edge, 0.6);
            c->At(w - 1, f * frameHeight + y) = Shade(edge, 0.6);
        }
    }
}

}  // namespace rezart
