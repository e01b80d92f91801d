// The start-up pictures: the title (a ringed planet over the game's name) and
// the splash screen (a nebula over a dark planet's lit rim, the name above,
// the lower middle left dark for the loading bar). Their geometry follows the
// picture's size; the name is set in block letters of our own, 5 x 7 cells,
// a cell being width / 64 pixels on the title and width / 80 on the splash.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/rezbuild/ArtCanvas.h"
#include "platform/Forbidden.h"

namespace rezart {

namespace {

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 7;
// Each letter here needs an entry in kGlyphs; one without would leave a blank space in the name.
constexpr const char* kName = "HALCYRA";

// Rows run from the top down, and an 'X' marks a filled cell.
struct Glyph {
    char letter;
    const char* rows[kGlyphHeight];
};

constexpr Glyph kGlyphs[] = {
    {'H', {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'C', {".XXXX", "X....", "X....", "X....", "X....", "X....", ".XXXX"}},
    {'Y', {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'B', {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'F', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}},
    {'Q', {".XXX.", "X...X", "X...X", "X...X", "X.X.X", "X..X.", ".XX.X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'U', {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'W', {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"}},
};

// Matches the exact character, so lower case finds nothing. Null means no entry, and both callers
// test for it before reading rows.
const Glyph* FindGlyph(char letter)
{
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;
}

void FillBlock(Canvas* c, int32_t left, int32_t top, int32_t side, uint16_t pixel)
{
    for (int32_t y = top; y < top + side; ++y) {
        for (int32_t x = left; x < left + side; ++x) c->Plot(x, y, pixel);
    }
}

// Draws kName from its top left corner, turning each 'X' of a glyph into a square of cell by cell
// pixels.
void Letters(Canvas* c, int32_t left, int32_t top, int32_t cell, uint16_t pixel)
{
    int32_t x = left;
    for (const char* letter = kName; *letter != 0; ++letter) {
        if (const Glyph* glyph = FindGlyph(*letter)) {
            for (int32_t row = 0; row < kGlyphHeight; ++row) {
                for (int32_t column = 0; column < kGlyphWidth; ++column) {
                    if (glyph->rows[row][column] == 'X') {
                        FillBlock(c, x + column * cell, top + row * cell, cell, pixel);
                    }
                }
            }
        }
        // Moves on even when no glyph was found, so later letters keep their places. With a cell
        // of 10 the step is 60 pixels, five columns and one blank.
        x += (kGlyphWidth + 1) * cell;
    }
}

// The name centred across the picture, its top at top, with a drop shadow a
// third of a cell down and right; the letters are one flat colour.
void Name(Canvas* c, int32_t top, int32_t cell, uint32_t colour)
{
    // A title narrower than 64 pixels gives a cell of 0, which would draw nothing.
    cell = std::max(cell, 1);
    const int32_t letters = static_cast<int32_t>(std::char_traits<char>::length(kName));
    // The blank after the last letter is left out, or the name would sit left of centre. Seven
    // letters take 7 * 6 - 1 = 41 cells; at 640 pixels wide and a cell of 10 that is 410 pixels,
    // starting at 115.
    const int32_t width = (letters * (kGlyphWidth + 1) - 1) * cell;
    const int32_t left = (c->image.width - width) / 2;
    const int32_t shadow = std::max(cell / 3, 1);
    // The shadow goes first so that the letters cover it where they overlap.
    Letters(c, left + shadow, top + shadow, cell, Shade(0x000000, 1.0));
    Letters(c, left, top, cell, Shade(colour, 1.0));
}

// Light on a sphere from the upper left: 0 on the night side, up to 1.
double SphereLight(double u, double v)
{
    // The height of the sphere's surface towards the viewer at (u, v), in radii. The clamp keeps
    // the root real for points on or past the edge.
    const double w = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
    const double lit = -0.55 * u - 0.45 * v + 0.70 * w;
    return std::max(lit, 0.0);
}

}  // namespace

// Counts cells, not pixels: two letters make 11. Empty text is handled apart because the formula
// would give -1.
int32_t BlockTextWidth(std::string_view text)
{
    return text.empty() ? 0 : static_cast<int32_t>(text.size()) * (kGlyphWidth + 1) - 1;
}

// Answers for one cell of a line of text, so a caller can paint pixel by pixel. Column 7 of two
// letters falls in letter 7 / 6 = 1, at its column 7 % 6 = 1.
bool BlockTextCell(std::string_view text, int32_t column, int32_t row)
{
    // These limits also keep the index into text in range. Negative columns must go first, since
    // -1 / 6 is 0 and would pass as the first letter.
    if (column < 0 || row < 0 || row >= kGlyphHeight || column >= BlockTextWidth(text)) return false;
    const int32_t within = column % (kGlyphWidth + 1);
    if (within == kGlyphWidth) return false;
    const Glyph* glyph = FindGlyph(text[static_cast<size_t>(column / (kGlyphWidth + 1))]);
    return glyph != nullptr && glyph->rows[row][within] == 'X';
}

// Paints back to front, each layer overwriting the last: sky, stars, planet with ring, name. Stars
// is handed the generator before the band phase is drawn from it, so keep that order if a seed is
// to give the same picture.
void Title(Canvas* c, ArtRandom* random, uint32_t planet, uint32_t name)
{
    const int32_t w = c->image.width, h = c->image.height;
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t sky = Shade(Mix(0x020208, 0x141C38, static_cast<double>(y) / h), 1.0);
        for (int32_t x = 0; x < w; ++x) c->At(x, y) = sky;
    }
    Stars(c, random, h);
    // The radius follows the height alone, which keeps the planet round in a picture of any
    // proportions. At 480 rows it is 124.8 pixels.
    const double cx = w * 0.5, cy = h * 0.42, radius = h * 0.26;
    const double tilt = -0.35, squash = 0.28;
    const double bandPhase = random->Unit() * 6.28;
    const uint32_t ringColour = Mix(planet, 0xFFFFFF, 0.45);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Measured from the pixel's centre in planet radii, so the planet's edge lies at 1.
            const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
            // The ring lies in the planet's equator, seen from just above.
            const double along = dx * std::cos(tilt) - dy * std::sin(tilt);
            const double across = dx * std::sin(tilt) + dy * std::cos(tilt);
            // Dividing by squash undoes the flattening, so the tilted ellipse can be tested as a
            // plain circle: an across of 0.28 counts as a full radius.
            const double ringDistance = std::sqrt(along * along + (across / squash) * (across / squash));
            // The remainder test cuts dark gaps into the ring, at 1.38 to 1.42, 1.61 to 1.65 and
            // 1.84 to 1.88 radii.
            const bool ring = ringDistance > 1.35 && ringDistance < 2.05 && std::fmod(ringDistance, 0.23) > 0.04;
            const bool onPlanet = dx * dx + dy * dy < 1.0;
            // Positive across is the lower half on the screen, the near side of the ring. The far
            // side is hidden wherever the planet covers it.
            const bool ringInFront = ring && across > 0.0;
            if (onPlanet && !ringInFront) {
                const double bands = 0.9 + 0.12 * std::sin(dy * 9.0 + bandPhase) + 0.05 * std::sin(dy * 23.0);
                // The 0.08 keeps the night side faintly visible where SphereLight returns 0.
                c->At(x, y) = Shade(planet, (0.08 + 1.05 * SphereLight(dx, dy)) * bands);
            } else if (ring) {
                c->At(x, y) = Shade(ringColour, 0.55 + 0.4 * (2.05 - ringDistance));
            }
        }
    }
    Name(c, static_cast<int32_t>(h * 0.78), w / 64, name);
}

