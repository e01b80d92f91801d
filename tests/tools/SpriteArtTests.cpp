// Drawn sprite sheets, colour icons and pixel patterns read back through the
// engine's own readers: what the builder drew is what the game gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/RunLengthFrames.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Gamma.h"
#include "toolbox/Pictures.h"
#include "tools/rezbuild/RezBuild.h"

#include "platform/Forbidden.h"

namespace {

// Runs the builder on one text, filed under the name src.txt, and hands back only its messages.
// The success flag is dropped on purpose of the comparison: the caller matches the messages in
// full, including the "src.txt:line" prefix.
std::vector<std::string> BuildErrors(const std::string& text)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    RezBuild_AddText(&writer, text, "src.txt", &errors);
    return errors;
}

TEST(SpriteArtText, RefusesWhatItCannotDraw)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const char* sheetNeeds =
        "src.txt:1: a sprite sheet needs a known Sprite kind, a Frame of 1..512, Tiles of 1..64 and a Turn of 0..4096";
    const char* iconNeeds = "src.txt:1: an icon needs a known Icon kind, a Size of 1..256 and a Variant of 0 or more";
    const Case cases[] = {
        {"rl\xC3\xAB"
         "D 1\n    Sprite = dragon\n    Frame = 8 8\n    Tiles = 1 1\n",
         sheetNeeds},
        {"rl\xC3\xAB"
         "D 1\n    Sprite = hull\n    Frame = 0 8\n    Tiles = 1 1\n",
         sheetNeeds},
        {"rl\xC3\xAB"
         "D 1\n    Sprite = hull\n    Frame = 8 8\n",
         sheetNeeds},
        {"rl\xC3\xAB"
         "D 1\n    Sprite = hull\n    Frame = 8 8\n    Tiles = 65 1\n",
         sheetNeeds},
        {"rl\xC3\xAB"
         "D 1\n    Sprite = hull\n    Frame = 8 8\n    Tiles = 1 1\n    Turn = -1\n",
         sheetNeeds},
        {"rl\xC3\xAB"
         "D 1\n    Sprite = hull\n    Variant = 1\n",
         "src.txt:3: expected Sprite = kind, Frame = width height, Tiles = across down, Turn = frames, "
         "Colors = 0xRRGGBB..., Label = \"text\" or Seed = n"},
        {"cicn 1\n    Icon = flag\n    Size = 8 8\n", iconNeeds},
        {"cicn 1\n    Icon = map\n    Size = 257 8\n", iconNeeds},
        {"cicn 1\n    Icon = map\n    Size = 8 8\n    Variant = -1\n", iconNeeds},
        {"cicn 1\n    Icon = map\n    Turn = 2\n",
         "src.txt:3: expected Icon = kind, Size = width height, Variant = n or Colors = 0xRRGGBB..."},
        {"ppat 1\n    Pattern = plaid\n    Size = 8 8\n",
         "src.txt:1: a pattern needs a known Pattern kind and a Size of 1..256"},
        {"ppat 1\n    Pattern = grid\n", "src.txt:1: a pattern needs a known Pattern kind and a Size of 1..256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the whole vector demands exactly one message, so a second complaint about the
        // same text fails as well.
        EXPECT_EQ(BuildErrors(c.text), std::vector<std::string>{c.error});
    }
}

class SpriteArtRoundTrip : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        SetGamma(100);  // the pixels come back as drawn
    }

    // The resource as the game reads it.
    RunLengthFrames Sheet(int16_t id)
    {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. On a missing resource the caller gets an empty result, which its own
        // checks on the frames then have to catch.
        Handle h = GetResource(kResTypeRleD, id);
        EXPECT_NE(h, nullptr);
        if (h == nullptr) return {};
        // *h is a raw pointer into the resource's block, so decoding has to finish before the
        // handle is released.
        RunLengthFrames frames = DrawRunLengthBlock(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
        ReleaseResource(h);
        return frames;
    }
};

