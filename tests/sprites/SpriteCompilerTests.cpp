/*
 * Compiles small masked sprites into run-length blocks and checks them by drawing the streams back
 * and comparing pixels. Frames come from MakeMaskedFrame and go through MakeCompiledSprite; a test
 * then locks the sprite, selects a frame, draws it with BlitRLESprite and reads the canvas with
 * PortPixels. Further checks look at the block's header, at failed compiles that must change
 * nothing, and at a recompile while the sprite is locked.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sprites/Blitters.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/sprites/SpriteFixture.h"

namespace {

using SpriteCompilerTest = ResourceTest;

// Compiling frames and drawing the streams back gives every opaque pixel and
// leaves every transparent one, over random small masks at both depths.
TEST_F(SpriteCompilerTest, CompiledFramesDrawBackTheirOpaquePixels)
{
    // The fixed seed repeats the same sequence with a given standard library, so a failing round
    // can be run again.
    std::mt19937 rng(7041);
    const auto pick = [&rng](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    for (int32_t round = 0; round < 200; ++round) {
        const int16_t depth = pick(0, 1) == 0 ? 8 : 16;
        const uint16_t background = depth == 8 ? 0xEE : 0x7AAA;
        const int32_t frameCount = pick(1, 3);
        std::vector<SpriteFrame*> frames;
        std::vector<Pixels> pixels, masks;
        for (int32_t f = 0; f < frameCount; ++f) {
            const auto width = static_cast<int16_t>(pick(1, 9));
            const auto height = static_cast<int16_t>(pick(1, 6));
            const int32_t density = pick(0, 4);  // from all opaque to mostly transparent
            Pixels p, m;
            for (int32_t i = 0; i < width * height; ++i) {
                p.push_back(static_cast<uint16_t>(pick(0, depth == 8 ? 0xFF : 0x7FFF)));
                // Non-zero means transparent. With density 0 no draw is below it and the frame is
                // all opaque; with density 4 about four pixels in five are transparent.
                m.push_back(pick(0, 4) < density ? static_cast<uint16_t>(depth == 8 ? 0xFF : 0x7FFF) : 0);
            }
            frames.push_back(MakeMaskedFrame(width, height, depth, p, m));
            pixels.push_back(p);
            masks.push_back(m);
        }
        Sprite* sprite = MakeCompiledSprite(frames);
        ASSERT_NE(sprite->rleBlock, nullptr);
        LockSpriteFrames(sprite);
        for (int32_t f = 0; f < frameCount; ++f) {
            SelectSpriteFrame(sprite, f);
            const Rect& r = sprite->currentFrame->frameRect;
            // A non-zero background tells a pixel that was left alone from one drawn as 0.
            SpriteFrame* canvas = MakeCanvas(0, 0, static_cast<int16_t>(RectWidth(r)),
                                             static_cast<int16_t>(RectHeight(r)), depth, background);
            DrawSpriteAt(sprite, canvas, BlitRLESprite, 0, 0);
            Pixels expected;
            for (size_t i = 0; i < pixels[f].size(); ++i) {
                expected.push_back(masks[f][i] != 0 ? background : pixels[f][i]);
            }
            ASSERT_EQ(PortPixels(canvas), expected) << "round " << round << " frame " << f;
            DisposeSpriteFrame(&canvas);
        }
        UnlockSpriteFrames(sprite);
        DisposeSprite(&sprite);
    }
}

TEST_F(SpriteCompilerTest, HeaderNamesTheWidestAndTallestFrame)
{
    Sprite* sprite =
        MakeCompiledSprite({MakeMaskedFrame(5, 1, 16, Pixels(5, 1), {}), MakeMaskedFrame(2, 3, 16, Pixels(6, 1), {})});
    const std::vector<uint8_t> block = HandleData(sprite->rleBlock);
    // The header is eight native 16-bit words. Width and height are separate maxima: 5 comes from
    // the 5 x 1 frame and 3 from the 2 x 3 frame; then come depth 16, a zero and the count of 2
    // frames.
    int16_t header[8];
    std::memcpy(header, block.data(), sizeof header);
    EXPECT_EQ(std::vector<int16_t>(header, header + 8), (std::vector<int16_t>{5, 3, 16, 0, 2, 0, 0, 0}));
    EXPECT_EQ(sprite->ownsRleBlock, 1);
    EXPECT_EQ(sprite->frames[1]->rleHandle, sprite->rleBlock);
    DisposeSprite(&sprite);
}

TEST_F(SpriteCompilerTest, FailuresKeepTheOldBlock)
{
    Sprite* sprite = MakeCompiledSprite({MakeMaskedFrame(2, 1, 16, {1, 2}, {}), MakeMaskedFrame(2, 1, 16, {3, 4}, {})});
    Handle old = sprite->rleBlock;
    LockSpriteFrames(sprite);
    const uint8_t* stream = sprite->frames[1]->rleStream;

    EXPECT_EQ(CompileSpriteFrame(sprite, 12), kSpriteDepthTooLow);
    // Frame 1 loses its mask port, and the fields that lead to it are cleared so that none is left
    // dangling. Breaking the second frame also shows whether frame 0 was rebound before the
    // failure was found.
    DisposeFramePort(sprite->frames[1]->maskPort);
    sprite->frames[1]->maskPort = nullptr;
    sprite->frames[1]->maskPixMap = nullptr;
    sprite->frames[1]->maskBaseAddr = nullptr;
    EXPECT_EQ(CompileSpriteFrame(sprite, 0), kSpriteFrameLacksData);
    EXPECT_EQ(sprite->rleBlock, old);
    EXPECT_EQ(sprite->frames[0]->rleHandle, old);
    EXPECT_EQ(sprite->frames[1]->rleStream, stream);

    // Still drawable from the old block.
    SelectSpriteFrame(sprite, 1);
    SpriteFrame* canvas = MakeCanvas(0, 0, 2, 1, 16);
    DrawSpriteAt(sprite, canvas, BlitRLESprite, 0, 0);
    EXPECT_EQ(PortPixels(canvas), Pixels({3, 4}));
    DisposeSpriteFrame(&canvas);
    UnlockSpriteFrames(sprite);
    DisposeSprite(&sprite);
}

TEST_F(SpriteCompilerTest, RecompilingALockedSpriteRebindsItsStreams)
{
    Sprite* sprite = MakeCompiledSprite({MakeMaskedFrame(2, 1, 16, {1, 2}, {0, 0})});
    LockSpriteFrames(sprite);
    // Turns the first pixel transparent after the first compile. The new stream leaves the canvas
    // value 9 there, where the old one would draw 1.
    SetPixel(sprite->frames[0], sprite->frames[0]->maskPort, 0, 0, 0x7FFF);
    ASSERT_EQ(CompileSpriteFrame(sprite, 16), kSpriteNoError);
    // The sprite isn't locked again after compiling, so the compile itself has to point rleStream
    // into the new block.
    ASSERT_NE(sprite->frames[0]->rleStream, nullptr);
    SpriteFrame* canvas = MakeCanvas(0, 0, 2, 1, 16, 9);
    DrawSpriteAt(sprite, canvas, BlitRLESprite, 0, 0);
    EXPECT_EQ(PortPixels(canvas), Pixels({9, 2}));
    DisposeSpriteFrame(&canvas);
    UnlockSpriteFrames(sprite);
    DisposeSprite(&sprite);
}

}  // namespace
