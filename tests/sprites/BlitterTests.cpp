/*
 * Draws small hand-made or random frames through the blitters and compares the whole destination
 * port with expected pixels, so that stray writes show as well. The tinted blitter takes its
 * levels from the global CurrentSprite, and the global WideRunsAllowed chooses between wide and
 * portable copies; tests that change them set them back to null and true. The 8-bit tints also
 * need the blend tables, which have to be loaded from an opened resource before drawing.
 */
#include "sprites/Blitters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sprites/EngineErrors.h"
#include "sprites/RunTable.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/sprites/SpriteFixture.h"
#include "toolbox/ResType.h"

namespace {

using BlitterTest = ResourceTest;

struct Tint {
    int16_t blend, red, green, blue, amount;
    uint32_t color;
};

// One row of n equal source pixels drawn tinted over n equal destination
// pixels, so that the pixel sits in the low and the high half of a word and
// alone as a trailing pixel.
Pixels DrawTintedRow(const Tint& tint, uint16_t source, uint16_t destination, int16_t n = 3)
{
    Sprite* sprite = MakeCompiledSprite({MakeMaskedFrame(n, 1, 16, Pixels(static_cast<size_t>(n), source), {})});
    sprite->blendLevel = tint.blend;
    sprite->redLevel = tint.red;
    sprite->greenLevel = tint.green;
    sprite->blueLevel = tint.blue;
    sprite->tintAmount = tint.amount;
    sprite->tintColor = tint.color;
    LockSpriteFrames(sprite);
    SpriteFrame* canvas = MakeCanvas(0, 0, n, 1, 16, destination);
    // The tint is not passed to the blitter but read from CurrentSprite. The pointer is cleared
    // before the sprite is disposed, so that no later draw follows it to a sprite that is gone.
    CurrentSprite = sprite;
    DrawSpriteAt(sprite, canvas, BlitRLESpriteTinted, 0, 0);
    CurrentSprite = nullptr;
    const Pixels out = PortPixels(canvas);
    UnlockSpriteFrames(sprite);
    DisposeSprite(&sprite);
    DisposeSpriteFrame(&canvas);
    return out;
}

TEST_F(BlitterTest, TintedDrawingFollowsTheBlendFormulasInBothHalvesOfAWord)
{
    struct Case {
        const char* name;
        Tint tint;
        uint16_t source, destination, expected;
    };
    // Blend 24 weighs the source 8/32 and the destination 24/32: (31 x 8) >> 5 = 7 and (31 x 24)
    // >> 5 = 23, and 7 | 23 = 23 in each channel gives 0x5EF7. Blend 48 makes a full destination
    // channel (31 x 48) >> 5 = 46, of which five bits leave 14; the source's share fills that to
    // 15. In the last case the tint takes 31 down to 30, and the weights 32, 0 and 16 then give
    // 30, 0 and 15.
    const std::vector<Case> cases = {
        {"plain copy", {0, 32, 32, 32, 0, 0}, 0x1234, 0x7FFF, 0x1234},
        {"half over black", {16, 0, 0, 0, 0, 0}, 0x7FFF, 0x0000, 0x3DEF},
        {"half over white: the halves are ORed, not added", {16, 0, 0, 0, 0, 0}, 0x7FFF, 0x7FFF, 0x3DEF},
        {"a quarter over three quarters", {24, 0, 0, 0, 0, 0}, 0x7FFF, 0x7FFF, 0x5EF7},
        {"additive: source OR destination", {32, 32, 32, 32, 0, 0}, 0x001F, 0x7C00, 0x7C1F},
        {"above 63: not drawn", {70, 32, 32, 32, 0, 0}, 0x7FFF, 0x1111, 0x1111},
        {"red level 40: weight 32 and a red OR term", {0, 40, 0, 0, 0, 0}, 0x0000, 0x7FFF, 0x1800},
        {"level 32 at blend 0: weights 64, channels full", {0, 40, 32, 32, 0, 0}, 0x0000, 0x0000, 0x1BFF},
        {"pulled halfway to red", {0, 0, 0, 0, 16, 0x7C00}, 0x03E0, 0x7FFF, 0x3DE0},
        {"blend 48 weighs the destination by 48/32", {48, 32, 32, 32, 0, 0}, 0x7FFF, 0x4210, 0x7FFF},
        {"blend 48: the destination's share is cut to its channel", {48, 32, 32, 32, 0, 0}, 0x7FFF, 0x7FFF, 0x3DEF},
        {"single channel weights, source kept at 31/32", {32, 32, 0, 16, 1, 0}, 0x7FFF, 0x0000, 0x780F},
    };
    // 3 pixels: a word and a trailing pixel; 11: a block of eight, then the
    // same; 40: more than one wide block.
    for (const bool wide : {true, false}) {
        WideRunsAllowed = wide;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wide ? "" : ", portable copies"));
            for (const int16_t n : {3, 11, 40}) {
                EXPECT_EQ(DrawTintedRow(c.tint, c.source, c.destination, n),
                          Pixels(static_cast<size_t>(n), c.expected));
            }
        }
    }
    WideRunsAllowed = true;
}

