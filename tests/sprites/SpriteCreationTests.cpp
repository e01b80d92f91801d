// Sprites made from run-length resources, picture sheets and colour icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/Blitters.h"
#include "sprites/EngineErrors.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/sprites/SpriteFixture.h"
#include "tools/shared/PictWriter.h"
#include "toolbox/ResType.h"

namespace spritecreation {

using SpriteCreationTest = ResourceTest;

// A token carries its opcode in the top byte and a count below it. Run counts are in bytes, so a
// copy of 2 is one 16-bit pixel.
uint32_t Token(RLEOpcode op, uint32_t count) { return MakeRLEToken(op, count); }

// A native block: header words, then the tokens (and data words) as given.
std::vector<uint8_t> Block(std::vector<int16_t> header, const std::vector<uint32_t>& words)
{
    // Callers give up to five words (width, height, depth, a zero, frame count); the rest of the
    // eight become zeros.
    header.resize(8, 0);
    std::vector<uint8_t> block(16 + words.size() * 4);
    std::memcpy(block.data(), header.data(), 16);
    if (!words.empty()) std::memcpy(block.data() + 16, words.data(), words.size() * 4);
    return block;
}

// The block must hold at least the full 16-byte header, because ToResourceOrder reads the depth
// and frame count from it and swaps all of it.
void AddRLE(ResourceWriter* writer, int16_t id, const std::vector<uint8_t>& nativeBlock)
{
    const std::vector<uint8_t> data = ToResourceOrder(nativeBlock);
    ResourceWriter_Add(writer, kResTypeRleD, id, nullptr, data.data(), static_cast<uint32_t>(data.size()));
}

// Two 3 x 2 frames: frame 0 a copy run and a fill run; frame 1 a skip and a
// single pixel on its second row.
std::vector<uint32_t> TwoFrames()
{
    uint32_t pair;
    // Copied through memory so that the two pixels keep their left to right order, whatever the
    // byte order.
    const uint16_t copy[2] = {0x0401, 0x0402};
    std::memcpy(&pair, copy, 4);
    const uint32_t fill = 0x7C1F7C1Fu;
    // Copy data is padded to four bytes. On a little-endian machine the low half comes first in
    // memory, so the pixel 0x0003 leads and two zero bytes follow.
    uint32_t lone = 0x0003;
    // A row token counts the bytes of the row's tokens and data: 8 is a copy token plus its pair,
    // 12 is a skip token, a copy token and the padded pixel. A row of 0 bytes is empty and leaves
    // that line undrawn. The fill of 6 bytes covers three pixels, and the skip of 4 passes two.
    return {Token(kRLERow, 8),  Token(kRLECopy, 4), pair,
            Token(kRLERow, 8),  Token(kRLEFill, 6), fill,
            Token(kRLEEnd, 0),  Token(kRLERow, 0),  Token(kRLERow, 12),
            Token(kRLESkip, 4), Token(kRLECopy, 2), lone,
            Token(kRLEEnd, 0)};
}

TEST_F(SpriteCreationTest, RunLengthResourceBecomesAFramePerStream)
{
    ResourceWriter writer;
    AddRLE(&writer, 200, Block({3, 2, 16, 0, 2}, TwoFrames()));
    OpenResources(writer);
    // A limit of 0 takes both frames of the resource; 1 takes the first and leaves the other
    // stream out.
    for (const int32_t limit : {0, 1}) {
        SCOPED_TRACE(limit);
        Sprite* sprite = nullptr;
        ASSERT_EQ(CreateSpriteFromRLE(&sprite, 200, limit, 0), kSpriteNoError);
        const int32_t count = limit == 0 ? 2 : 1;
        EXPECT_EQ(sprite->frameCount, count);
        EXPECT_EQ(sprite->lastIndex, count - 1);
        EXPECT_EQ(sprite->ownsRleBlock, 1);
        EXPECT_EQ(sprite->currentFrame, sprite->frames[0]);
        // A run-length frame has a rectangle but no port; its pixels exist only in the stream.
        EXPECT_EQ(sprite->frames[0]->port, nullptr);
        EXPECT_EQ(RectWidth(sprite->frames[0]->frameRect), 3);
        EXPECT_EQ(RectHeight(sprite->frames[0]->frameRect), 2);
        LockSpriteFrames(sprite);
        SpriteFrame* canvas = MakeCanvas(0, 0, 3, 2, 16);
        DrawSpriteAt(sprite, canvas, BlitRLESprite, 0, 0);
        EXPECT_EQ(PortPixels(canvas), Pixels({0x0401, 0x0402, 0, 0x7C1F, 0x7C1F, 0x7C1F}));
        if (count == 2) {
            SelectSpriteFrame(sprite, 1);
            // Frame 1 goes over frame 0 without clearing the canvas, so its empty first row and
            // its skip must leave the old pixels; only the last one changes.
            DrawSpriteAt(sprite, canvas, BlitRLESprite, 0, 0);
            EXPECT_EQ(PortPixels(canvas), Pixels({0x0401, 0x0402, 0, 0x7C1F, 0x7C1F, 0x0003}));
        }
        UnlockSpriteFrames(sprite);
        DisposeSprite(&sprite);
        DisposeSpriteFrame(&canvas);
    }
}

TEST_F(SpriteCreationTest, DamagedRunLengthResourcesAreRefusedWithACode)
{
    uint32_t pixel = 0x0001;
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int16_t result;
    };
    // Widths are counted in bytes: 3 pixels at 16 bits make 6, so a skip of 6 and a copy of 2
    // reach 8. The copy of 6 has no data after it, the row of 4000 runs past the end, and a third
    // frame is announced where two streams exist. 0x07000002 has 7 in its opcode byte, and the
    // skip at the top level has no row token before it.
    const std::vector<Case> cases = {
        {"header only", Block({3, 2, 16, 0, 1}, {}), kSpriteBadArgument},
        {"short header", std::vector<uint8_t>(10, 0), kSpriteBadArgument},
        {"8-bit depth in rlëD", Block({3, 2, 8, 0, 1}, {Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"zero width", Block({0, 2, 16, 0, 1}, {Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"zero height", Block({3, 0, 16, 0, 1}, {Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"zero frames", Block({3, 2, 16, 0, 0}, {Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"negative frames", Block({3, 2, 16, 0, -3}, {Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"more frames than streams", Block({3, 2, 16, 0, 3}, TwoFrames()), kSpriteBadArgument},
        {"more rows than the height",
         Block({3, 1, 16, 0, 1}, {Token(kRLERow, 0), Token(kRLERow, 0), Token(kRLEEnd, 0)}), kSpriteBadArgument},
        {"run past the width",
         Block({3, 1, 16, 0, 1}, {Token(kRLERow, 8), Token(kRLESkip, 6), Token(kRLECopy, 2), pixel, Token(kRLEEnd, 0)}),
         kSpriteBadArgument},
        {"copy data past the block", Block({3, 1, 16, 0, 1}, {Token(kRLERow, 8), Token(kRLECopy, 6)}),
         kSpriteBadArgument},
        {"row length past the block", Block({3, 1, 16, 0, 1}, {Token(kRLERow, 4000), Token(kRLEEnd, 0)}),
         kSpriteBadArgument},
        {"invalid opcode", Block({3, 1, 16, 0, 1}, {Token(kRLERow, 4), 0x07000002u, Token(kRLEEnd, 0)}),
         kSpriteBadArgument},
        {"run token at the top level", Block({3, 1, 16, 0, 1}, {Token(kRLESkip, 2), Token(kRLEEnd, 0)}),
         kSpriteBadArgument},
        {"no end token", Block({3, 1, 16, 0, 1}, {Token(kRLERow, 0)}), kSpriteBadArgument},
    };
    ResourceWriter writer;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<uint8_t>& b = cases[i].block;
        // A block shorter than the header is stored as it is, since ToResourceOrder would swap
        // bytes past its end.
        if (b.size() < 16) {
            ResourceWriter_Add(&writer, kResTypeRleD, static_cast<int16_t>(300 + i), nullptr, b.data(),
                               static_cast<uint32_t>(b.size()));
        } else {
            AddRLE(&writer, static_cast<int16_t>(300 + i), b);
        }
    }
    OpenResources(writer);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Sprite* sprite = reinterpret_cast<Sprite*>(&writer);  // must be cleared
        EXPECT_EQ(CreateSpriteFromRLE(&sprite, static_cast<int16_t>(300 + i), 0, 0), cases[i].result);
        EXPECT_EQ(sprite, nullptr);
    }
    Sprite* sprite = nullptr;
    // An absent resource gets a code of its own, apart from the one for damaged data.
    EXPECT_EQ(CreateSpriteFromRLE(&sprite, 999, 0, 0), kSpriteResourceMissing);
}

// A 100 x 60 picture of 16-bit pixels whose value is its (x, y) packed.
std::vector<uint8_t> Sheet(int32_t width, int32_t height)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = 16;
    for (int32_t y = 0; y < height; ++y) {
        // Seven bits for x keep columns and rows apart as long as x stays under 128; at (7, 3) the
        // value is 3 x 128 + 7 = 391.
        for (int32_t x = 0; x < width; ++x) image.pixels16.push_back(static_cast<uint16_t>(y << 7 | x));
    }
    return EncodePict(image);
}

TEST_F(SpriteCreationTest, PictureSheetsAreCutRowByRow)
{
    ResourceWriter writer;
    const std::vector<uint8_t> sheet = Sheet(100, 60);
    ResourceWriter_Add(&writer, kResTypePict, 128, nullptr, sheet.data(), static_cast<uint32_t>(sheet.size()));
    // The same picture goes in under a second id to serve as the mask, because a mask with the
    // picture's own id is refused.
    ResourceWriter_Add(&writer, kResTypePict, 129, nullptr, sheet.data(), static_cast<uint32_t>(sheet.size()));
    OpenResources(writer);
    struct Case {
        const char* name;
        int16_t width, height, hGap, vGap;
        int32_t count, flags;
        int16_t maskId;
        int16_t result;
        // In sheet coordinates, as top, left, bottom, right, in the order the frames are cut.
        std::vector<Rect> frames;
    };
    // With count 0, 100 / 30 gives three across and 60 / 30 two down, so six frames fit and asking
    // for 7 fails. With gaps of 5 and 10 the left edges are 0, 35 and 70; the third frame ends at
    // exactly 100, so no gap is needed after it, and the next row starts at 20 + 10 = 30.
    const std::vector<Case> cases = {
        {"count 0: as many as fit",
         30,
         30,
         0,
         0,
         0,
         0,
         0,
         kSpriteNoError,
         {{0, 0, 30, 30}, {0, 30, 30, 60}, {0, 60, 30, 90}, {30, 0, 60, 30}, {30, 30, 60, 60}, {30, 60, 60, 90}}},
        {"one too many", 30, 30, 0, 0, 7, 0, 0, kSpriteSheetTooSmall, {}},
        {"gaps",
         30,
         20,
         5,
         10,
         4,
         0,
         0,
         kSpriteNoError,
         {{0, 0, 20, 30}, {0, 35, 20, 65}, {0, 70, 20, 100}, {30, 0, 50, 30}}},
        {"frame wider than the sheet", 120, 10, 0, 0, 1, 0, 0, kSpriteSheetTooSmall, {}},
        {"count 0 on a sheet too small", 120, 10, 0, 0, 0, 0, 0, kSpriteSheetTooSmall, {}},
        {"zero frame width", 0, 10, 0, 0, 0, 0, 0, kSpriteBadArgument, {}},
        {"zero frame height", 10, 0, 0, 0, 0, 0, 0, kSpriteBadArgument, {}},
        {"mask is the picture", 30, 30, 0, 0, 1, kSpriteWithMask, 128, kSpriteRefused, {}},
        {"mask missing", 30, 30, 0, 0, 1, kSpriteWithMask, 140, kSpriteResourceMissing, {}},
        {"with a mask", 50, 60, 0, 0, 0, kSpriteWithMask, 129, kSpriteNoError, {{0, 0, 60, 50}, {0, 50, 60, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = nullptr;
        EXPECT_EQ(CreateSpriteFromPictures(nullptr, &sprite, 128, c.maskId, c.width, c.height, c.hGap, c.vGap, c.count,
                                           c.flags),
                  c.result);
        if (c.result != kSpriteNoError) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        ASSERT_EQ(sprite->frameCount, static_cast<int32_t>(c.frames.size()));
        EXPECT_EQ(sprite->lastIndex, sprite->frameCount - 1);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Rect& r = sprite->frames[i]->frameRect;
            EXPECT_EQ(std::vector<int16_t>({r.top, r.left, r.bottom, r.right}),
                      std::vector<int16_t>({c.frames[i].top, c.frames[i].left, c.frames[i].bottom, c.frames[i].right}));
            // Frames cut from a sheet point at the sprite's shared ports instead of holding pixels
            // of their own.
            EXPECT_EQ(sprite->frames[i]->port, sprite->sheet);
            EXPECT_EQ(sprite->frames[i]->maskPort, sprite->maskSheet);
        }
        // The picture is drawn as stored; the mask sheet is inverted.
        EXPECT_EQ(PixelAt(sprite->frames[0], 7, 3), (3 << 7 | 7));
        if (sprite->maskSheet != nullptr) {
            LockFrame(sprite->frames[1]);
            uint16_t mask;
            // rowTable gives whole sheet rows, and the 7 counts from the sheet's left edge, not
            // from this frame's at 50, so this is the mask for the pixel (7, 3) checked above. 391
            // inverted within 15 bits is 0x7E78.
            std::memcpy(&mask, sprite->frames[1]->maskBaseAddr + sprite->frames[1]->rowTable[3] + 7 * 2, 2);
            EXPECT_EQ(mask, static_cast<uint16_t>(~(3 << 7 | 7) & 0x7FFF));
        }
        DisposeSprite(&sprite);
    }
    Sprite* sprite = nullptr;
    EXPECT_EQ(CreateSpriteFromPictures(nullptr, &sprite, 150, 0, 10, 10, 0, 0, 0, 0), kSpriteResourceMissing);
}

TEST_F(SpriteCreationTest, IconFramesGetAMaskOpaqueWhereTheIconIs)
{
    // Two 3 x 2 icons; index 0 white, 1 red, 2 blue; the mask leaves the
    // first pixel of every row out.
    ResourceWriter writer;
    for (int16_t i = 0; i < 2; ++i) {
        PictImage image;
        image.width = 3;
        image.height = 2;
        image.pixelSize = 8;
        image.indexes = {0, 1, 2, 0, 2, 1};
        image.colors = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0}, {0, 0, 0xFFFF}};
        // Icon masks run the other way round from frame masks: here 1 is opaque, while a frame's
        // mask is non-zero where it is transparent.
        const std::vector<uint8_t> icon = EncodeCIcon(image, {0, 1, 1, 0, 1, 1});
        ResourceWriter_Add(&writer, kResTypeCicn, static_cast<int16_t>(400 + i), nullptr, icon.data(),
                           static_cast<uint32_t>(icon.size()));
    }
    OpenResources(writer);
    Sprite* sprite = nullptr;
    ASSERT_EQ(CreateSpriteFromPictureFrames(nullptr, &sprite, 400, 2, kSpriteWithMask), kSpriteNoError);
    ASSERT_EQ(sprite->frameCount, 2);
    // Looking at the second frame shows that later icons of the series get a mask too.
    SpriteFrame* frame = sprite->frames[1];
    ASSERT_NE(frame->maskPort, nullptr);
    LockFrame(frame);
    const auto maskAt = [frame](int32_t x, int32_t y) {
        uint16_t v;
        std::memcpy(&v, frame->maskBaseAddr + frame->rowTable[y] + x * 2, 2);
        return v;
    };
    EXPECT_EQ(std::vector<uint16_t>({maskAt(0, 0), maskAt(1, 0), maskAt(2, 0), maskAt(0, 1)}),
              std::vector<uint16_t>({0xFFFF, 0, 0, 0xFFFF}));  // normalised: all ones
    EXPECT_EQ(PixelAt(frame, 0, 0), 0);                        // transparent pixels are cleared
    // Red fills the top five of the 15 colour bits and blue the lowest five.
    EXPECT_EQ(PixelAt(frame, 1, 0), 0x7C00);
    EXPECT_EQ(PixelAt(frame, 2, 0), 0x001F);
    UnlockFrame(frame);
    DisposeSprite(&sprite);

    // A missing icon in the series fails the whole sprite.
    EXPECT_EQ(CreateSpriteFromPictureFrames(nullptr, &sprite, 400, 3, 0), kSpriteResourceMissing);
    EXPECT_EQ(sprite, nullptr);
}

}  // namespace spritecreation
