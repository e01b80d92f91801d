// Sprite sheets drawn by the builder: every frame is drawn pixel by pixel from
// a shape function of the pixel's place in the frame, so that a heading only
// turns the coordinates and the frames of one sheet line up with each other
// (an engine glow sits behind the hull of the same heading).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "tools/rezbuild/ArtCanvas.h"
#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

using rezart::ArtRandom;
using rezart::Mix;
using rezart::Shade;

// Where a pixel lies: x, y on the screen and u, v turned to the frame's
// heading (v negative towards the nose), all from -1 to 1 across the frame.
struct Place {
    double x, y, u, v;
    double phase;  // 0 at the first frame of the sheet, 1 at the last
    int32_t set;   // which set of turning frames the frame belongs to
    int32_t frame;
    int32_t px, py;  // the pixel within its frame
    int32_t width, height;
};

// The shape of a sheet: its colours, what its seed chose and its label.
struct Shape {
    uint32_t first, second;
    double a, b, c;  // seeded proportions, 0 to 1
    std::string_view label;
};

using Painter = std::optional<uint16_t> (*)(const Place& p, const Shape& s);

// Hull geometry shared by the hull, its glow and its shield: nose at v =
// -0.92, tail at v = 0.78.
constexpr double kNose = -0.92, kTail = 0.78;

std::optional<uint16_t> Hull(const Place& p, const Shape& s)
{
    if (p.v < kNose || p.v > kTail) return std::nullopt;
    const double t = (p.v - kNose) / (kTail - kNose);  // 0 at the nose, 1 at the tail
    const double body = 0.12 + 0.12 * std::min(t / 0.4, 1.0);
    const double span = 0.35 + 0.2 * s.a;
    const double wing = t > 0.5 ? span * std::min((t - 0.5) / 0.3, 1.0) : 0.0;
    const double half = std::max(body, t < 0.95 ? wing : 0.0);
    const double du = std::abs(p.u);
    if (du > half) return std::nullopt;
    if (du < 0.04 + 0.03 * s.b) return Shade(s.second, 1.0);
    // The second set shows its running lights on the wing tips.
    if (p.set > 0 && wing > 0.0 && du > half - 0.08) return Shade(0xFFF080, 1.0);
    return Shade(s.first, 0.55 + 0.6 * (1.0 - du / std::max(half, 0.01)));
}

std::optional<uint16_t> Glow(const Place& p, const Shape& s)
{
    const double t = (p.v - kTail) / (0.98 - kTail);
    if (t < 0.0 || t > 1.0 || std::abs(p.u) > 0.12 * (1.0 - t) + 0.01) return std::nullopt;
    return Shade(Mix(s.first, s.second, t), 1.0 - 0.4 * t);
}

std::optional<uint16_t> ShieldRing(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.u / 0.75, p.v / 0.98);
    if (r < 0.86 || r > 0.98) return std::nullopt;
    return Shade(s.first, 0.5 + 0.5 * (1.0 - std::abs(r - 0.92) / 0.06));
}

std::optional<uint16_t> Shot(const Place& p, const Shape& s)
{
    const double half = 0.35 * (1.0 - std::abs(p.v) / 0.9);
    if (std::abs(p.v) > 0.9 || std::abs(p.u) > half) return std::nullopt;
    return Shade(Mix(s.second, s.first, 1.0 - std::abs(p.u) / std::max(half, 0.01)), 1.0);
}

std::optional<uint16_t> Explosion(const Place& p, const Shape& s)
{
    const double angle = std::atan2(p.y, p.x);
    const double edge = (0.25 + 0.7 * p.phase) * (0.85 + 0.15 * std::sin(angle * (5 + 4 * s.a) + s.b * 6.28));
    const double r = std::hypot(p.x, p.y);
    if (r > edge) return std::nullopt;
    const double heat = 1.0 - r / edge;
    return Shade(Mix(s.second, s.first, heat), 1.2 - 0.7 * p.phase);
}

std::optional<uint16_t> Box(const Place& p, const Shape& s)
{
    const double du = std::abs(p.u), dv = std::abs(p.v);
    if (du > 0.6 || dv > 0.6) return std::nullopt;
    if (du > 0.5 || dv > 0.5 || std::abs(du - dv) < 0.06) return Shade(s.second, 1.0);
    return Shade(s.first, 0.8 + 0.3 * (p.x - p.y));
}

std::optional<uint16_t> Asteroid(const Place& p, const Shape& s)
{
    const double angle = std::atan2(p.v, p.u);
    const double edge = 0.78 + 0.1 * std::sin(angle * 3 + s.a * 6.28) + 0.07 * std::sin(angle * 5 + s.b * 6.28);
    const double r = std::hypot(p.u, p.v);
    if (r > edge) return std::nullopt;
    const double crater = std::hypot(p.u - 0.3 * s.c, p.v + 0.2);
    const double light = 0.9 - 0.5 * (p.x + p.y) / 2.0 - (crater < 0.2 ? 0.3 : 0.0);
    return Shade(Mix(s.first, s.second, r / edge * 0.5), light);
}

