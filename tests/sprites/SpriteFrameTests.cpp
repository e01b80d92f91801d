/*
 * Checks single sprite frames at the level of memory: how the row table and base address lead to a
 * pixel, what locking changes, when a dispose really frees, and how a mask is normalised. Frames
 * come either from CreateSheetFrame, sharing a port that is disposed separately, or from
 * CreateSpriteFrame, with a port of their own or none. The base address is null until LockFrame,
 * so a frame is locked before its pixels are addressed.
 */
#include "sprites/SpriteFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/EngineErrors.h"
#include "toolbox/Ports.h"

namespace {

class SpriteFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The 16 MiB budget is set before the manager starts; both calls run once, ahead of the
        // suite's first test.
        MM_SetBudget(16u << 20);
        MM_Start();
    }

    // Makes a port reaching from 0,0, which the caller gives back with DisposeGWorld.
    static GrafPort* Sheet(int32_t depth, int16_t width, int16_t height)
    {
        GrafPort* port = nullptr;
        const Rect bounds{0, 0, height, width};
        EXPECT_EQ(NewGWorld(&port, depth, &bounds), 0);
        return port;
    }
};

TEST_F(SpriteFrameTest, RowTableAddressesTheSheetRowsOfTheRectangle)
{
    struct Case {
        int32_t depth;
        int16_t sheetWidth;  // pixels: row bytes are width x depth / 8
        Rect rect;
        std::vector<int32_t> offsets;
        int16_t wordPixels, leftMask, depthShift;
    };
    // The sheets all have rows of 100 bytes (100 x 1, 50 x 2, 25 x 4), so a top of 2 starts at
    // 200; the left edge doesn't enter the offsets. wordPixels is the number of pixels in four
    // bytes less one, leftMask its complement, which rounds x down to a word (at 16 bits 7 & -2 =
    // 6), and depthShift turns pixels into bytes.
    const std::vector<Case> cases = {
        {8, 100, Rect{2, 0, 5, 10}, {200, 300, 400}, 3, -4, 0},
        {16, 50, Rect{0, 4, 2, 8}, {0, 100}, 1, -2, 1},
        {32, 25, Rect{1, 1, 2, 3}, {100}, 0, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        GrafPort* sheet = Sheet(c.depth, c.sheetWidth, 8);
        SpriteFrame* frame = nullptr;
        ASSERT_EQ(CreateSheetFrame(&frame, sheet, nullptr, &c.rect, 0), kSpriteNoError);
        EXPECT_EQ(std::vector<int32_t>(frame->rowTable, frame->rowTable + frame->rowCount), c.offsets);
        EXPECT_EQ(frame->depth, c.depth);
        EXPECT_EQ(frame->wordPixels, c.wordPixels);
        EXPECT_EQ(frame->leftMask, c.leftMask);
        EXPECT_EQ(frame->depthShift, c.depthShift);
        EXPECT_TRUE(DisposeSpriteFrame(&frame));
        EXPECT_EQ(frame, nullptr);
        // The sheet outlives its frames: still usable after the frame is gone.
        EXPECT_EQ(GetGWorldPixMap(sheet)->depth, c.depth);
        DisposeGWorld(sheet);
    }
}

TEST_F(SpriteFrameTest, OwnPixelsCoverTheWholeRectangleThroughTheRowTable)
{
    // A rectangle away from the origin: the last pixel, addressed the way
    // every blitter does, must lie inside the frame's own pixels.
    const Rect rect{3, 5, 7, 9};
    SpriteFrame* frame = nullptr;
    ASSERT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 16, true), kSpriteNoError);
    EXPECT_EQ(frame->baseAddr, nullptr);
    LockFrame(frame);
    ASSERT_NE(frame->baseAddr, nullptr);
    EXPECT_EQ(frame->lockedPixMap, frame->pixMap);
    // Rows count from the rectangle's top but x from the port's left edge: this is row 7 - 1 - 3 =
    // 3 and byte 8 << 1 = 16.
    uint8_t* last =
        frame->baseAddr + frame->rowTable[rect.bottom - 1 - rect.top] + ((rect.right - 1) << frame->depthShift);
    std::memset(last, 0x5A, 2);
    UnlockFrame(frame);
    EXPECT_EQ(frame->baseAddr, nullptr);
    EXPECT_FALSE(frame->locked);
    EXPECT_TRUE(DisposeSpriteFrame(&frame));
}

