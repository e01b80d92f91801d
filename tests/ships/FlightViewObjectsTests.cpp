// The stars, boxes, asteroids, target brackets, indicators and overlay timers
// of the flight view, drawn into the sample universe's sprite world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/ai/ShipAIDispatch.h"
#include "game/data/SpriteSetup.h"
#include "game/data/SpriteTables.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/FlightBackground.h"
#include "game/ships/FlightIndicators.h"
#include "game/ships/OverlayTimers.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/TargetBrackets.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Checks what the flight view's drawing and timer calls leave behind in sprites, object tables and
// counters. The fixture starts the whole flight through FlightTest, then quiets the global
// switches, bracket sizes, stars and asteroids, so that a test can fill the slots it needs, make
// the draw call and read back place, frame and blend levels. These globals outlive a test, so
// TearDown sets switches and counters back before the base class takes the world down. Object
// positions are given as offsets from the player's ship, which is drawn at ViewCenter. The two
// bracket tests share the corner and hidden checks, PixelOf reads the frame buffers for the
// message line, and the last test goes through UpdateFrame instead of single draw calls.
class FlightViewTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here; going on would touch tables and sprites of a world that may not
        // exist.
        if (HasFatalFailure()) return;
        std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
        DisplayOnlyPass = false;
        DoubleSpeed = false;
        AsteroidSlotZeroRequest = false;
        // Both sizes shrink from draw to draw, so a value left by an earlier test would widen the
        // first brackets drawn here.
        NavBracketSize = TargetBracketSize = 0.0f;
        for (int i = 0; i < kStarfieldCount; ++i) Starfield[i].visible = 0;
        for (int i = 0; i < kAsteroidCount; ++i) Asteroids[i].inUse = 0;
    }
    void TearDown() override
    {
        std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
        DisplayOnlyPass = DoubleSpeed = AsteroidSlotZeroRequest = false;
        // -1 is the resting value of these counters: the timer tests below show that the panel and
        // the message line stay at -1 once they are there.
        AttackWarningCounter = -1;
        NavMapPanelCounter = -1;
        StatusMessageLine.remainingFrames = -1;
        FlightTest::TearDown();
    }

    static StarSystem& CurrentSystem() { return SystemAt(GetCurrentSystem()); }
    static float PlayerX() { return Ships[0].x; }
    static float PlayerY() { return Ships[0].y; }

    // Puts a box on the player with no drift and no spin, so that a test changes just the fields
    // it is about. The box is not collectable, and the slot keeps the sprite it already has.
    static CargoBox& StillBox(int index, float life, int16_t kind = 0)
    {
        CargoBox& box = CargoBoxes[index];
        box.x = PlayerX();
        box.y = PlayerY();
        box.dx = box.dy = 0.0f;
        box.life = life;
        box.spinAngle = 5.0f;
        box.spin = 0;
        box.kind = kind;
        box.collectable = 0;
        return box;
    }

    // Fills an asteroid slot at a world position, without drift or spin. Setting inUse again lets
    // a loop reuse a slot that the previous case had freed.
    static AsteroidObject& StillAsteroid(int index, float x, float y)
    {
        AsteroidObject& a = Asteroids[index];
        a.x = x;
        a.y = y;
        a.dx = a.dy = 0.0f;
        a.frame = 0.0f;
        a.spin = 0.0f;
        a.hitPoints = 100;
        a.type = 0;
        a.inUse = 1;
        return a;
    }
};

TEST_F(FlightViewTest, StarsTakeTheLevelOfTheSystemHaze)
{
    struct Case {
        int16_t haze;
        int16_t level;
    };
    // Haze 0 is a case of its own with the full level 32. From haze 1 the level starts low at 2
    // and climbs with the haze, 10 giving 9 and 32 giving 28, until it stands at 29 for both 50
    // and 100.
    const Case cases[] = {{0, 32}, {1, 2}, {10, 9}, {32, 28}, {50, 29}, {100, 29}};
    StarfieldTable& star = Starfield[0];
    ASSERT_NE(star.sprite, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.haze);
        CurrentSystem().obscurity = c.haze;
        star.visible = 1;
        star.frame = 0;
        star.x = PlayerX();
        star.y = PlayerY();
        DrawStarfield();
        const Sprite* s = star.sprite;
        EXPECT_EQ(s->visible, 1);
        EXPECT_EQ(s->drawProc, BlitRLESpriteTinted);
        // The haze goes into the three colour levels alone; blend level and tint amount are the
        // same in every case.
        EXPECT_EQ(s->blendLevel, 32);
        EXPECT_EQ(s->tintAmount, 0);
        EXPECT_EQ(s->redLevel, c.level);
        EXPECT_EQ(s->greenLevel, c.level);
        EXPECT_EQ(s->blueLevel, c.level);
    }
}