TEST_F(BlitterTest, TintedDrawingWithoutACurrentSpriteIsPlain)
{
    // Mask value 1 leaves out the second pixel, so the canvas value stays there. The blend level
    // of 16 has no effect while CurrentSprite is null: 0x0101 arrives unhalved.
    Sprite* sprite = MakeCompiledSprite({MakeMaskedFrame(2, 1, 16, {0x0101, 0x0202}, {0, 1})});
    sprite->blendLevel = 16;
    LockSpriteFrames(sprite);
    SpriteFrame* canvas = MakeCanvas(0, 0, 2, 1, 16, 0x7000);
    DrawSpriteAt(sprite, canvas, BlitRLESpriteTinted, 0, 0);
    EXPECT_EQ(PortPixels(canvas), Pixels({0x0101, 0x7000}));
    UnlockSpriteFrames(sprite);
    DisposeSprite(&sprite);
    DisposeSpriteFrame(&canvas);
}

// Random 16-bit streams of copy, skip and fill runs, a row per frame row.
std::vector<uint8_t> RandomStream(std::mt19937& rng, int32_t width, int32_t height)
{
    std::vector<uint32_t> words;
    const auto pick = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    const int32_t rows = pick(0, height);
    for (int32_t row = 0; row < rows; ++row) {
        // The row token holds the number of bytes that follow it, known only once the runs are
        // written, so a zero keeps its place. A row of one 3-pixel copy run has a token and two
        // words, 12 bytes.
        const size_t rowToken = words.size();
        words.push_back(0);
        int32_t x = 0;
        // Before each run there is a one in six chance that the row stops early; the pixels after
        // that have no run and must keep what the canvas held.
        while (x < width && pick(0, 5) != 0) {
            const int32_t n = pick(1, width - x);
            const int32_t kind = pick(0, 2);
            if (kind == 0) {
                words.push_back(MakeRLEToken(kRLESkip, static_cast<uint32_t>(n * 2)));
            } else if (kind == 1) {
                words.push_back(MakeRLEToken(kRLECopy, static_cast<uint32_t>(n * 2)));
                // Copied pixels fill whole words, so an odd run carries one extra pixel: 3 pixels
                // take two words. The extra one is random too, which helps to show a blitter that
                // draws it.
                std::vector<uint16_t> pixels(static_cast<size_t>(n + 1));
                for (auto& p : pixels) p = static_cast<uint16_t>(pick(0, 0x7FFF));
                for (int32_t i = 0; i < (n + 1) / 2; ++i) {
                    uint32_t w;
                    std::memcpy(&w, pixels.data() + 2 * i, 4);
                    words.push_back(w);
                }
            } else {
                words.push_back(MakeRLEToken(kRLEFill, static_cast<uint32_t>(n * 2)));
                words.push_back(static_cast<uint32_t>(pick(0, 0x7FFF)) * 0x00010001u);
            }
            x += n;
        }
        words[rowToken] = MakeRLEToken(kRLERow, static_cast<uint32_t>((words.size() - rowToken - 1) * 4));
    }
    words.push_back(MakeRLEToken(kRLEEnd, 0));
    std::vector<uint8_t> stream(words.size() * 4);
    std::memcpy(stream.data(), words.data(), stream.size());
    return stream;
}