// Every kind, at an odd frame size (rows padded to four bytes) and several
// frames: the engine draws back exactly the builder's pixels, and nothing where
// the builder drew nothing.
TEST_F(SpriteArtRoundTrip, EverySheetKindDecodesToTheDrawnPixels)
{
    // The position in this list fixes the resource id: hull is 200, glow 201, and so on up to
    // cursor at 212. The checking loop relies on the same order.
    const char* kinds[] = {"hull", "glow",   "shield",  "shot",   "explosion", "box",   "asteroid",
                           "star", "planet", "station", "beacon", "dock",      "cursor"};
    // Frame width and height, tiles across and down, then turn. These must agree with the Frame,
    // Tiles and Turn lines of the text below, or the two drawings cannot match. A row of 13 pixels
    // at 16 bits is 26 bytes, which pads to 28.
    const SpriteSheetLayout layout{13, 11, 3, 2, 6};
    ResourceWriter writer;
    std::vector<SpriteSheet> drawn;
    int16_t id = 200;
    for (const char* kind : kinds) {
        const std::string text = std::string(
                                     "rl\xC3\xAB"
                                     "D ") +
                                 std::to_string(id++) + "\n    Sprite = " + kind +
                                 "\n    Frame = 13 11\n    Tiles = 3 2\n    Turn = 6\n    Colors = 0xF08040 0x2040C0\n";
        std::vector<std::string> errors;
        ASSERT_TRUE(RezBuild_AddText(&writer, text, "s.txt", &errors)) << errors[0];
        SpriteSheet sheet;
        // The id was already advanced while the text was put together, so id - 1 is the id just
        // written. It serves as the seed here because the text has no Seed line; a kind that
        // depends on its seed matches only if the builder falls back to the resource id.
        ASSERT_TRUE(DrawSpriteSheet(kind, layout, {0xF08040, 0x2040C0}, static_cast<uint32_t>(id - 1), &sheet));
        drawn.push_back(std::move(sheet));
    }
    OpenResources(writer);
    for (size_t k = 0; k < drawn.size(); ++k) {
        SCOPED_TRACE(kinds[k]);
        const RunLengthFrames frames = Sheet(static_cast<int16_t>(200 + k));
        ASSERT_TRUE(frames.wellFormed);
        EXPECT_EQ(frames.width, 13);
        EXPECT_EQ(frames.height, 11);
        EXPECT_EQ(frames.depth, 16);
        ASSERT_EQ(frames.frames.size(), 6u);
        int32_t opaque = 0;
        for (int32_t f = 0; f < 6; ++f) {
            for (int32_t y = 0; y < 11; ++y) {
                for (int32_t x = 0; x < 13; ++x) {
                    // The drawn sheet is one picture 3 tiles across, so a row is 3 x 13 = 39
                    // pixels. For frame 4 at x 2, y 5: row 1 x 11 + 5 = 16, column 1 x 13 + 2 =
                    // 15, index 16 x 39 + 15 = 639.
                    const size_t at = static_cast<size_t>((f / 3) * 11 + y) * 39 + (f % 3) * 13 + x;
                    // A nonzero mask value means the pixel is not drawn, whatever colour lies
                    // beneath it, so there the decoded frame must hold kUndrawn.
                    const int32_t expected = drawn[k].mask[at] != 0 ? kUndrawn : drawn[k].pixels[at];
                    ASSERT_EQ(frames.At(f, x, y), expected) << "frame " << f << " at " << x << "," << y;
                    opaque += expected != kUndrawn;
                }
            }
        }
        // Without this a sheet that came out wholly transparent on both sides would pass.
        EXPECT_GT(opaque, 0) << "something is drawn";
    }
}

// Where the opaque pixels of a frame lie, in pixels from the frame's centre.
struct Extent {
    // Size of the smallest box around the opaque pixels, not of the frame itself.
    int32_t width, height;
    // Average position of the opaque pixels; positive y points down, as rows do.
    double meanX, meanY;
};

Extent Measure(const RunLengthFrames& frames, int32_t frame)
{
    // The edges start inside out, so the first opaque pixel replaces all four. A frame with
    // nothing drawn keeps them and yields a negative size: a width of 32 gives -1 - 32 + 1 = -32.
    // Its means are set to 0 instead of dividing by zero.
    int32_t left = frames.width, right = -1, top = frames.height, bottom = -1, count = 0;
    double sumX = 0, sumY = 0;
    for (int32_t y = 0; y < frames.height; ++y) {
        for (int32_t x = 0; x < frames.width; ++x) {
            if (frames.At(frame, x, y) == kUndrawn) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            // The half pixel measures from pixel centres. In a frame 32 wide, columns 15 and 16
            // count as -0.5 and 0.5, so a symmetrical shape averages to exactly 0.
            sumX += x + 0.5 - frames.width / 2.0, sumY += y + 0.5 - frames.height / 2.0, ++count;
        }
    }
    return {right - left + 1, bottom - top + 1, count ? sumX / count : 0.0, count ? sumY / count : 0.0};
}