TEST_F(FlightViewTest, StarsArePlacedByTheirFullSizeAndHiddenWhenNotVisible)
{
    StarfieldTable& star = Starfield[0];
    ASSERT_NE(star.sprite, nullptr);
    star.visible = 1;
    star.frame = 0;
    // The fractions show that offsets are cut towards zero: 10.7 becomes 10 and -20.7 becomes -20,
    // where rounding down would give -21. The sprite's whole width and height are then taken off,
    // so its bottom right corner, not its middle, lies on the point.
    star.x = PlayerX() + 10.7f;
    star.y = PlayerY() - 20.7f;
    DrawStarfield();
    const Sprite* s = star.sprite;
    EXPECT_EQ(s->destRect.left, ViewCenter.h + 10 - GetSpriteWidth(s));
    EXPECT_EQ(s->destRect.top, ViewCenter.v - 20 - GetSpriteHeight(s));

    star.visible = 0;
    DrawStarfield();
    EXPECT_EQ(s->visible, 0);
}

// A star more than twice its size past one edge jumps by the world's size
// plus twice its own to the other side, at a new random place along it.
TEST_F(FlightViewTest, StarsLeavingTheViewComeBackOnTheOtherSide)
{
    StarfieldTable& star = Starfield[0];
    Sprite* s = star.sprite;
    ASSERT_NE(s, nullptr);
    star.visible = 1;
    star.frame = 0;
    // One draw comes first, so that the width and height the cases are built from belong to the
    // sprite as the star's frame 0 leaves it.
    DrawStarfield();
    const int32_t w = GetSpriteWidth(s), h = GetSpriteHeight(s);
    const int32_t worldW = RectWidth(GameWorld->screenRect), worldH = RectHeight(GameWorld->screenRect);
    struct Case {
        const char* name;
        int32_t left, top;  // where it was drawn last
        float dx, dy;       // expected jump on the axis that wrapped
        bool newY;          // the other coordinate drawn anew: y, else x
    };
    // The limit is measured at the sprite's middle and is strict. With w = 4 the "left" case has
    // its left edge at -8 - 2 - 1 = -11 and its middle at -9, one past the limit of -8, so the
    // star wraps. The "inside" case puts the middle exactly on the left and bottom limits, and the
    // star stays.
    const Case cases[] = {
        {"left", static_cast<int32_t>(-2 * w - w / 2 - 1), 100, static_cast<float>(2 * w + worldW), 0, true},
        {"right", static_cast<int32_t>(2 * w + worldW - w / 2 + 1), 100, -static_cast<float>(2 * w + worldW), 0, true},
        {"top", 100, static_cast<int32_t>(-2 * h - h / 2 - 1), 0, static_cast<float>(2 * h + worldH), false},
        {"bottom", 100, static_cast<int32_t>(2 * h + worldH - h / 2 + 1), 0, -static_cast<float>(2 * h + worldH),
         false},
        {"inside", static_cast<int32_t>(-2 * w - w / 2), static_cast<int32_t>(2 * h + worldH - h / 2), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The star's own position is the same in all cases, so what decides the wrap is the place
        // where its sprite was last drawn. Both are set anew for each case because the draw
        // changes them.
        star.x = 1000.0f;
        star.y = 2000.0f;
        PlaceSpriteAt(s, static_cast<int16_t>(c.left), static_cast<int16_t>(c.top));
        DrawStarfield();
        if (c.dx != 0.0f) {
            EXPECT_EQ(star.x, 1000.0f + c.dx);
            // The new coordinate is random, so only its range is checked: half the world's height
            // to either side of the player, with the lower end included and the upper one not.
            EXPECT_GE(star.y, PlayerY() - worldH / 2);
            EXPECT_LT(star.y, PlayerY() + worldH / 2);
        } else if (c.dy != 0.0f) {
            EXPECT_EQ(star.y, 2000.0f + c.dy);
            EXPECT_GE(star.x, PlayerX() - worldW / 2);
            EXPECT_LT(star.x, PlayerX() + worldW / 2);
        } else {
            EXPECT_EQ(star.x, 1000.0f);
            EXPECT_EQ(star.y, 2000.0f);
        }
    }
}

TEST_F(FlightViewTest, BoxesFadeOverTheirLastThirtyTwoSteps)
{
    struct Case {
        float life;  // before the step
        int16_t blend;
    };
    // The blend is 32 less the life left after the step, held between 0 and 31. A life of 33 drops
    // to 32 and gives 0, 21 drops to 20 and gives 12, 1.5 drops to 0.5 and gives 31. A life of 0.5
    // drops to -0.5, and the box is still shown in that step.
    const Case cases[] = {{100.0f, 0}, {33.0f, 0}, {21.0f, 12}, {1.5f, 31}, {0.5f, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        CargoBox& box = StillBox(3, c.life);
        DrawCargoBoxes();
        EXPECT_FLOAT_EQ(box.life, c.life - 1.0f);
        EXPECT_EQ(box.sprite->visible, 1);
        EXPECT_EQ(box.sprite->blendLevel, c.blend);
    }
}

TEST_F(FlightViewTest, BoxesArePlacedByTheirFullSizeAndShowTheirSpinFrame)
{
    CargoBox& box = StillBox(7, 100.0f);
    box.x += 30.5f;
    box.dx = 2.0f;
    box.spin = 1;
    // A full turn is 36 steps: 35.5 + 1 = 36.5 wraps to 0.5, which shows frame 0. The drift is
    // added before the sprite is placed, so the offset is 30.5 + 2 = 32.5, cut to 32.
    box.spinAngle = 35.5f;
    DrawCargoBoxes();
    const Sprite* s = box.sprite;
    EXPECT_FLOAT_EQ(box.x, PlayerX() + 32.5f);
    EXPECT_FLOAT_EQ(box.spinAngle, 0.5f);
    EXPECT_EQ(s->frameIndex, 0);
    EXPECT_EQ(s->destRect.left, ViewCenter.h + 32 - GetSpriteWidth(s));
    EXPECT_EQ(s->destRect.top, ViewCenter.v - GetSpriteHeight(s));
    EXPECT_EQ(s->userData, 7);

    box.spin = -1;
    // Turning backwards wraps at the other end: 0.25 - 1 = -0.75 becomes 35.25. The angle can
    // exceed the number of pictures, so the frame is the whole part modulo the sprite's frame
    // count.
    box.spinAngle = 0.25f;
    DrawCargoBoxes();
    EXPECT_FLOAT_EQ(box.spinAngle, 35.25f);
    EXPECT_EQ(s->frameIndex, 35 % s->frameCount);
}

TEST_F(FlightViewTest, BoxesEndOnTheirLifeOrTheHoldAndOnlyCollectableOnesAskForCollisions)
{
    struct Case {
        const char* name;
        float life;
        bool collectable;
        bool hold;
        bool shown;
        bool present;
    };
    // A box that ends, by its life or by the hold, is hidden and its life set to -2, the mark of
    // an empty slot. A box that merely drifts is shown but leaves the collision flag off.
    const Case cases[] = {
        {"drifting visual box", 50.0f, false, false, true, false},
        {"collectable box", 50.0f, true, false, true, true},
        {"picked up", -1.0f, true, false, false, false},
        {"held", 50.0f, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CargoBoxesPresent speaks for the whole table, so a collectable box left in another slot
        // would set it and spoil the cases that expect false.
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
        CargoBox& box = StillBox(0, c.life);
        box.collectable = c.collectable ? 1 : 0;
        HoldFlags[1] = c.hold;
        // The flag starts as the opposite of what is expected, so that the draw has to write it,
        // whether the answer is true or false.
        CargoBoxesPresent = !c.present;
        DrawCargoBoxes();
        EXPECT_EQ(box.sprite->visible != 0, c.shown);
        EXPECT_EQ(CargoBoxesPresent, c.present);
        if (!c.shown) {
            EXPECT_EQ(box.life, -2.0f);
        }
    }
}

TEST_F(FlightViewTest, BoxOfAKindWithoutAPictureStaysHidden)
{
    // Kinds count from 0, so this one is the first past the end of the graphics. The sprite stays
    // hidden, yet the box lives on and, being collectable, still asks for collision tests.
    CargoBox& box = StillBox(2, 100.0f, kCargoBoxGraphicCount);
    box.collectable = 1;
    DrawCargoBoxes();
    EXPECT_EQ(box.sprite->visible, 0);
    EXPECT_TRUE(CargoBoxesPresent);
}

TEST_F(FlightViewTest, AsteroidsDriftSpinAndArePlacedByHalfTheirSize)
{
    AsteroidObject& a = StillAsteroid(4, PlayerX() + 40.0f, PlayerY() + 50.0f);
    // The drift takes the offset from 40 to 41.5, cut to 41 on screen. The spin takes the frame
    // from 0 to -0.5, which wraps to the frame count less 0.5, so the last picture is shown.
    a.dx = 1.5f;
    a.spin = -0.5f;
    DrawAsteroids();
    const Sprite* s = a.sprite;
    const int32_t count = s->frameCount;
    ASSERT_GT(count, 1);
    EXPECT_EQ(s->visible, 1);
    EXPECT_FLOAT_EQ(a.x, PlayerX() + 41.5f);
    EXPECT_FLOAT_EQ(a.frame, static_cast<float>(count) - 0.5f);
    EXPECT_EQ(s->frameIndex, count - 1);
    EXPECT_EQ(s->blendLevel, 0);
    EXPECT_EQ(s->destRect.left, ViewCenter.h + 41 - GetSpriteWidth(s) / 2);
    EXPECT_EQ(s->destRect.top, ViewCenter.v + 50 - GetSpriteHeight(s) / 2);

    // A display-only pass draws the asteroid without moving it: x stays at the value the first
    // draw gave it.
    DisplayOnlyPass = true;
    DrawAsteroids();
    EXPECT_FLOAT_EQ(a.x, PlayerX() + 41.5f);
    EXPECT_EQ(s->visible, 1);
}

TEST_F(FlightViewTest, AsteroidsThatAreGoneOrLeaveTheViewAreFreed)
{
    struct Case {
        const char* name;
        float dx, dy;  // from the player
        int16_t hitPoints;
        bool hold;
        bool kept;
    };
    // The player is at the view's centre, so an offset of twice the half width plus 200 lies the
    // half width plus 200 beyond the edge, leaving room for the picture's own size.
    const float farH = 2.0f * ViewCenter.h + 200.0f, farV = 2.0f * ViewCenter.v + 200.0f;
    // Negative hit points alone do not free an asteroid: -31999 is kept and -32000 counts as
    // destroyed. Leaving by any of the four sides or being held by HoldFlags[3] frees the slot and
    // hides the sprite as well.
    const Case cases[] = {
        {"in view", 0, 0, 100, false, true},        {"destroyed", 0, 0, -32000, false, false},
        {"worn down", 0, 0, -31999, false, true},   {"held", 0, 0, 100, true, false},
        {"off right", farH, 0, 100, false, false},  {"off left", -farH, 0, 100, false, false},
        {"off bottom", 0, farV, 100, false, false}, {"off top", 0, -farV, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AsteroidObject& a = StillAsteroid(6, PlayerX() + c.dx, PlayerY() + c.dy);
        a.hitPoints = c.hitPoints;
        HoldFlags[3] = c.hold;
        DrawAsteroids();
        EXPECT_EQ(a.inUse != 0, c.kept);
        EXPECT_EQ(a.sprite->visible != 0, c.kept);
    }
}

// An asteroid gone off one side is put just beyond the other, by twice the
// largest asteroid picture.
TEST_F(FlightViewTest, AsteroidLeavingTheViewIsMovedBeyondTheOppositeSide)
{
    // The search starts at 8, so that is the least width used even when the loaded pictures are
    // narrower. Slots without a picture are passed over.
    int16_t largestW = 8;
    for (const Sprite* g : AsteroidGraphics) {
        if (g != nullptr) largestW = std::max(largestW, GetSpriteWidth(g));
    }
    AsteroidObject& a = StillAsteroid(1, PlayerX() + 2.0f * ViewCenter.h + 300.0f, PlayerY());
    DrawAsteroids();
    EXPECT_EQ(a.inUse, 0);
    // The slot is already freed, but the moved position stays in it. With a half width of 300 and
    // a largest picture of 40, x ends 300 + 80 = 380 to the left of the player.
    EXPECT_FLOAT_EQ(a.x, PlayerX() - static_cast<float>(ViewCenter.h + 2 * largestW));
    EXPECT_FLOAT_EQ(a.y, PlayerY());
}

TEST_F(FlightViewTest, MinerRequestMovesTheFirstAsteroidIntoSlotZero)
{
    // Slot 5 is the lowest one in use and so the one to be moved, while 9 must stay. Hit points,
    // type and spin differ from what StillAsteroid sets, so a field missed in the move would show.
    AsteroidObject& from = StillAsteroid(5, PlayerX() + 3.0f, PlayerY() + 4.0f);
    StillAsteroid(9, PlayerX(), PlayerY());
    from.hitPoints = 77;
    from.spin = 0.25f;
    from.type = 1;

    DrawAsteroids();
    EXPECT_EQ(Asteroids[0].inUse, 0) << "no request, no move";

    AsteroidSlotZeroRequest = true;
    DrawAsteroids();
    const AsteroidObject& zero = Asteroids[0];
    EXPECT_EQ(zero.inUse, 1);
    EXPECT_FLOAT_EQ(zero.x, PlayerX() + 3.0f);
    EXPECT_FLOAT_EQ(zero.y, PlayerY() + 4.0f);
    EXPECT_EQ(zero.hitPoints, 77);
    EXPECT_EQ(zero.type, 1);
    EXPECT_FLOAT_EQ(zero.spin, 0.25f);
    // The asteroid is moved, not copied: the old slot is freed and its sprite hidden in the same
    // draw, so it does not appear twice.
    EXPECT_EQ(from.inUse, 0);
    EXPECT_EQ(from.sprite->visible, 0);
    EXPECT_EQ(Asteroids[9].inUse, 1);
}

// Corners top-left, top-right, bottom-right, bottom-left around a centre at
// half size s.
void ExpectCorners(Sprite* const (&brackets)[kBracketCount], int32_t h, int32_t v, int32_t s, int32_t frameBase)
{
    // The bracket pictures are 16 pixels square and stand outside the box of half size s. With h =
    // 300 and s = 64 the left ones start at 300 - 64 - 16 = 220 and the right ones at 364.
    const int32_t expected[kBracketCount][2] = {
        {h - s - 16, v - s - 16}, {h + s, v - s - 16}, {h + s, v + s}, {h - s - 16, v + s}};
    for (int k = 0; k < kBracketCount; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(brackets[k], nullptr);
        EXPECT_EQ(brackets[k]->visible, 1);
        EXPECT_EQ(brackets[k]->destRect.left, expected[k][0]);
        EXPECT_EQ(brackets[k]->destRect.top, expected[k][1]);
        // The four corners take consecutive frames from frameBase on, so the sets for different
        // standings begin at multiples of four.
        EXPECT_EQ(brackets[k]->frameIndex, (frameBase + k) % brackets[k]->frameCount);
    }
}

void ExpectHidden(Sprite* const (&brackets)[kBracketCount])
{
    for (const Sprite* bracket : brackets) {
        ASSERT_NE(bracket, nullptr);
        EXPECT_EQ(bracket->visible, 0);
    }
}

TEST_F(FlightViewTest, NavigationBracketsStandAroundTheStellarAndCloseIn)
{
    Stellar& stellar = StellarAt(3);
    // Stellar coordinates are whole numbers. The expected centre below is therefore worked out
    // from the stored values and not from the float offsets.
    stellar.x = static_cast<int16_t>(PlayerX() + 100.0f);
    stellar.y = static_cast<int16_t>(PlayerY() - 50.0f);
    // Without a sprite the brackets fall back on a half size of 64. The pointer is kept so that
    // the stellar gets its own sprite back at the end.
    Sprite* const savedSprite = stellar.sprite;
    stellar.sprite = nullptr;
    Ships[0].navTarget = 3;
    Ships[0].navMode = 2;
    const int32_t h = stellar.x - static_cast<int32_t>(PlayerX()) + ViewCenter.h;
    const int32_t v = stellar.y - static_cast<int32_t>(PlayerY()) + ViewCenter.v;

    struct Case {
        float zoom;
        uint8_t dominated;
        int32_t s;
        int32_t frameBase;
        float zoomAfter;
    };
    // A draw takes 60 off the size at FrameStep 1.0 and stops at 0, and the corners use the whole
    // part of what is left: 100.5 becomes 40.5, so s is 64 + 40, while 30 becomes 0. A dominated
    // stellar changes the frames from set 0 to set 4.
    const Case cases[] = {{0.0f, 0, 64, 0, 0.0f}, {100.5f, 0, 64 + 40, 0, 40.5f}, {30.0f, 1, 64, 4, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        NavBracketSize = c.zoom;
        stellar.dominated = c.dominated;
        DrawStellarTargetBracket();
        EXPECT_FLOAT_EQ(NavBracketSize, c.zoomAfter);
        ExpectCorners(NavBrackets, h, v, c.s, c.frameBase);
    }

    // A shown sprite sets the size: half its larger side.
    Sprite* shown = Starfield[0].sprite;
    SetSpriteShown(shown, true);
    stellar.sprite = shown;
    stellar.dominated = 0;
    NavBracketSize = 0.0f;
    DrawStellarTargetBracket();
    ExpectCorners(NavBrackets, h, v, std::max(GetSpriteWidth(shown), GetSpriteHeight(shown)) / 2, 0);

    // The size is set above 0 first, so the check shows that hiding the brackets also resets it.
    // Mode 3 hides them although the target is still set.
    NavBracketSize = 20.0f;
    Ships[0].navMode = 3;
    DrawStellarTargetBracket();
    ExpectHidden(NavBrackets);
    EXPECT_EQ(NavBracketSize, 0.0f);
    // The sprite lent to the stellar belongs to Starfield[0] and must not stay in two tables. The
    // ASSERTs in the helpers return from the helper only, so this line is reached even when a
    // corner check fails.
    stellar.sprite = savedSprite;
}

TEST_F(FlightViewTest, WeaponBracketFramesTellTheTargetsStanding)
{
    constexpr int16_t kTarget = 5, kEscort = 6, kOther = 7;
    for (const int16_t slot : {kTarget, kEscort, kOther}) {
        Ships[slot].active = 1;
        Ships[slot].systemIndex = Ships[0].systemIndex;
        Ships[slot].shipClass = 0;
        // Armour well above the maximum keeps the three ships from counting as disabled, which
        // would override the standing under test.
        Ships[slot].armour = GetMaxArmor(slot) + 1000.0f;
        Ships[slot].defendedStellar = -1;
        Ships[slot].leader = -1;
    }
    Ships[kEscort].leader = 0;
    Ships[kOther].leader = 9;
    ShipObject& target = Ships[kTarget];
    target.x = PlayerX() - 70.0f;
    target.y = PlayerY() + 20.0f;
    Ships[0].target = kTarget;
    const int32_t s = std::max(GetSpriteWidth(target.baseSprite), GetSpriteHeight(target.baseSprite)) / 2;

    struct Case {
        const char* name;
        int16_t leader;
        int16_t defended;
        bool disabled;
        int32_t frameBase;
    };
    // Being disabled comes first and gives 12, even for an escort. The player's escort gives 8
    // unless it defends a stellar, which makes it 4; an escort of the player's escort gives 8 even
    // with a stellar to defend. Following a ship that is not the player's, or no ship, gives 4.
    const Case cases[] = {
        {"player's escort", 0, -1, false, 8},
        {"player's escort defending a stellar", 0, 4, false, 4},
        {"escort of the player's escort", kEscort, 4, false, 8},
        {"escort of another ship", kOther, -1, false, 4},
        {"on its own", -1, -1, false, 4},
        {"disabled escort", 0, -1, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.leader = c.leader;
        target.defendedStellar = c.defended;
        target.armour = c.disabled ? 0.0f : GetMaxArmor(kTarget) + 1000.0f;
        // The frame expected below rests on this state, so a case whose armour does not give it
        // stops the test here instead of failing on the brackets.
        ASSERT_EQ(IsShipDisabled(kTarget), c.disabled);
        // Set again for each case because the draw uses it up: 75 - 60 = 15, and the corners stand
        // at the target's half size plus those 15.
        TargetBracketSize = 75.0f;
        DrawShipTargetBracket();
        EXPECT_FLOAT_EQ(TargetBracketSize, 15.0f);
        ExpectCorners(WeaponBrackets, ViewCenter.h - 70, ViewCenter.v + 20, s + 15, c.frameBase);
    }

    Ships[0].target = -1;
    DrawShipTargetBracket();
    ExpectHidden(WeaponBrackets);
    EXPECT_EQ(TargetBracketSize, 0.0f);
}

TEST_F(FlightViewTest, DoubleSpeedIndicatorShowsOnlyAtDoubleSpeed)
{
    Sprite* s = NavIndicatorSprite;
    ASSERT_NE(s, nullptr);
    DoubleSpeed = true;
    DrawDoubleSpeedIndicator();
    EXPECT_EQ(s->visible, 1);
    EXPECT_EQ(s->destRect.left, 0);
    EXPECT_EQ(s->destRect.top, 0);
    EXPECT_EQ(s->blendLevel, 32);
    EXPECT_EQ(s->redLevel, 32);
    EXPECT_EQ(s->tintAmount, 0);
    // The same sprite was shown just before, so this second call has to hide it and cannot pass by
    // doing nothing.
    DoubleSpeed = false;
    DrawDoubleSpeedIndicator();
    EXPECT_EQ(s->visible, 0);
}

// Odd counts show frame 1, even ones frame 0; every fifth frame takes one
// off, so a warning of 30 blinks for 150 frames.
TEST_F(FlightViewTest, AttackWarningBlinksUntilItsCounterRunsOut)
{
    Sprite* s = HitIndicatorSprite;
    ASSERT_NE(s, nullptr);
    AttackWarningCounter = 30;
    int shownFrames = 0;
    // The test sets FrameCounter itself, starting at 1, so the first decrement falls on frame 5.
    // The bound of 400 ends the loop should the counter never reach 0.
    for (int16_t frame = 1; frame <= 400 && AttackWarningCounter > 0; ++frame) {
        FrameCounter = frame;
        const int16_t before = AttackWarningCounter;
        DrawHitFlash();
        ASSERT_EQ(s->visible, 1);
        ASSERT_EQ(s->frameIndex, before % 2);
        // The picture is chosen before the count goes down: on frame 5 the counter of 30 still
        // shows frame 0 and then becomes 29.
        ASSERT_EQ(AttackWarningCounter, frame % 5 == 0 ? before - 1 : before);
        ++shownFrames;
    }
    EXPECT_EQ(shownFrames, 150);
    // FrameCounter is still 150, a multiple of five, yet a counter at 0 is not taken further down;
    // the call just hides the sprite.
    DrawHitFlash();
    EXPECT_EQ(s->visible, 0);
    EXPECT_EQ(AttackWarningCounter, 0);
}

uint16_t PixelOf(const SpriteFrame* frame, int32_t h, int32_t v)
{
    const PixMap* pm = frame->pixMap;
    uint16_t value = 0;
    // Pixels are two bytes wide, so with 1600 bytes to a row the pixel h = 15, v = 10 starts at
    // 16000 + 30 = 16030. The point has to lie inside the frame, for nothing is checked here.
    std::memcpy(&value, pm->baseAddr + v * pm->rowBytes + h * 2, 2);
    return value;
}

// When its time runs out the line's place (the overlay rectangle the sprite
// configuration set) shows the system's colour again, in the backdrop and in
// the work frame; a line already gone stays alone.
TEST_F(FlightViewTest, MessageLineIsWipedOnceItsTimeRunsOut)
{
    // The test point must lie inside the overlay rectangle, or the wipe would pass it by.
    ASSERT_LT(OverlayRect.left + 15, OverlayRect.right);
    ASSERT_LT(OverlayRect.top + 10, OverlayRect.bottom);
    const int32_t h = OverlayRect.left + 15, v = OverlayRect.top + 10;
    const auto mark = static_cast<uint16_t>(0x1234);
    // Marks one pixel in both the backdrop and the work frame, so that a wipe of either can be
    // seen by the mark's disappearance.
    auto markFrames = [&] {
        std::memcpy(GameWorld->backFrame->pixMap->baseAddr + v * GameWorld->backFrame->pixMap->rowBytes + h * 2, &mark,
                    2);
        std::memcpy(GameWorld->workFrame->pixMap->baseAddr + v * GameWorld->workFrame->pixMap->rowBytes + h * 2, &mark,
                    2);
    };
    // The count runs 2, 1, 0, -1 over three calls. The step to 1 leaves the mark alone, the step
    // to 0 wipes the line, and from -1 on nothing changes any more.
    StatusMessageLine.remainingFrames = 2;
    markFrames();
    UpdateOverlayTimers();
    EXPECT_EQ(StatusMessageLine.remainingFrames, 1);
    EXPECT_EQ(PixelOf(GameWorld->workFrame, h, v), mark);

    UpdateOverlayTimers();
    EXPECT_EQ(StatusMessageLine.remainingFrames, 0);
    const auto back = static_cast<uint16_t>(GameWorld->backPixel);
    // Were the system's colour equal to the mark, the two checks that follow would pass without
    // any wipe.
    EXPECT_NE(back, mark);
    EXPECT_EQ(PixelOf(GameWorld->backFrame, h, v), back);
    EXPECT_EQ(PixelOf(GameWorld->workFrame, h, v), back);

    UpdateOverlayTimers();
    EXPECT_EQ(StatusMessageLine.remainingFrames, -1);
    // The wipe removed the first marks, so they are set again to show that a line at -1 no longer
    // touches the frames.
    markFrames();
    UpdateOverlayTimers();
    EXPECT_EQ(StatusMessageLine.remainingFrames, -1);
    EXPECT_EQ(PixelOf(GameWorld->workFrame, h, v), mark);
}

// The manual clock stands still, so the ticks read here are the ones the
// timer reads.
TEST_F(FlightViewTest, NavigationPanelEndsFiveHundredTicksAfterItOpened)
{
    struct Case {
        int16_t counter;
        uint32_t ticksAgo;
        int16_t after;
    };
    // The panel ends when more than 500 ticks have gone by: at 500 the counter keeps its 7, at 501
    // it drops straight to 0 rather than by one. Counters of 0 and -1 are left as they are,
    // however old the tick is.
    const Case cases[] = {{7, 0, 7}, {7, 500, 7}, {7, 501, 0}, {1, 9000, 0}, {0, 9000, 0}, {-1, 9000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << c.ticksAgo);
        // The subtraction is unsigned, so a tick count smaller than ticksAgo wraps round, and
        // taking the result from the count again still gives ticksAgo.
        NavMapShownTick = TickCount() - c.ticksAgo;
        NavMapPanelCounter = c.counter;
        UpdateOverlayTimers();
        EXPECT_EQ(NavMapPanelCounter, c.after);
    }
}

// The frame update draws every one of them in a step of the flight.
TEST_F(FlightViewTest, FrameUpdateDrawsStarsBoxesAsteroidsAndBrackets)
{
    StarfieldTable& star = Starfield[2];
    star.visible = 1;
    star.frame = 0;
    star.x = PlayerX();
    star.y = PlayerY() + 100.0f;
    CargoBox& box = StillBox(4, 200.0f);
    box.dx = 3.0f;
    box.collectable = 1;
    AsteroidObject& a = StillAsteroid(2, PlayerX() - 100.0f, PlayerY());
    Ships[0].navTarget = 0;
    Ships[0].navMode = 2;
    DoubleSpeed = false;

    // The player is at rest and no key is down, so the offsets set above hold through the update.
    // The box's drift of 3 shows up once in its place, and the asteroid is placed by half its
    // width where star and box go by their full size.
    UpdateFrame(true);

    EXPECT_EQ(star.sprite->visible, 1);
    EXPECT_EQ(star.sprite->destRect.top, ViewCenter.v + 100 - GetSpriteHeight(star.sprite));
    EXPECT_EQ(box.sprite->visible, 1);
    EXPECT_EQ(box.sprite->destRect.left, ViewCenter.h + 3 - GetSpriteWidth(box.sprite));
    EXPECT_TRUE(CargoBoxesPresent);
    EXPECT_EQ(a.sprite->visible, 1);
    EXPECT_EQ(a.sprite->destRect.left, ViewCenter.h - 100 - GetSpriteWidth(a.sprite) / 2);
    for (const Sprite* bracket : NavBrackets) EXPECT_EQ(bracket->visible, 1);
    EXPECT_EQ(NavIndicatorSprite->visible, 0);
}

}  // namespace