// A locked run-length frame over a stream held by the caller.
SpriteFrame* StreamFrame(int16_t width, int16_t height, std::vector<uint8_t>& stream)
{
    // The frame gets a bare pointer into the vector, so the vector must outlive the last draw and
    // must not be resized before it.
    SpriteFrame* frame = nullptr;
    const Rect rect{0, 0, height, width};
    EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 16, false), kSpriteNoError);
    LockFrame(frame);
    frame->rleStream = stream.data();
    return frame;
}

// Drawing a frame clipped by the destination frame or by a source rectangle
// smaller than the frame gives what drawing it whole and cropping gives, and
// touches nothing outside the destination frame; walking the stream and
// drawing from its run table (what locked sprites use) agree. Frames up to 40
// pixels wide give runs longer than the widest move.
TEST_F(BlitterTest, ClippedDrawingEqualsUnclippedDrawingCropped)
{
    constexpr uint16_t kUntouched = 0x8000;  // no stream pixel has bit 15
    // The fixed seed repeats the same rounds in each run, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 rng(20261214);
    const auto pick = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    for (int32_t round = 0; round < 400; ++round) {
        const auto width = static_cast<int16_t>(pick(1, 40));
        const auto height = static_cast<int16_t>(pick(1, 8));
        std::vector<uint8_t> stream = RandomStream(rng, width, height);
        SpriteFrame* frame = StreamFrame(width, height, stream);

        // The reference: the whole frame, walked, on a canvas with room around it.
        SpriteFrame* whole = MakeCanvas(0, 0, width, height, 16, kUntouched);
        const Rect frameRect = frame->frameRect;
        BlitRLESprite(frame, whole, &frameRect, &frameRect);

        // A destination frame inside a larger port, a source rectangle inside
        // the frame and a destination rectangle anywhere near the frame.
        const auto destLeft = static_cast<int16_t>(pick(0, 3));
        const auto destTop = static_cast<int16_t>(pick(0, 3));
        const auto canvasWidth = static_cast<int16_t>(pick(1, 44));
        const auto canvasHeight = static_cast<int16_t>(pick(1, 8));
        Rect source{};
        source.left = static_cast<int16_t>(pick(0, width - 1));
        source.top = static_cast<int16_t>(pick(0, height - 1));
        source.right = static_cast<int16_t>(pick(source.left + 1, width));
        source.bottom = static_cast<int16_t>(pick(source.top + 1, height));
        if (pick(0, 2) == 0) source = frameRect;
        Rect dest{};
        // The rectangle may start left of or above the port, or lie beyond its far edges, so some
        // rounds draw only in part or not at all. It has the size of the source, which leaves
        // scaling out of the comparison.
        dest.left = static_cast<int16_t>(pick(-width, 48));
        dest.top = static_cast<int16_t>(pick(-height, 12));
        dest.right = static_cast<int16_t>(dest.left + RectWidth(source));
        dest.bottom = static_cast<int16_t>(dest.top + RectHeight(source));

        enum Walk { kStream, kTable, kTablePortable };
        // The order matters: the stream is walked while rleRuns is not yet set, and the table
        // built in the second pass stays on the frame for the third.
        for (const Walk walk : {kStream, kTable, kTablePortable}) {
            SCOPED_TRACE(walk == kStream ? "stream" : walk == kTable ? "run table" : "run table, portable copies");
            WideRunsAllowed = walk != kTablePortable;
            if (walk == kTable) {
                frame->rleRuns = BuildRLERunTable(stream.data(), stream.size(), width * 2, height);
                ASSERT_NE(frame->rleRuns, nullptr);
            }
            SpriteFrame* canvas = MakeCanvas(destLeft, destTop, canvasWidth, canvasHeight, 16, 0x1234);
            const Pixels before = PortPixels(canvas);
            BlitRLESprite(frame, canvas, &source, &dest);

            const PixMap* pm = canvas->pixMap;
            Pixels expected = before;
            const Rect& area = canvas->frameRect;
            // Pixels can change only where dest and the canvas frame overlap. Each one is traced
            // back to the reference: x - dest.left is the distance into the rectangle, and adding
            // source.left makes it a frame column. Where the reference still holds kUntouched the
            // stream drew nothing, so the canvas value stays expected.
            for (int32_t y = std::max(dest.top, area.top); y < std::min(dest.bottom, area.bottom); ++y) {
                for (int32_t x = std::max(dest.left, area.left); x < std::min(dest.right, area.right); ++x) {
                    const uint16_t drawn = PixelAt(whole, x - dest.left + source.left, y - dest.top + source.top);
                    if (drawn != kUntouched) expected[static_cast<size_t>(y * pm->width + x)] = drawn;
                }
            }
            ASSERT_EQ(PortPixels(canvas), expected) << "round " << round;
            DisposeSpriteFrame(&canvas);
        }
        WideRunsAllowed = true;
        DisposeSpriteFrame(&frame);
        DisposeSpriteFrame(&whole);
    }
}

