/*
 * Checks how one sprite holds its frames: creation defaults, frame selection and ranges, the flags
 * behind showing and hiding, the choice of draw procedure, and who releases frames that several
 * sprites use. One helper makes frames of rising width, so that the destination's width tells
 * which frame was selected; the other makes a compiled pair with pixels to draw. Frame lifetime is
 * followed through refCount: adding and cloning count a frame, sharing borrows it uncounted. A
 * borrowing sprite therefore has to go before its master.
 */
#include "sprites/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/Blitters.h"
#include "sprites/EngineErrors.h"
#include "sprites/SpriteFrame.h"
#include "tests/sprites/SpriteFixture.h"

namespace {

using SpriteTest = ResourceTest;

// A sprite of count frames, frame i being (i + 1) pixels wide and 2 high.
Sprite* SpriteOfSizes(int32_t count, int32_t capacity)
{
    // The frames have no pixel data, which is enough for tests of indices and rectangles. Keep
    // count within capacity: AddSpriteFrame refuses a surplus frame, and nothing here would
    // dispose it.
    Sprite* sprite = nullptr;
    EXPECT_EQ(NewSprite(&sprite, capacity), kSpriteNoError);
    for (int32_t i = 0; i < count; ++i) {
        SpriteFrame* frame = nullptr;
        const Rect rect{0, 0, 2, static_cast<int16_t>(i + 1)};
        EXPECT_EQ(CreateSpriteFrame(nullptr, &frame, &rect, 16, false), kSpriteNoError);
        EXPECT_EQ(AddSpriteFrame(sprite, frame), kSpriteNoError);
    }
    return sprite;
}

// A compiled 2-frame sprite: frame 0 a 2 x 1 opaque pair, frame 1 the same
// with its first pixel transparent.
Sprite* TwoFrameSprite()
{
    // A mask value of zero marks an opaque pixel and a nonzero one a transparent pixel, so {1, 0}
    // lets frame 1 draw only 0x4444.
    return MakeCompiledSprite(
        {MakeMaskedFrame(2, 1, 16, {0x1111, 0x2222}, {0, 0}), MakeMaskedFrame(2, 1, 16, {0x3333, 0x4444}, {1, 0})});
}

TEST_F(SpriteTest, NewSpriteHasTheCreationDefaults)
{
    Sprite* sprite = nullptr;
    ASSERT_EQ(NewSprite(&sprite, 3), kSpriteNoError);
    EXPECT_EQ(sprite->visible, 1);
    EXPECT_EQ(sprite->needsDraw, 1);
    EXPECT_EQ(sprite->frameInterval, -1);
    EXPECT_EQ(sprite->frameStep, 1);
    EXPECT_EQ(sprite->moveInterval, 0);
    EXPECT_EQ(sprite->frameCapacity, 3);
    EXPECT_EQ(sprite->frameCount, 0);
    // -1 forces no size: the frame's own width and height are used.
    EXPECT_EQ(sprite->forcedWidth, -1);
    EXPECT_EQ(sprite->forcedHeight, -1);
    EXPECT_EQ(sprite->framesShared, 0);
    EXPECT_EQ(sprite->drawProc, &DrawSpriteFramePlain);
    EXPECT_EQ(sprite->layer, nullptr);
    DisposeSprite(&sprite);
    EXPECT_EQ(sprite, nullptr);
}

TEST_F(SpriteTest, FramesAreAddedUpToTheCapacity)
{
    Sprite* sprite = SpriteOfSizes(2, 2);
    SpriteFrame* extra = nullptr;
    const Rect rect{0, 0, 1, 1};
    ASSERT_EQ(CreateSpriteFrame(nullptr, &extra, &rect, 16, false), kSpriteNoError);
    // A refused frame stays with the caller: its count is still 0 and the test disposes it, while
    // an accepted frame is counted to 1 and goes with the sprite.
    EXPECT_EQ(AddSpriteFrame(sprite, extra), kSpriteFrameArrayFull);
    EXPECT_EQ(extra->refCount, 0);
    EXPECT_EQ(sprite->frames[0]->refCount, 1);
    DisposeSpriteFrame(&extra);
    DisposeSprite(&sprite);
}

TEST_F(SpriteTest, SelectingAFrameWrapsTheIndexAndSizesTheDestination)
{
    struct Case {
        int32_t index;
        int16_t forcedWidth, forcedHeight;
        int32_t selected;
        Rect dest;
    };
    // An index past the end wraps and a negative one becomes 0: 13 among 10 frames gives 3, whose
    // width of 4 puts the right edge at 10 + 4 = 14, while -4 gives 0 and not 6. A forced size
    // counts only above zero: in the last case width 0 falls back to the frame's 3, giving 13, and
    // height 5 gives 20 + 5 = 25.
    const std::vector<Case> cases = {
        {13, -1, -1, 3, Rect{20, 10, 22, 14}}, {-4, -1, -1, 0, Rect{20, 10, 22, 11}},
        {9, -1, -1, 9, Rect{20, 10, 22, 20}},  {2, 7, -1, 2, Rect{20, 10, 22, 17}},
        {2, 0, 5, 2, Rect{20, 10, 25, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Sprite* sprite = SpriteOfSizes(10, 10);
        sprite->forcedWidth = c.forcedWidth;
        sprite->forcedHeight = c.forcedHeight;
        PlaceSpriteAt(sprite, 10, 20);
        sprite->needsDraw = 0;
        SelectSpriteFrame(sprite, c.index);
        EXPECT_EQ(sprite->frameIndex, c.selected);
        EXPECT_EQ(sprite->currentFrame, sprite->frames[c.selected]);
        EXPECT_EQ(sprite->needsDraw, 1);
        EXPECT_EQ(std::vector<int16_t>(
                      {sprite->destRect.top, sprite->destRect.left, sprite->destRect.bottom, sprite->destRect.right}),
                  std::vector<int16_t>({c.dest.top, c.dest.left, c.dest.bottom, c.dest.right}));
        DisposeSprite(&sprite);
    }
}

TEST_F(SpriteTest, ASpriteWithoutFramesSelectsNothing)
{
    Sprite* sprite = SpriteOfSizes(0, 0);
    // With no frames there is no count to wrap by, so both calls must leave the sprite as created.
    SelectSpriteFrame(sprite, 5);
    SetSpriteFrameRange(sprite, 0, 4);
    EXPECT_EQ(sprite->currentFrame, nullptr);
    EXPECT_EQ(sprite->frameIndex, 0);
    DisposeSprite(&sprite);
}

TEST_F(SpriteTest, FrameRangeClampsTheIndexIntoIt)
{
    struct Case {
        int32_t current, first, last;
        int32_t wantFirst, wantLast, wantIndex;
    };
    const std::vector<Case> cases = {
        {0, 3, 6, 3, 6, 3},       // below: first selected
        {8, 3, 6, 3, 6, 6},       // above: last selected
        {4, 3, 6, 3, 6, 4},       // inside: kept
        {4, 0x8001, 6, 0, 6, 4},  // bit 15 of first: 0
        {9, 2, 40, 2, 9, 9},      // last cut to capacity - 1
    };
    for (const Case& c : cases) {
        Sprite* sprite = SpriteOfSizes(10, 10);
        // The index has to be set first, because the range call moves it only when it lies
        // outside.
        SelectSpriteFrame(sprite, c.current);
        SetSpriteFrameRange(sprite, c.first, c.last);
        EXPECT_EQ(sprite->firstIndex, c.wantFirst);
        EXPECT_EQ(sprite->lastIndex, c.wantLast);
        EXPECT_EQ(sprite->frameIndex, c.wantIndex);
        DisposeSprite(&sprite);
    }
}

TEST_F(SpriteTest, ShowingAndHidingSetTheRenderFlags)
{
    struct Case {
        const char* name;
        std::vector<bool> calls;  // after a render: visible, nothing pending
        uint8_t visible, needsDraw, beingHidden, firstDraw;
    };
    // Hiding sets beingHidden so that one more render can erase the sprite, and showing it before
    // that render cancels the flag. firstDraw is set only where the hiding was already rendered:
    // nothing of the sprite is on screen then, so there is no old place to erase.
    const std::vector<Case> cases = {
        {"hide", {false}, 0, 1, 1, 0},
        {"hide then show", {false, true}, 1, 1, 0, 0},
        {"show a hidden sprite after a render", {}, 1, 1, 0, 1},
        {"show a hidden sprite, hide it before a render", {false, true, false}, 0, 1, 1, 0},
        {"show a shown sprite", {true}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = SpriteOfSizes(1, 1);
        sprite->needsDraw = 0;
        // An empty list stands for a hiding already rendered. The field is written directly
        // because SetSpriteShown would leave needsDraw and beingHidden set, and no render runs
        // here to clear them.
        if (c.calls.empty()) {
            // Hidden and rendered: nothing pending any more.
            sprite->visible = 0;
            EXPECT_EQ(SetSpriteShown(sprite, true), 0);
        }
        for (const bool shown : c.calls) EXPECT_EQ(SetSpriteShown(sprite, shown), 0);
        EXPECT_EQ(sprite->visible, c.visible);
        EXPECT_EQ(sprite->needsDraw, c.needsDraw);
        EXPECT_EQ(sprite->beingHidden, c.beingHidden);
        EXPECT_EQ(sprite->firstDraw, c.firstDraw);
        DisposeSprite(&sprite);
    }
    EXPECT_EQ(SetSpriteShown(nullptr, true), 0);
}

TEST_F(SpriteTest, PlacingMovesTheDestinationAndKeepsItsSize)
{
    Sprite* sprite = SpriteOfSizes(3, 3);
    SelectSpriteFrame(sprite, 2);
    // Frame 2 is 3 wide and 2 high, so the far edges are -5 + 3 = -2 and 7 + 2 = 9.
    PlaceSpriteAt(sprite, -5, 7);
    EXPECT_EQ(sprite->destRect.left, -5);
    EXPECT_EQ(sprite->destRect.top, 7);
    EXPECT_EQ(sprite->destRect.right, -2);
    EXPECT_EQ(sprite->destRect.bottom, 9);
    DisposeSprite(&sprite);
}

TEST_F(SpriteTest, BlitterChoiceIsCheckedAgainstTheFirstFrame)
{
    Sprite* streamOnly = SpriteOfSizes(1, 1);  // no pixels, no mask, no block
    Sprite* maskless = nullptr;
    ASSERT_EQ(NewSprite(&maskless, 1), kSpriteNoError);
    ASSERT_EQ(AddSpriteFrame(maskless, MakeMaskedFrame(1, 1, 16, {1}, {})), kSpriteNoError);
    // The mask is taken away by hand to leave a frame with pixels only. Both pointers are cleared
    // so that neither the check nor the later disposal reaches the released port.
    DisposeFramePort(maskless->frames[0]->maskPort);
    maskless->frames[0]->maskPort = nullptr;
    maskless->frames[0]->maskPixMap = nullptr;
    Sprite* masked = nullptr;
    ASSERT_EQ(NewSprite(&masked, 1), kSpriteNoError);
    ASSERT_EQ(AddSpriteFrame(masked, MakeMaskedFrame(1, 1, 16, {1}, {0})), kSpriteNoError);
    Sprite* compiled = TwoFrameSprite();

    struct Case {
        Sprite* sprite;
        SpriteBlitter blitter;
        int16_t result;
    };
    const std::vector<Case> cases = {
        {streamOnly, BlitRect, kSpriteFrameLacksData},       {streamOnly, BlitRLESprite, kSpriteNoRunLengthStream},
        {streamOnly, BlitRLESpriteTinted, kSpriteNoError},   {maskless, BlitMaskedOr, kSpriteFrameLacksData},
        {maskless, BlitMaskedSelect, kSpriteFrameLacksData}, {maskless, BlitRect, kSpriteNoError},
        {masked, BlitMaskedSelect, kSpriteNoError},          {masked, BlitRLESprite, kSpriteNoRunLengthStream},
        {compiled, BlitRLESprite, kSpriteNoError},
    };
    for (const Case& c : cases) {
        // The sprites serve several cases, so each case starts from the default procedure, which a
        // refused blitter must leave in place.
        c.sprite->drawProc = DrawSpriteFramePlain;
        EXPECT_EQ(SetSpriteBlitter(c.sprite, c.blitter), c.result);
        EXPECT_EQ(c.sprite->drawProc, c.result == kSpriteNoError ? c.blitter : &DrawSpriteFramePlain);
    }
    // Only the loop's copy is set to null; the four variables and the pointers in cases are stale
    // from here on.
    for (Sprite* s : {streamOnly, maskless, masked, compiled}) DisposeSprite(&s);
}

// Clones and the master may let go in either order: the frames and the block
// stay until the last holder is gone, and a clone left alone still draws.
TEST_F(SpriteTest, TheRunLengthBlockOutlivesTheMasterWhileACloneDraws)
{
    for (const bool masterFirst : {true, false}) {
        SCOPED_TRACE(masterFirst ? "master disposed first" : "clone disposed first");
        Sprite* master = TwoFrameSprite();
        Sprite* clone = nullptr;
        ASSERT_EQ(CloneSprite(master, &clone), kSpriteNoError);
        EXPECT_EQ(clone->ownsRleBlock, 0);
        EXPECT_EQ(master->frames[1]->refCount, 2);
        Sprite*& first = masterFirst ? master : clone;
        Sprite*& last = masterFirst ? clone : master;
        DisposeSprite(&first);
        EXPECT_EQ(last->frames[0]->refCount, 1);

        LockSpriteFrames(last);
        // Frame 1 tests the stream best: its transparent first pixel must let the canvas colour
        // 0x7777 through, and 0x4444 has to come from a block that still exists.
        SelectSpriteFrame(last, 1);
        SpriteFrame* canvas = MakeCanvas(0, 0, 2, 1, 16, 0x7777);
        DrawSpriteAt(last, canvas, BlitRLESprite, 0, 0);
        EXPECT_EQ(PortPixels(canvas), Pixels({0x7777, 0x4444}));
        UnlockSpriteFrames(last);
        DisposeSprite(&last);
        DisposeSpriteFrame(&canvas);
    }
}

TEST_F(SpriteTest, CloneOfAPoolSpriteOwnsItsCountedArray)
{
    Sprite* master = TwoFrameSprite();
    Sprite* pool = nullptr;
    ASSERT_EQ(CreateSprite(&pool), kSpriteNoError);
    ASSERT_EQ(ShareSpriteFrames(pool, master), kSpriteNoError);
    Sprite* clone = nullptr;
    ASSERT_EQ(CloneSprite(pool, &clone), kSpriteNoError);
    // A clone of a borrowing sprite does not borrow: it has its own array and counts each frame,
    // so the master's 1 becomes 2. A count of 1 after both disposals shows that the clone gave its
    // share back and the pool took nothing off.
    EXPECT_EQ(clone->framesShared, 0);
    EXPECT_EQ(master->frames[0]->refCount, 2);
    DisposeSprite(&clone);
    DisposeSprite(&pool);
    EXPECT_EQ(master->frames[0]->refCount, 1);
    DisposeSprite(&master);
    EXPECT_EQ(CloneSprite(nullptr, &clone), kSpriteNoSourceSprite);
}

TEST_F(SpriteTest, SharingFramesBorrowsTheMastersArray)
{
    Sprite* master = TwoFrameSprite();
    Sprite* pool = SpriteOfSizes(2, 4);  // own frames, released on sharing
    // The index carries over into the borrowed array, where 1 means the master's second frame,
    // while the tint is reset.
    pool->frameIndex = 1;
    pool->tintAmount = 9;
    ASSERT_EQ(ShareSpriteFrames(pool, master), kSpriteNoError);
    EXPECT_EQ(pool->frames, master->frames);
    EXPECT_EQ(pool->framesShared, 1);
    EXPECT_EQ(pool->frameCapacity, 2);
    EXPECT_EQ(pool->currentFrame, master->frames[1]);
    EXPECT_EQ(pool->tintAmount, 0);
    EXPECT_EQ(master->frames[0]->refCount, 1);  // pools do not count
    EXPECT_NE(master->frames[0]->rleStream, nullptr);
    EXPECT_EQ(master->frames[0]->locked, 1);

    // Refused: null arguments, a master without an array, an owner of a block.
    Sprite* empty = nullptr;
    ASSERT_EQ(CreateSprite(&empty), kSpriteNoError);
    EXPECT_EQ(ShareSpriteFrames(nullptr, master), -1);
    EXPECT_EQ(ShareSpriteFrames(pool, nullptr), -1);
    EXPECT_EQ(ShareSpriteFrames(pool, empty), -1);
    Sprite* owner = TwoFrameSprite();
    SpriteFrame** ownFrames = owner->frames;
    // A refusal must leave the target's array alone, since replacing it would lose the frames
    // whose block this sprite owns.
    EXPECT_EQ(ShareSpriteFrames(owner, master), -1);
    EXPECT_EQ(owner->frames, ownFrames);

    // The borrower goes before the master, because its frames pointer is the master's array.
    DisposeSprite(&pool);
    DisposeSprite(&empty);
    DisposeSprite(&owner);
    UnlockSpriteFrames(master);
    DisposeSprite(&master);
}

}  // namespace