// Frame h faces h x 10 degrees clockwise from up: the hull lies along y at
// frame 0 and along x at frame 9, and its engine glow stays behind it.
TEST_F(SpriteArtRoundTrip, HeadingsTurnClockwiseWithTheGlowBehindTheHull)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    // The hull has 6 x 12 = 72 tiles at 36 frames a turn, which makes two full sets of headings;
    // the glow has 6 x 6 = 36, a single set.
    const char* text =
        "rl\xC3\xAB"
        "D 300\n    Sprite = hull\n    Frame = 32 32\n    Tiles = 6 12\n    Turn = 36\n"
        "rl\xC3\xAB"
        "D 301\n    Sprite = glow\n    Frame = 32 32\n    Tiles = 6 6\n    Turn = 36\n";
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "s.txt", &errors)) << errors[0];
    OpenResources(writer);
    const RunLengthFrames hull = Sheet(300), glow = Sheet(301);
    ASSERT_EQ(hull.frames.size(), 72u);
    ASSERT_EQ(glow.frames.size(), 36u);
    struct Case {
        int32_t frame;
        bool alongY;
        double glowX, glowY;  // the direction the glow lies in
    };
    // Quarter turns, 9 frames or 90 degrees apart. At frame 9 the hull faces right, so its glow
    // lies to the left at (-1, 0); at frame 0 it faces up, so the glow lies below at (0, 1).
    const Case cases[] = {{0, true, 0, 1}, {9, false, -1, 0}, {18, true, 0, -1}, {27, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const Extent body = Measure(hull, c.frame);
        if (c.alongY)
            EXPECT_GT(body.height, body.width + 4);
        else
            EXPECT_GT(body.width, body.height + 4);
        const Extent flame = Measure(glow, c.frame);
        // The dot product is how far the glow's average position lies along the expected
        // direction. It must pass 10 of the 16 pixels from centre to edge; a glow on the wrong
        // side gives a negative value.
        EXPECT_GT(flame.meanX * c.glowX + flame.meanY * c.glowY, 10.0);
    }
    // The second set turns the same way and shows its running lights.
    EXPECT_NE(hull.frames[36], hull.frames[0]);
    // Frame 36 is heading 0 of the second set. Its colours may differ from frame 0, but the same
    // pixels must be drawn in both, so the outline is unchanged.
    for (size_t i = 0; i < hull.frames[0].size(); ++i)
        ASSERT_EQ(hull.frames[36][i] == kUndrawn, hull.frames[0][i] == kUndrawn) << i;
}

// Counts the drawn pixels of one frame, which lets the test below compare how much of a shape
// shows without knowing its outline.
int32_t OpaqueCount(const RunLengthFrames& frames, int32_t frame)
{
    int32_t count = 0;
    for (int32_t y = 0; y < frames.height; ++y) {
        for (int32_t x = 0; x < frames.width; ++x) count += frames.At(frame, x, y) != kUndrawn;
    }
    return count;
}

// The stellar sheets that move: a beacon's lamp (its centre) is dark only in
// frame 0; a dock of 8 frames opens its doors through frames 0 to 4 (fewer
// pixels each frame) and stands fully open from frame 5, where only its guide
// light moves.
TEST_F(SpriteArtRoundTrip, BeaconBlinksAndDockOpens)
{
    ResourceWriter writer;
    std::vector<std::string> errors;
    const char* text =
        "rl\xC3\xAB"
        "D 400\n    Sprite = beacon\n    Frame = 40 40\n    Tiles = 4 2\n    Turn = 8\n    Colors = 0x808080 0xFF0000\n"
        "rl\xC3\xAB"
        "D 401\n    Sprite = dock\n    Frame = 64 64\n    Tiles = 4 2\n";
    ASSERT_TRUE(RezBuild_AddText(&writer, text, "s.txt", &errors)) << errors[0];
    OpenResources(writer);
    const RunLengthFrames beacon = Sheet(400), dock = Sheet(401);
    ASSERT_EQ(beacon.frames.size(), 8u);
    ASSERT_EQ(dock.frames.size(), 8u);
    // The lamp in frame 0 is the reference colour for the later frames. It must be a drawn pixel,
    // so that dark means an unlit colour and not a hole.
    const int32_t dark = beacon.At(0, 20, 20);
    ASSERT_NE(dark, kUndrawn);
    for (int32_t f = 1; f < 8; ++f) {
        EXPECT_NE(beacon.At(f, 20, 20), dark) << f;
        EXPECT_GT(OpaqueCount(beacon, f), OpaqueCount(beacon, 0)) << "the beam shows in frame " << f;
    }
    // The comparison is strict at each step, and its last one is frame 5 against frame 4.
    for (int32_t f = 1; f <= 5; ++f) EXPECT_LT(OpaqueCount(dock, f), OpaqueCount(dock, f - 1)) << f;
    for (int32_t f = 6; f < 8; ++f) {
        // An equal count with different contents shows that something moves while the opening
        // keeps its size.
        EXPECT_EQ(OpaqueCount(dock, f), OpaqueCount(dock, 5)) << f;
        EXPECT_NE(dock.frames[f], dock.frames[5]) << f;
    }
    // Closed, the ring is whole at its top.
    EXPECT_NE(dock.At(0, 32, 3), kUndrawn);
    // The same point near the top, 3 rows down in the middle column, is open once the doors are.
    EXPECT_EQ(dock.At(5, 32, 3), kUndrawn);
}