TEST_F(SpriteFrameTest, RunLengthFrameHasNoPortsAndLocksWithoutPixels)
{
    const Rect rect{0, 0, 4, 4};
    SpriteFrame* frame = nullptr;
    ASSERT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 8, false), kSpriteNoError);
    EXPECT_EQ(frame->port, nullptr);
    EXPECT_EQ(frame->rowCount, 4);
    LockFrame(frame);
    EXPECT_TRUE(frame->locked);
    EXPECT_EQ(frame->baseAddr, nullptr);
    // The frame is still locked here; disposing has to free it all the same.
    EXPECT_TRUE(DisposeSpriteFrame(&frame));
}

TEST_F(SpriteFrameTest, FrameHeldByThreeSpritesIsFreedAtTheThirdDispose)
{
    const Rect rect{0, 0, 2, 2};
    SpriteFrame* frame = nullptr;
    ASSERT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 16, true), kSpriteNoError);
    // Set by hand to stand for three holders. The first two disposes return false and leave the
    // pointer; the third frees the frame and clears it.
    frame->refCount = 3;
    EXPECT_FALSE(DisposeSpriteFrame(&frame));
    EXPECT_FALSE(DisposeSpriteFrame(&frame));
    EXPECT_NE(frame, nullptr);
    EXPECT_TRUE(DisposeSpriteFrame(&frame));
    EXPECT_EQ(frame, nullptr);
}

TEST_F(SpriteFrameTest, NormalizingClearsImageUnderTransparentMaskPixels)
{
    GrafPort* image = Sheet(16, 3, 1);
    GrafPort* mask = Sheet(16, 3, 1);
    uint16_t* pixels = reinterpret_cast<uint16_t*>(GetGWorldPixMap(image)->baseAddr);
    uint16_t* maskPixels = reinterpret_cast<uint16_t*>(GetGWorldPixMap(mask)->baseAddr);

    // An all-zero mask leaves the image alone and the mask zero.
    const uint16_t original[3] = {0x1111, 0x2222, 0x3333};
    std::memcpy(pixels, original, sizeof original);
    ASSERT_EQ(NormalizeMaskedImage(image, mask, nullptr), kSpriteNoError);
    EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 3), std::vector<uint16_t>(original, original + 3));
    EXPECT_EQ(std::vector<uint16_t>(maskPixels, maskPixels + 3), std::vector<uint16_t>(3, 0));

    // A non-zero mask value means transparent, even 0x0001: it becomes 0xFFFF and the image pixel
    // becomes 0. Only the middle pixel keeps its 0x2222.
    const uint16_t maskValues[3] = {0x7FFF, 0, 0x0001};
    std::memcpy(maskPixels, maskValues, sizeof maskValues);
    ASSERT_EQ(NormalizeMaskedImage(image, mask, nullptr), kSpriteNoError);
    EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 3), (std::vector<uint16_t>{0, 0x2222, 0}));
    EXPECT_EQ(std::vector<uint16_t>(maskPixels, maskPixels + 3), (std::vector<uint16_t>{0xFFFF, 0, 0xFFFF}));
    DisposeGWorld(image);
    DisposeGWorld(mask);
}

TEST_F(SpriteFrameTest, DrawingIntoAnUnlockedFrameEndsTheProgramNamingTheFile)
{
    const Rect rect{0, 0, 2, 2};
    SpriteFrame* frame = nullptr;
    ASSERT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 16, true), kSpriteNoError);
    // The call runs in a child process, so its exit with code 55 doesn't end the test run and the
    // frame can still be disposed below. The pattern accepts any number after the file name.
    EXPECT_EXIT(DrawIntoFrame(frame), ::testing::ExitedWithCode(55),
                "Assertion failure! Halcyra will now quit. The failure occurred here: SpriteFrame [0-9]+");
    DisposeSpriteFrame(&frame);
}

}  // namespace
