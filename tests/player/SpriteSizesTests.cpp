/*
 * Checks how big a sprite is taken to be, and what is answered when it has no usable frame. The
 * plain size calls are given hand-made sprites and fall back to 32. The calls for a stellar or a
 * ship class go through the record tables, take the larger side of the current frame, and
 * otherwise return a fixed size and write a warning to the debug log. The record tests therefore
 * run in a folder of their own with the log open, and compare both the size and the lines each
 * call added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/SpriteTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/SpriteSizes.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/game/DebugLogFile.h"
#include "tests/game/UniverseFixture.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// A sprite of hand-made frames: frame i is (10 + i) wide and (20 + i) high.
struct FakeSprite {
    // The sprite points into this object's own arrays, so a copy would still refer to the
    // original's frames. At most 3 frames fit. With 0 the frame table is null, which is the sprite
    // without frames.
    explicit FakeSprite(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // A Rect lists top, left, bottom, right, so the first of the two computed values is
            // the height.
            storage[i].frameRect = Rect{0, 0, static_cast<int16_t>(20 + i), static_cast<int16_t>(10 + i)};
            table[i] = &storage[i];
        }
        sprite.frames = frames > 0 ? table : nullptr;
        sprite.frameCount = frames;
    }
    SpriteFrame storage[3]{};
    SpriteFrame* table[3]{};
    Sprite sprite{};
};

TEST(SpriteSizeTest, CurrentFrameOrThirtyTwo)
{
    struct Case {
        int frames;
        int32_t index;
        int16_t width;
        int16_t height;
    };
    // With 3 frames the valid indexes are 0 to 2. Index 2 gives 12 by 22, while 3 and -1 lie just
    // outside and fall back to 32 by 32, as does a sprite with no frames.
    const Case cases[] = {
        {3, 0, 10, 20}, {3, 2, 12, 22}, {3, 3, 32, 32}, {3, -1, 32, 32}, {0, 0, 32, 32},
    };
    for (const Case& c : cases) {
        FakeSprite fake(c.frames);
        fake.sprite.frameIndex = c.index;
        EXPECT_EQ(GetSpriteWidth(&fake.sprite), c.width) << c.frames << " frames, index " << c.index;
        EXPECT_EQ(GetSpriteHeight(&fake.sprite), c.height) << c.frames << " frames, index " << c.index;
    }
    EXPECT_EQ(GetSpriteWidth(nullptr), 32);
    EXPECT_EQ(GetSpriteHeight(nullptr), 32);
}

TEST(SpriteSizeTest, SizeIsTheLargerSideOfThePlacedRectangle)
{
    Sprite sprite{};
    sprite.destRect = Rect{5, 7, 45, 17};  // 10 wide, 40 high
    EXPECT_EQ(GetSpriteSize(&sprite), 40);
    sprite.destRect = Rect{0, 0, 12, 64};
    EXPECT_EQ(GetSpriteSize(&sprite), 64);
    EXPECT_EQ(GetSpriteSize(nullptr), 32);
}

// Stellar 5 (type 3) lies in the player's system 2; stellar 6 of the same
// type lies elsewhere; stellar 7's type has no sprite; stellar 8's type has a
// sprite without frames. Ship class 10 draws with class 11's sprite, class 12
// names none and class 13 one without frames.
class RecordSpriteSizeTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        previous_ = fs::current_path();
        // The log is opened by a bare file name, so the current folder has to be changed first.
        // The old one is kept for TearDown.
        fs::current_path(folder_);
        std::ofstream(folder_ / "debuglog.txt").put('x');
        OpenDebugLog("debuglog.txt");
        ASSERT_TRUE(IsDebugLogOpen());
        // Remembers how much text the log holds once it is open. NewLogLines cuts that off,
        // leaving what the tests themselves caused.
        heading_ = ReadDebugLog(folder_).size();

        Ships[0].systemIndex = 2;
        // Stellars 5, 7 and 8 sit in scattered slots of the system, the last in slot 15, so the
        // search has to go through the list. Stellar 6 is left out although its type has a good
        // sprite.
        SystemAt(2).stellars[4] = 5;
        SystemAt(2).stellars[9] = 7;
        SystemAt(2).stellars[15] = 8;
        StellarAt(5).graphic = StellarAt(6).graphic = 3;
        StellarAt(7).graphic = 4;
        StellarAt(8).graphic = 9;
        StellarGraphics[3] = &large_.sprite;
        StellarGraphics[9] = &empty_.sprite;
        ShipClasses[10].spriteSourceClass = 11;
        ShipClasses[12].spriteSourceClass = -1;
        ShipClasses[13].spriteSourceClass = 13;
        ShipMasterSprites[kShipBaseSprite][11] = &small_.sprite;
        ShipMasterSprites[kShipBaseSprite][13] = &empty_.sprite;
    }
    void TearDown() override
    {
        // The tables point at sprites that are members of this fixture. They are cleared here so
        // that no pointer outlives the object.
        StellarGraphics[3] = StellarGraphics[9] = nullptr;
        ShipMasterSprites[kShipBaseSprite][11] = ShipMasterSprites[kShipBaseSprite][13] = nullptr;
        CloseDebugLog();
        fs::current_path(previous_);
        UniverseTest::TearDown();
    }
    std::string NewLogLines() { return ReadDebugLog(folder_).substr(heading_); }

    FakeSprite large_{3};
    FakeSprite small_{2};
    FakeSprite empty_{0};
    fs::path previous_;
    size_t heading_ = 0;
};

TEST_F(RecordSpriteSizeTest, StellarSizeOrWarningAndOneHundredFifty)
{
    // Frame 1 is 11 wide and 21 high, so stellar 5 must report 21. Frame 0 would give 20, which
    // shows whether the current frame is used.
    large_.sprite.frameIndex = 1;
    struct Case {
        int16_t stellar;
        int16_t size;
        const char* log;
    };
    // The warning names the record by its index plus 128: stellar 6 appears as 134, and the
    // out-of-range -1 and 2048 as 127 and 2176.
    const Case cases[] = {
        {5, 21, ""},
        {6, 150, "warning: tried to get size of nonexistent sprite for stellar 134\n"},
        {7, 150, "warning: tried to get size of nonexistent sprite for stellar 135\n"},
        {8, 150, "warning: tried to get size of nonexistent sprite for stellar 136\n"},
        {-1, 150, "warning: tried to get size of nonexistent sprite for stellar 127\n"},
        {2048, 150, "warning: tried to get size of nonexistent sprite for stellar 2176\n"},
    };
    for (const Case& c : cases) {
        // The log keeps growing through the loop, so the comparison starts at the length before
        // this call. An empty expected text means nothing may be logged.
        const size_t before = NewLogLines().size();
        EXPECT_EQ(GetStellarSpriteSize(c.stellar), c.size) << c.stellar;
        EXPECT_EQ(NewLogLines().substr(before), c.log) << c.stellar;
    }
}

TEST_F(RecordSpriteSizeTest, ShipClassSizeOrWarningAndSeventyFive)
{
    struct Case {
        int16_t shipClass;
        int16_t size;
        const char* log;
    };
    // Class 10 takes the 10 by 20 first frame of class 11's sprite and reports 20. The others give
    // 75 and a warning with the index plus 128, including 768, which has no class record.
    const Case cases[] = {
        {10, 20, ""},
        {12, 75, "warning: tried to get size of nonexistent sprite for ship class 140\n"},
        {13, 75, "warning: tried to get size of nonexistent sprite for ship class 141\n"},
        {768, 75, "warning: tried to get size of nonexistent sprite for ship class 896\n"},
    };
    for (const Case& c : cases) {
        const size_t before = NewLogLines().size();
        EXPECT_EQ(GetShipClassSpriteSize(c.shipClass), c.size) << c.shipClass;
        EXPECT_EQ(NewLogLines().substr(before), c.log) << c.shipClass;
    }
}

}  // namespace