TEST(SpriteArtSheets, TheSameSeedDrawsTheSameSheet)
{
    MM_SetBudget(64u << 20);
    MM_Start();
    const SpriteSheetLayout layout{24, 24, 6, 6, 36};
    SpriteSheet a, b, c;
    ASSERT_TRUE(DrawSpriteSheet("asteroid", layout, {0x807060}, 7, &a));
    ASSERT_TRUE(DrawSpriteSheet("asteroid", layout, {0x807060}, 7, &b));
    ASSERT_TRUE(DrawSpriteSheet("asteroid", layout, {0x807060}, 8, &c));
    // Equality is checked on the encoded bytes, so the encoder has to be repeatable too, not just
    // the drawing. The other seed is compared by pixels alone.
    EXPECT_EQ(EncodeSpriteSheet(a), EncodeSpriteSheet(b));
    EXPECT_NE(a.pixels, c.pixels);
}

// Palette colour of an index of a decoded image, as 0xRRGGBB.
uint32_t ColorOf(const DecodedImage& image, int32_t x, int32_t y)
{
    // One byte per pixel. Rows are stepped by rowBytes, which need not equal the width.
    const uint8_t index = image.pixels[y * image.rowBytes + x];
    const uint8_t* rgb = image.colorTable + 3 * index;
    // The table holds three bytes per entry, red first, so index 2 starts at byte 6. Bytes 60 FF
    // 60 give 0x60FF60.
    return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// Whether the pixel of frame f (frames in one column) is drawn.
bool Opaque(const SpriteSheet& sheet, int32_t f, int32_t x, int32_t y)
{
    const SpriteSheetLayout& l = sheet.layout;
    // No column offset is added for the frame, so this holds only for sheets one tile across. In a
    // 140 x 48 sheet, frame 1 at x 70, y 2 is row 50, index 50 x 140 + 70 = 7070.
    return sheet.mask[static_cast<size_t>(f * l.frameHeight + y) * l.frameWidth + x] == 0;
}

TEST(SpriteArtSheets, ButtonsCarryTheirLabelAndPressIn)
{
    const SpriteSheetLayout layout{140, 48, 1, 2, 0};
    SpriteSheet labelled, blank;
    ASSERT_TRUE(DrawSpriteSheet("button", layout, {0x3A5A80, 0xE0F4FF}, 1, &labelled, "QUIT"));
    ASSERT_TRUE(DrawSpriteSheet("button", layout, {0x3A5A80, 0xE0F4FF}, 1, &blank, ""));
    EXPECT_NE(labelled.pixels, blank.pixels) << "the label is drawn";
    EXPECT_EQ(labelled.mask, blank.mask) << "on the key's face, which covers the frame";
    EXPECT_FALSE(Opaque(labelled, 0, 0, 0)) << "corners are clipped";
    EXPECT_TRUE(Opaque(labelled, 0, 70, 2));
    // With both frames in one column, the first 140 x 48 = 6720 pixels are exactly frame 0 and the
    // rest are frame 1.
    const std::vector<uint16_t> raised(labelled.pixels.begin(), labelled.pixels.begin() + 140 * 48);
    const std::vector<uint16_t> pressed(labelled.pixels.begin() + 140 * 48, labelled.pixels.end());
    EXPECT_NE(raised, pressed) << "the second frame is pressed in";
}

TEST(SpriteArtSheets, HighlightFrameNGlowsAroundTheButtonOfCellN)
{
    // Cells of 170 x 65; button n is 140 x 48, 15 in from its cell's left and
    // 8 down from its top.
    const SpriteSheetLayout layout{510, 130, 1, 7, 0};
    SpriteSheet sheet;
    ASSERT_TRUE(DrawSpriteSheet("highlight", layout, {0x60D0FF, 0x000000}, 1, &sheet));
    // Seven frames against six buttons: frame 6 equals no n, so it must show no glow beside any of
    // them.
    for (int32_t f = 0; f < 7; ++f) {
        for (int32_t n = 0; n < 6; ++n) {
            // Cells run three to a row. Button 4 sits in column 1 of row 1, so left is 170 + 15 =
            // 185 and top is 65 + 8 = 73.
            const int32_t left = (n % 3) * 170 + 15, top = (n / 3) * 65 + 8;
            EXPECT_EQ(Opaque(sheet, f, left - 3, top + 20), f == n) << "frame " << f << ", beside button " << n;
            // 12 pixels out is still inside the button's own cell, since its margin is 15. For
            // button 1 that is x 173, 18 past the right edge of button 0 at 155, so a glow
            // spreading from either side would be caught.
            EXPECT_FALSE(Opaque(sheet, f, left - 12, top + 20)) << "frame " << f << ", beyond the glow";
        }
    }
}

TEST(SpriteArtIcons, ColourIconsDecodeWithTheirShapeOpaqueAndTheRestTransparent)
{
    MM_SetBudget(64u << 20);
    MM_Start();
    struct Point {
        int32_t x, y;
    };
    struct Case {
        const char* kind;
        int32_t variant;
        Point opaque, transparent;
    };
    // Each case names one point that must be drawn and one that must not. In a 12 x 12 icon the
    // last row and column are 11, so bracket variants 0 to 3 go clockwise through the corners from
    // the top left. Variant 6 is probed one pixel in from the corner of variant 2.
    const Case cases[] = {
        {"bracket", 0, {0, 0}, {11, 11}},  {"bracket", 1, {11, 0}, {0, 11}}, {"bracket", 2, {11, 11}, {0, 0}},
        {"bracket", 3, {0, 11}, {11, 0}},  {"bracket", 6, {10, 10}, {0, 0}}, {"smoke", 0, {6, 6}, {0, 0}},
        {"indicator", 0, {6, 10}, {0, 0}}, {"map", 0, {0, 6}, {6, 6}},       {"map", 1, {6, 6}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.variant));
        const std::vector<uint8_t> data = DrawColorIcon(c.kind, 12, 12, c.variant, {0x60FF60, 0x102010});
        DecodedImage image{};
        ASSERT_EQ(DecodeCIcon(&image, data.data(), data.size()), 0);
        EXPECT_EQ(image.width, 12);
        EXPECT_EQ(image.height, 12);
        EXPECT_EQ(image.depth, kDepthIndexed);
        // Drawn and clear points are told apart by palette index: index 0 is expected where the
        // icon is transparent, any other where its shape lies.
        EXPECT_NE(image.pixels[c.opaque.y * image.rowBytes + c.opaque.x], 0);
        EXPECT_EQ(image.pixels[c.transparent.y * image.rowBytes + c.transparent.x], 0);
        ClearDecodedImage(&image);
    }
    // The strongest level is the first colour itself.
    const std::vector<uint8_t> bracket = DrawColorIcon("bracket", 12, 12, 0, {0x60FF60, 0x102010});
    DecodedImage image{};
    ASSERT_EQ(DecodeCIcon(&image, bracket.data(), bracket.size()), 0);
    // The corner is looked up through the palette, so this checks the colour table as well as the
    // index.
    EXPECT_EQ(ColorOf(image, 0, 0), 0x60FF60u);
    ClearDecodedImage(&image);
}

TEST(SpriteArtPatterns, PixelPatternsDecodeToTheirColours)
{
    MM_SetBudget(64u << 20);
    MM_Start();
    for (const char* kind : {"solid", "grid", "dots", "stripes", "noise"}) {
        SCOPED_TRACE(kind);
        const std::vector<uint8_t> data = DrawPixelPattern(kind, 8, 8, {0x40C040, 0x002000}, 3);
        DecodedImage image{};
        ASSERT_EQ(DecodePixPat(&image, data.data(), data.size()), 0);
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 8);
        EXPECT_EQ(image.depth, kDepthIndexed);
        bool flat = true;
        // Every pixel is compared with the top left one, so flat stays true only if all 64 share a
        // colour. Solid must be flat, and each other kind must show at least two colours.
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) flat = flat && ColorOf(image, x, y) == ColorOf(image, 0, 0);
        EXPECT_EQ(flat, std::string(kind) == "solid");
        // The regular kinds must start with the first colour at the top left; noise is held to no
        // particular colour there.
        if (std::string(kind) != "noise") EXPECT_EQ(ColorOf(image, 0, 0), 0x40C040u);
        ClearDecodedImage(&image);
    }
}

}  // namespace
