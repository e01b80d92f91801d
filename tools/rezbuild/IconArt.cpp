// Colour icons and pixel patterns drawn by the builder. Both are 8-bit
// indexed: index 0 is left out of the colour table (an icon's transparent
// pixels), and indexes 1 to 15 run from the second colour to the first.
#include <algorithm>
#include <cmath>

#include "tools/rezbuild/ArtCanvas.h"
#include "tools/rezbuild/RezBuild.h"
#include "tools/shared/PictWriter.h"
#include "platform/Forbidden.h"

namespace {

using rezart::ArtRandom;
using rezart::Mix;

constexpr int32_t kLevels = 15;

PictImage IndexedImage(int32_t width, int32_t height, const std::vector<uint32_t>& colors)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = 8;
    image.indexes.assign(static_cast<size_t>(width) * height, 0);
    const uint32_t first = colors.size() > 0 ? colors[0] : 0xFFFFFF;
    const uint32_t second = colors.size() > 1 ? colors[1] : 0x000000;
    for (int32_t level = 1; level <= kLevels; ++level) {
        const uint32_t rgb = Mix(second, first, static_cast<double>(level) / kLevels);
        const auto channel = [rgb](int shift) { return static_cast<uint16_t>(((rgb >> shift) & 0xFF) * 257); };
        image.colors.push_back({channel(16), channel(8), channel(0), level});
    }
    return image;
}

// The level (0: nothing, else 1 to 15) at x, y from -1 to 1 across the icon.
using IconPainter = int32_t (*)(double x, double y, int32_t variant);

int32_t Level(double brightness)
{
    return std::clamp(static_cast<int32_t>(std::lround(brightness * kLevels)), 1, kLevels);
}

// A corner of a target bracket: variant 0 to 3 turns it from the top left
// clockwise; the next four are drawn thicker.
int32_t Bracket(double x, double y, int32_t variant)
{
    const int32_t corner = variant % 4;
    if (corner == 1 || corner == 2) x = -x;
    if (corner >= 2) y = -y;
    const double thickness = variant >= 4 ? 0.4 : 0.25;
    const bool arm = (x < -1 + thickness && y < 0.4) || (y < -1 + thickness && x < 0.4);
    return arm ? kLevels : 0;
}

// A puff of smoke, larger and fainter with each variant.
int32_t Smoke(double x, double y, int32_t variant)
{
    const double radius = 0.35 + 0.08 * (variant % 8), r = std::hypot(x, y);
    if (r > radius) return 0;
    return Level((1.0 - r / radius) * (1.0 - 0.08 * (variant % 8)) + 0.1);
}

// An arrow head pointing up.
int32_t Indicator(double x, double y, int32_t)
{
    if (y < -0.9 || y > 0.9 || std::abs(x) > (y + 0.9) / 1.8 * 0.9) return 0;
    return Level(1.0 - 0.4 * std::abs(x));
}

// A ring (variant 0) or a filled dot.
int32_t MapIcon(double x, double y, int32_t variant)
{
    const double r = std::hypot(x, y);
    if (r > 0.95 || (variant == 0 && r < 0.6)) return 0;
    return Level(1.0 - 0.5 * r);
}

struct IconKind {
    const char* name;
    IconPainter paint;
};

constexpr IconKind kIcons[] = {{"bracket", Bracket}, {"smoke", Smoke}, {"indicator", Indicator}, {"map", MapIcon}};

// The level of a pattern's pixel x, y.
using PatternPainter = int32_t (*)(int32_t x, int32_t y, int32_t width, int32_t height, ArtRandom* random);

int32_t Solid(int32_t, int32_t, int32_t, int32_t, ArtRandom*) { return kLevels; }
int32_t Grid(int32_t x, int32_t y, int32_t, int32_t, ArtRandom*) { return x == 0 || y == 0 ? kLevels : 4; }
int32_t Dots(int32_t x, int32_t y, int32_t, int32_t, ArtRandom*) { return x % 4 == 0 && y % 4 == 0 ? kLevels : 3; }
int32_t Stripes(int32_t x, int32_t y, int32_t width, int32_t, ArtRandom*)
{
    return (x + y) % std::max(width / 2, 2) == 0 ? kLevels : 5;
}
int32_t Noise(int32_t, int32_t, int32_t, int32_t, ArtRandom* random)
{
    return 1 + static_cast<int32_t>(random->Next() % kLevels);
}

struct PatternKind {
    const char* name;
    PatternPainter paint;
};

constexpr PatternKind kPatterns[] = {
    {"solid", Solid}, {"grid", Grid}, {"dots", Dots}, {"stripes", Stripes}, {"noise", Noise}};

template <typename Kind, size_t N>
const Kind* FindKind(const Kind (&kinds)[N], std::string_view name)
{
    for (const Kind& k : kinds) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

bool IconSize(int32_t width, int32_t height) { return width > 0 && height > 0 && width <= 256 && height <= 256; }

}  // namespace

std::vector<uint8_t> DrawColorIcon(std::string_view kind, int32_t width, int32_t height, int32_t variant,
                                   const std::vector<uint32_t>& colors)
{
    const IconKind* icon = FindKind(kIcons, kind);
    if (icon == nullptr || !IconSize(width, height) || variant < 0) return {};
    PictImage image = IndexedImage(width, height, colors);
    std::vector<uint8_t> mask(image.indexes.size(), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t level = icon->paint((2.0 * x + 1.0) / width - 1.0, (2.0 * y + 1.0) / height - 1.0, variant);
            const size_t at = static_cast<size_t>(y) * width + x;
            image.indexes[at] = static_cast<uint8_t>(level);
            mask[at] = level != 0;
        }
    }
    return EncodeCIcon(image, mask);
}

std::vector<uint8_t> DrawPixelPattern(std::string_view kind, int32_t width, int32_t height,
                                      const std::vector<uint32_t>& colors, uint32_t seed)
{
    const PatternKind* pattern = FindKind(kPatterns, kind);
    if (pattern == nullptr || !IconSize(width, height)) return {};
    PictImage image = IndexedImage(width, height, colors);
    ArtRandom random{seed * 2654435761u + 1};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.indexes[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(pattern->paint(x, y, width, height, &random));
        }
    }
    return EncodePixPat(image);
}