// Lays down the nebula, then stars, then the planet over both, and the name last. The three phases
// are drawn before Stars gets the generator, so moving them could change a seed's picture.
void Splash(Canvas* c, ArtRandom* random, uint32_t nebula, uint32_t name)
{
    const int32_t w = c->image.width, h = c->image.height;
    const double p1 = random->Unit() * 6.28, p2 = random->Unit() * 6.28, p3 = random->Unit() * 6.28;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            const double cloud = std::sin(u * 5.0 + p1) * std::sin(v * 4.0 + p2) + 0.5 * std::sin((u + v) * 9.0 + p3);
            // Cloud runs between -1.5 and 1.5 at the most, so the sum could reach from -0.25 to
            // 0.8; the clamp stops it going negative or too bright behind the name.
            c->At(x, y) = Shade(nebula, std::clamp(0.2 + 0.3 * cloud + 0.15 * v, 0.03, 0.7));
        }
    }
    Stars(c, random, h);
    // A planet far larger than the picture, its night side below, its rim lit.
    const double cx = w * 0.5, cy = h * 1.55, radius = h * 0.85;
    const uint32_t rim = Mix(name, 0xFFFFFF, 0.3);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // In planet radii again. At 480 rows the centre is at 744 and the radius 408, so the
            // disc's top edge shows at row 336.
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (distance < 1.0) {
                // The lit band fades inwards over a fortieth of the radius: full at the edge, 0.6
                // at a distance of 0.99 and none below 0.975.
                const double glow = std::max(0.0, 1.0 - (1.0 - distance) * 40.0);
                c->At(x, y) = Shade(Mix(0x04060C, rim, glow), 1.0);
            } else if (distance < 1.03) {
                // Outside the disc a thin haze replaces the sky, from 0.6 at the edge down to 0 at
                // 1.03.
                c->At(x, y) = Shade(rim, (1.03 - distance) * 20.0);
            }
        }
    }
    // At 640 by 480 the cell is 8, so the letters fill rows 57 to 112, well above the planet.
    Name(c, static_cast<int32_t>(h * 0.12), w / 80, name);
}

}  // namespace rezart