std::optional<uint16_t> Star(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.x, p.y);
    if (r > 1.0) return std::nullopt;
    return Shade(s.first, 1.0 - 0.5 * r);
}

std::optional<uint16_t> Planet(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.x, p.y);
    if (r > 0.96) return std::nullopt;
    const double bands = 0.5 + 0.5 * std::sin(p.y * (6 + 8 * s.a) + s.b * 6.28);
    const double light = 1.15 - 0.55 * (p.x + p.y + 1.4) / 2.8 - 0.3 * r * r;
    return Shade(Mix(s.first, s.second, bands * 0.6), light);
}

std::optional<uint16_t> Station(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.u, p.v);
    if (r > 0.95) return std::nullopt;
    if (r > 0.78) return Shade(s.first, 1.0 - (r - 0.78));
    if (r < 0.25) return Shade(s.second, 1.0 - r);
    if (std::abs(p.u) < 0.06 || std::abs(p.v) < 0.06) return Shade(s.first, 0.7);
    return std::nullopt;
}

// A beacon: a hub on four spars inside a ring. Its lamp is dark in frame 0
// and lit in every other frame, throwing a beam along the frame's heading, so
// that a stellar blinking frame 0 between the others flashes.
std::optional<uint16_t> Beacon(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.x, p.y);
    const bool lit = p.frame > 0;
    if (r < 0.22) return lit ? Shade(s.second, 1.3 - r) : Shade(s.first, 0.35);
    if (lit && r < 0.96 && p.v < 0.0 && std::abs(p.u) < 0.02 - 0.12 * p.v) return Shade(s.second, 1.0 + 0.6 * p.v);
    if (r > 0.6 && r < 0.72) return Shade(s.first, 0.9);
    if (r < 0.66 && (std::abs(p.x) < 0.07 || std::abs(p.y) < 0.07)) return Shade(s.first, 0.7);
    return std::nullopt;
}

// A docking ring whose doors, the top of the ring, swing apart over the first
// 70% of the sheet's frames; the later frames stand fully open with a guide
// light that moves round the ring from frame to frame.
std::optional<uint16_t> Dock(const Place& p, const Shape& s)
{
    const double r = std::hypot(p.x, p.y);
    if (r > 0.95) return std::nullopt;
    if (r > 0.72) {
        const double open = std::min(p.phase / 0.7, 1.0);
        const double angle = std::atan2(p.x, -p.y);  // 0 straight up, clockwise
        if (std::abs(angle) < 0.9 * open) return std::nullopt;
        // Left of the bottom, the bottom, right of it: clear of the open doors.
        const double guide = std::remainder(angle - std::numbers::pi - 1.8 * (p.frame % 3 - 1), 2.0 * std::numbers::pi);
        if (open >= 1.0 && std::abs(guide) < 0.25) return Shade(s.second, 1.3);
        return Shade(s.first, 1.0 - (r - 0.72));
    }
    if (r < 0.3) return Shade(s.second, 0.9 - r);
    if (std::abs(p.x) < 0.06 || std::abs(p.y) < 0.06) return Shade(s.first, 0.7);
    return std::nullopt;
}

std::optional<uint16_t> Cursor(const Place& p, const Shape& s)
{
    const double dx = std::abs(p.x), dy = std::abs(p.y);
    const bool line = (dx < 0.08 && dy > 0.3) || (dy < 0.08 && dx > 0.3);
    if (!line) return std::nullopt;
    return Shade(s.first, 1.0);
}

// A raised key with its label centred; the second frame is pressed in, its
// label a pixel lower and right.
std::optional<uint16_t> Button(const Place& p, const Shape& s)
{
    const bool pressed = p.frame % 2 == 1;
    const int32_t edge = std::min({p.px, p.py, p.width - 1 - p.px, p.height - 1 - p.py});
    // Clipped corners.
    const int32_t corner = std::min(p.px, p.width - 1 - p.px) + std::min(p.py, p.height - 1 - p.py);
    if (corner < 3) return std::nullopt;
    // Every label in one letter size, smaller only where a label would not fit.
    constexpr int32_t kCell = 2;
    const int32_t fit = std::min((p.width - 8) / std::max(rezart::BlockTextWidth(s.label), 1),
                                 (p.height - 8) / rezart::kBlockTextHeight);
    const int32_t cell = std::clamp(fit, 1, kCell);
    const int32_t shift = pressed ? 1 : 0;
    const int32_t left = (p.width - rezart::BlockTextWidth(s.label) * cell) / 2 + shift;
    const int32_t top = (p.height - rezart::kBlockTextHeight * cell) / 2 + shift;
    if (p.px >= left && p.py >= top && rezart::BlockTextCell(s.label, (p.px - left) / cell, (p.py - top) / cell)) {
        return Shade(s.second, pressed ? 0.8 : 1.0);
    }
    if (edge < 2) {
        const bool lit = (p.px < p.width / 2 && p.py < p.height - 2) || p.py < 2;
        return Shade(s.first, lit != pressed ? 1.3 : 0.35);
    }
    return Shade(s.first, (pressed ? 0.45 : 0.7) - 0.2 * p.py / std::max(p.height, 1));
}