// Blend tables whose entries tell where they were read: level L, row r,
// column c holds (L x 50 + r x 3 + c) mod 256.
std::vector<uint8_t> TablesResource(size_t size)
{
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
        // The levels lie in falling order, level 4 in the first 65536 bytes and level 0 in the
        // last, so a full resource is 5 x 65536 = 327680 bytes.
        const size_t level = 4 - i / 65536;
        data[i] = static_cast<uint8_t>(level * 50 + (i / 256 % 256) * 3 + i % 256);
    }
    return data;
}

uint8_t Entry(int32_t level, int32_t row, int32_t column)
{
    return static_cast<uint8_t>(level * 50 + row * 3 + column);
}

TEST_F(BlitterTest, EightBitTintsReadTheBlendTables)
{
    ResourceWriter writer;
    const std::vector<uint8_t> tables = TablesResource(327680);
    ResourceWriter_Add(&writer, kResTypeBlendTable, 128, nullptr, tables.data(), static_cast<uint32_t>(tables.size()));
    OpenResources(writer);
    ASSERT_EQ(LoadTranslucencyTables(), kSpriteNoError);

    constexpr uint8_t kSource = 7;
    constexpr uint8_t kDestination = 20;
    struct Case {
        const char* name;
        Tint tint;
        uint8_t expected;
    };
    // Blends read row source, column destination, while the additive case reads row destination,
    // column source. The entries tell these apart: at level 4, row 20 and column 7 hold 267 mod
    // 256 = 11, but row 7 and column 20 hold 241. Colour 0x105 selects row 5, its low byte.
    const std::vector<Case> cases = {
        {"plain", {0, 0, 0, 0, 0, 0}, kSource},
        {"blend 16: level 2", {16, 32, 32, 32, 0, 0}, Entry(2, kSource, kDestination)},
        {"blend 31: level 3", {31, 32, 32, 32, 0, 0}, Entry(3, kSource, kDestination)},
        {"tint 20: level 1 row of the colour", {8, 32, 32, 32, 20, 0x105}, Entry(1, 5, kSource)},
        {"tint 40: level 4 when negative", {8, 32, 32, 32, 40, 9}, Entry(4, 9, kSource)},
        {"additive", {32, 32, 32, 32, 0, 0}, Entry(4, kDestination, kSource)},
        {"brighter than additive: not drawn", {40, 32, 32, 32, 0, 0}, kDestination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = MakeCompiledSprite({MakeMaskedFrame(2, 1, 8, {kSource, kSource}, {})});
        sprite->blendLevel = c.tint.blend;
        sprite->redLevel = c.tint.red;
        sprite->greenLevel = c.tint.green;
        sprite->blueLevel = c.tint.blue;
        sprite->tintAmount = c.tint.amount;
        sprite->tintColor = c.tint.color;
        LockSpriteFrames(sprite);
        SpriteFrame* canvas = MakeCanvas(0, 0, 2, 1, 8, kDestination);
        CurrentSprite = sprite;
        DrawSpriteAt(sprite, canvas, BlitRLESpriteTinted, 0, 0);
        CurrentSprite = nullptr;
        EXPECT_EQ(PortPixels(canvas), Pixels(2, c.expected));
        // Without tables every blend that draws draws plain.
        DisposeTranslucencyTables();
        CurrentSprite = sprite;
        DrawSpriteAt(sprite, canvas, BlitRLESpriteTinted, 0, 0);
        CurrentSprite = nullptr;
        // The canvas still holds the first result, which a plain draw covers with kSource. An
        // expected value equal to kDestination marks the case that is not drawn; this works
        // because no drawn case expects 20.
        EXPECT_EQ(PortPixels(canvas)[0], c.expected == kDestination ? c.expected : kSource);
        ASSERT_EQ(LoadTranslucencyTables(), kSpriteNoError);
        UnlockSpriteFrames(sprite);
        DisposeSprite(&sprite);
        DisposeSpriteFrame(&canvas);
    }
    DisposeTranslucencyTables();
}

TEST_F(BlitterTest, BlendTablesAreRefusedWhenMissingOrShort)
{
    // No resource is open at this point, so the tables are not found. The resource opened next
    // exists but is one byte short of five levels, which gives a different error.
    EXPECT_EQ(LoadTranslucencyTables(), kSpriteResourceMissing);
    ResourceWriter writer;
    const std::vector<uint8_t> tables = TablesResource(327679);
    ResourceWriter_Add(&writer, kResTypeBlendTable, 128, nullptr, tables.data(), static_cast<uint32_t>(tables.size()));
    OpenResources(writer);
    EXPECT_EQ(LoadTranslucencyTables(), kSpriteBadArgument);
}

TEST_F(BlitterTest, FrameToFrameBlittersCombinePixelsAndMasks)
{
    struct Case {
        const char* name;
        int16_t depth;
        void (*blit)(SpriteFrame*, SpriteFrame*, const Rect*, const Rect*);
        Pixels expected;
    };
    // Source 1 x 4 pixels with a mask; destination pixels 0x0F0F (0x0F at 8 bits).
    const Pixels source = {0x1234, 0x0000, 0x7FFF, 0x0001};
    const Pixels mask = {0x0000, 0x7FFF, 0x0000, 0x00FF};
    // A mask of 0 takes the source and a full mask keeps the destination. For the partial mask,
    // 0x0F0F & 0x00FF = 0x000F; OR adds source bit 0x0001, which is already set, and select drops
    // that bit, so both end at 0x000F.
    const std::vector<Case> cases = {
        {"copy", 16, BlitRect, {0x1234, 0x0000, 0x7FFF, 0x0001}},
        {"masked or", 16, BlitMaskedOr, {0x1234, 0x0F0F, 0x7FFF, 0x000F}},
        {"masked select", 16, BlitMaskedSelect, {0x1234, 0x0F0F, 0x7FFF, 0x000F}},
        {"masked or at 8 bits", 8, BlitMaskedOr, {0x34, 0x0F, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = MakeMaskedFrame(4, 1, c.depth, source, mask);
        LockFrame(frame);
        SpriteFrame* canvas = MakeCanvas(0, 0, 6, 1, c.depth, 0x0F0F);
        const Rect from{0, 0, 1, 4};
        // The target starts at column 1 of a canvas 6 wide, so one pixel on either side must keep
        // the fill value; expected gets the same border.
        const Rect to{0, 1, 1, 5};
        c.blit(frame, canvas, &from, &to);
        Pixels expected = {c.depth == 8 ? uint16_t{0x0F} : uint16_t{0x0F0F}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back(expected[0]);
        EXPECT_EQ(PortPixels(canvas), expected);
        DisposeSpriteFrame(&frame);
        DisposeSpriteFrame(&canvas);
    }
}

TEST_F(BlitterTest, BlitRectClipsToTheDestinationAndMovesTheSource)
{
    SpriteFrame* frame = MakeMaskedFrame(4, 2, 16, {1, 2, 3, 4, 5, 6, 7, 8}, {});
    LockFrame(frame);
    SpriteFrame* canvas = MakeCanvas(1, 0, 3, 2, 16, 0);  // a frame of columns 1..3 in a 4-wide port
    const Rect from{0, 0, 2, 4};
    const Rect to{-1, -1, 1, 3};  // one row above and two columns left of the frame
    BlitRect(frame, canvas, &from, &to);
    // Source row 0 falls above the frame, so source row 1 lands on row 0. Column 0 is in the port
    // but outside the frame, columns 1 and 2 take the 7 and 8 of source columns 2 and 3, and
    // column 3 lies past the end of the target.
    EXPECT_EQ(PortPixels(canvas), Pixels({0, 7, 8, 0, 0, 0, 0, 0}));
    DisposeSpriteFrame(&frame);
    DisposeSpriteFrame(&canvas);
}

TEST_F(BlitterTest, MaskedBlitKeysEightBitAndWeightsSixteenBit)
{
    SpriteFrame* frame8 = MakeMaskedFrame(3, 1, 8, {5, 9, 5}, {});
    SpriteFrame* frame16 = MakeMaskedFrame(3, 1, 16, {0x7FFF, 0x0000, 0x03E0}, {});
    LockFrame(frame8);
    LockFrame(frame16);
    SpriteFrame* canvas8 = MakeCanvas(0, 0, 3, 1, 8, 2);
    SpriteFrame* canvas16 = MakeCanvas(0, 0, 3, 1, 16, 0x0001);
    const Rect r{0, 0, 1, 3};
    // At 8 bits the key, one byte repeated over the word, names the pixels to leave out: both 5s
    // keep the canvas value 2.
    BlitMasked(frame8, canvas8, &r, &r, 0, 0x05050505u);
    BlitMasked(frame16, canvas16, &r, &r, 16, 0);
    EXPECT_EQ(PortPixels(canvas8), Pixels({2, 9, 2}));
    // At weight 16 the source is halved and ORed with the whole destination: white gives 15 | 1 =
    // 15 in blue, where adding would give 16. Black leaves 0x0001 as it was, and green 31 becomes
    // 15 beside the kept blue, 0x01E1.
    EXPECT_EQ(PortPixels(canvas16), Pixels({0x3DEF, 0x0001, 0x01E1}));
    for (SpriteFrame* f : {frame8, frame16, canvas8, canvas16}) DisposeSpriteFrame(&f);
}

TEST_F(BlitterTest, ColourToPixelRepeatsTheValueInBothHalves)
{
    SpriteFrame* canvas = MakeCanvas(0, 0, 1, 1, 16);
    const RGBColor red{0xFFFF, 0, 0};
    EXPECT_EQ(ColorToPixel(canvas, &red), 0x7C007C00u);
    DisposeSpriteFrame(&canvas);
}

}  // namespace
