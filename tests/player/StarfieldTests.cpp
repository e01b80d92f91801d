/*
 * Checks how the background stars are placed around the player and how they move. InitStarfield is
 * run from a known seed, and the tests then repeat the same random draws by hand to predict each
 * star's frame, position and depth. The seed left behind is compared too, so an extra, missing or
 * reordered draw is noticed. Other tests cover the cases with no stars at all and the scrolling,
 * where a star's shift is the ship's movement times its depth.
 */
#include <gtest/gtest.h>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/Preferences.h"
#include "game/player/Starfield.h"
#include "game/player/Util.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSeed = 4242;

// The record tables, a world of the given size (only its rectangle is read),
// a star sprite of 7 frames and the player at (1000, -300) in system 3.
class StarfieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        star_.frameCount = 7;
        StarGraphic = &star_;
        GameWorld = &world_;
        Ships[0].systemIndex = 3;
        Ships[0].x = 1000.0f;
        Ships[0].y = -300.0f;
        Prefs.starfieldOn = 1;
    }
    void TearDown() override
    {
        // Both globals point at members of this fixture, so they are cleared before it goes away.
        StarGraphic = nullptr;
        GameWorld = nullptr;
        Prefs.starfieldOn = 1;
        DisposeArrays();
    }
    // A Rect takes top, left, bottom, right, hence height before width.
    void SetWorldSize(int16_t width, int16_t height) { world_.originRect = Rect{0, 0, height, width}; }
    // Entries marked shown that InitStarfield must overwrite or hide.
    static void MarkAllShown()
    {
        for (int i = 0; i < kStarfieldCount; ++i) Starfield[i].visible = 1;
    }
    static int ShownCount()
    {
        int n = 0;
        // visible holds 1 or 0 here, so the sum is the number of stars shown.
        for (int i = 0; i < kStarfieldCount; ++i) n += Starfield[i].visible;
        return n;
    }

    Sprite star_{};
    SpriteWorld world_{};
};

// The same draws, in the same order, from the same seed.
TEST_F(StarfieldTest, StarsFollowTheDrawsOfTheirPlaceAndDepth)
{
    struct Case {
        int16_t width;
        int16_t height;
        bool motion;
        int stars;
    };
    // One star is placed for each full 30 pixels of height: 480 gives 16, 600 gives 20 and 29
    // gives none. The width has no effect on the number. 768 would give 25 and is cut to the
    // table's size.
    const Case cases[] = {
        {446, 480, true, 16}, {446, 480, false, 16}, {830, 768, true, 20},  // 25 asked for; the table holds 20
        {446, 29, true, 0},   {446, 600, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " motion " << c.motion);
        SetWorldSize(c.width, c.height);
        Prefs.starfieldOn = c.motion ? 1 : 0;
        MarkAllShown();
        RandomSeed = kSeed;
        InitStarfield();
        const uint32_t after = RandomSeed;

        // Starts the same sequence again. The draws must be repeated in InitStarfield's order,
        // frame, x, y and then depth, because each one depends on the seed left by the one before.
        RandomSeed = kSeed;
        for (int i = 0; i < c.stars; ++i) {
            const StarfieldTable& s = Starfield[i];
            EXPECT_EQ(s.visible, 1) << i;
            EXPECT_EQ(s.frame, RandomInt(7)) << i;
            // The stars are spread over a rectangle of the world's size centred on the ship. At
            // width 446 the offset is 1000 - 223, so x starts at 777.
            EXPECT_EQ(s.x, static_cast<float>(RandomInt(c.width) + 1000 - c.width / 2)) << i;
            EXPECT_EQ(s.y, static_cast<float>(RandomInt(c.height) - 300 - c.height / 2)) << i;
            // Without motion the depth is 0 and no number is drawn for it, so a star uses three
            // draws instead of four. The conditional skips RandomInt in that case, which keeps the
            // replay in step.
            EXPECT_EQ(s.depthFactor, c.motion ? RandomInt(35) * 0.01f : 0.0f) << i;
        }
        EXPECT_EQ(RandomSeed, after) << "no draw beyond the stars placed";
        EXPECT_EQ(ShownCount(), c.stars) << "the entries past the stars are hidden";
    }
}

TEST_F(StarfieldTest, NoStarsWithoutFramesOrInAnObscuredSystem)
{
    SetWorldSize(446, 480);

    // A sprite without frames would draw RandomInt(0), which reseeds.
    star_.frameCount = 0;
    MarkAllShown();
    RandomSeed = kSeed;
    InitStarfield();
    EXPECT_EQ(ShownCount(), 0);
    EXPECT_EQ(RandomSeed, kSeed) << "nothing drawn";

    star_.frameCount = 7;
    // An obscurity of -1 hides the stars although the sprite has frames again. The seed still has
    // its value from above, so it also shows that nothing was drawn.
    SystemAt(3).obscurity = -1;
    MarkAllShown();
    InitStarfield();
    EXPECT_EQ(ShownCount(), 0);
    EXPECT_EQ(RandomSeed, kSeed);
}

TEST_F(StarfieldTest, ScrollMovesShownStarsAgainstTheShipByTheirDepth)
{
    struct Star {
        uint8_t visible;
        float depth;
        float x;
        float y;
    };
    const Star before[] = {
        {1, 0.5f, 100.0f, 200.0f}, {1, 0.0f, 100.0f, 200.0f}, {0, 0.25f, 100.0f, 200.0f}, {1, 0.25f, -40.0f, 8.0f}};
    // The ship moves by (10, -4). A star at depth 0.5 shifts by (-5, 2), one at 0.25 by (-2.5, 1),
    // and one at depth 0 stays put. The hidden star keeps its place despite its depth. These
    // products are exact in floating point, so plain equality works.
    const Star after[] = {
        {1, 0.5f, 95.0f, 202.0f}, {1, 0.0f, 100.0f, 200.0f}, {0, 0.25f, 100.0f, 200.0f}, {1, 0.25f, -42.5f, 9.0f}};
    ClearStarfield();
    for (int i = 0; i < 4; ++i) {
        Starfield[i] = StarfieldTable{nullptr, before[i].visible, 0, before[i].depth, before[i].x, before[i].y};
    }
    ScrollStarfield(10.0f, -4.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Starfield[i].x, after[i].x) << i;
        EXPECT_EQ(Starfield[i].y, after[i].y) << i;
    }
}

}  // namespace