// Frame n glows around the 140 x 48 button centred in cell n of three across
// and two down; later frames are dark.
std::optional<uint16_t> Highlight(const Place& p, const Shape& s)
{
    constexpr int32_t kButtonWidth = 140, kButtonHeight = 48, kReach = 8;
    if (p.frame >= 6) return std::nullopt;
    const int32_t cellWidth = p.width / 3, cellHeight = p.height / 2;
    const int32_t left = (p.frame % 3) * cellWidth + (cellWidth - kButtonWidth) / 2;
    const int32_t top = (p.frame / 3) * cellHeight + (cellHeight - kButtonHeight) / 2;
    const int32_t dx = std::max({left - p.px, p.px - (left + kButtonWidth - 1), 0});
    const int32_t dy = std::max({top - p.py, p.py - (top + kButtonHeight - 1), 0});
    const double distance = std::hypot(dx, dy);
    if (distance > kReach) return std::nullopt;
    // The face brightens a little; the glow around it fades outwards.
    const double strength = distance == 0.0 ? 0.25 : 1.0 - distance / (kReach + 1);
    return Shade(Mix(s.second, s.first, strength), strength);
}

struct SheetKind {
    const char* name;
    Painter paint;
};

constexpr SheetKind kKinds[] = {
    {"hull", Hull},     {"glow", Glow},         {"shield", ShieldRing},   {"shot", Shot},     {"explosion", Explosion},
    {"box", Box},       {"asteroid", Asteroid}, {"star", Star},           {"planet", Planet}, {"station", Station},
    {"cursor", Cursor}, {"button", Button},     {"highlight", Highlight}, {"beacon", Beacon}, {"dock", Dock},
};

}  // namespace

bool DrawSpriteSheet(std::string_view kind, const SpriteSheetLayout& layout, const std::vector<uint32_t>& colors,
                     uint32_t seed, SpriteSheet* sheet, std::string_view label)
{
    const auto known =
        std::find_if(std::begin(kKinds), std::end(kKinds), [kind](const SheetKind& k) { return kind == k.name; });
    const bool sizes = layout.frameWidth > 0 && layout.frameHeight > 0 && layout.frameWidth <= 512 &&
                       layout.frameHeight <= 512 && layout.across > 0 && layout.down > 0 && layout.across <= 64 &&
                       layout.down <= 64 && layout.turnFrames >= 0 && layout.turnFrames <= 4096;
    if (known == std::end(kKinds) || !sizes) return false;
    ArtRandom random{seed * 2654435761u + 1};
    const Shape shape{colors.size() > 0 ? colors[0] : 0xC0C0C0,
                      colors.size() > 1 ? colors[1] : 0x404040,
                      random.Unit(),
                      random.Unit(),
                      random.Unit(),
                      label};
    const int32_t frames = layout.across * layout.down;
    const int32_t width = layout.frameWidth * layout.across, height = layout.frameHeight * layout.down;
    sheet->layout = layout;
    sheet->pixels.assign(static_cast<size_t>(width) * height, 0);
    sheet->mask.assign(sheet->pixels.size(), 0xFFFF);
    for (int32_t h = 0; h < frames; ++h) {
        const int32_t turn = layout.turnFrames > 0 ? layout.turnFrames : 1;
        // Headings turn clockwise from straight up.
        const double heading = (h % turn) * 2.0 * std::numbers::pi / turn;
        const double cosine = std::cos(heading), sine = std::sin(heading);
        const double phase = frames > 1 ? static_cast<double>(h) / (frames - 1) : 0.0;
        const int32_t left = (h % layout.across) * layout.frameWidth, top = (h / layout.across) * layout.frameHeight;
        for (int32_t y = 0; y < layout.frameHeight; ++y) {
            for (int32_t x = 0; x < layout.frameWidth; ++x) {
                Place p{};
                p.x = (2.0 * x + 1.0) / layout.frameWidth - 1.0;
                p.y = (2.0 * y + 1.0) / layout.frameHeight - 1.0;
                p.u = p.x * cosine + p.y * sine;
                p.v = -p.x * sine + p.y * cosine;
                p.phase = phase;
                p.set = h / turn;
                p.frame = h;
                p.px = x;
                p.py = y;
                p.width = layout.frameWidth;
                p.height = layout.frameHeight;
                const std::optional<uint16_t> pixel = known->paint(p, shape);
                if (!pixel) continue;
                const size_t at = static_cast<size_t>(top + y) * width + left + x;
                sheet->pixels[at] = *pixel;
                sheet->mask[at] = 0;
            }
        }
    }
    return true;
}
