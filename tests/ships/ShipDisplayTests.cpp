// A ship slot's six sprites after the display pass, in the sample universe's
// flight: frames, layers, tints, cloaks, places and the slots it releases.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>

#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/ShipDisplay.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "sprites/SpriteWorldUtils.h"
#include "toolbox/EventServices.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Places a ship near the player, runs HandleShipDisplay on its slot and reads back the slot's
// sprites. One call both works out what is shown and moves the ship's state on, such as the fading
// shield flash and the cloak level, so tests that repeat the call must expect or reset those
// changes. Ship classes, master sprites, the player's ship and the display flags are shared tables
// and globals. The last tests go further, running whole flight frames and rendering the sprite
// world to compare pixels.
constexpr int16_t kWren = 0;       // hull, engine glow and shield; one set of 36
constexpr int16_t kKestrel = 1;    // hull of two sets and engine glow
constexpr int16_t kBroodship = 6;  // a 64-pixel hull and glow
constexpr int16_t kSlot = 60;

class ShipDisplayTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is checked
        // here before the class tables are read.
        if (HasFatalFailure()) return;
        saved_ = ShipClasses[kWren];
        savedKestrel_ = ShipClasses[kKestrel];
    }
    void TearDown() override
    {
        // Only these two classes are put back. A test that changes another class or a master
        // sprite has to restore it itself.
        ShipClasses[kWren] = saved_;
        ShipClasses[kKestrel] = savedKestrel_;
        FlightTest::TearDown();
    }

    // A ship of the class in the player's system, (dx, dy) from the player,
    // whole and at rest, led by no one.
    ShipObject& Place(int16_t shipClass, float dx = 100.0f, float dy = -50.0f, int16_t slot = kSlot)
    {
        // The same slot is used again for case after case, so the fields that earlier passes
        // change are reset here. Engine glow, shield flash, bank and ion colour aren't, and a test
        // that depends on them must set them.
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.shipClass = shipClass;
        ship.systemIndex = Ships[0].systemIndex;
        ship.x = Ships[0].x + dx;
        ship.y = Ships[0].y + dy;
        ship.heading = 0.0f;
        ship.leader = -1;
        ship.armour = static_cast<float>(ShipClasses[shipClass].maxArmour);
        ship.shield = static_cast<float>(ShipClasses[shipClass].maxShield);
        ship.charge = 0.0f;
        ship.cloakLevel = 0.0f;
        ship.cloakDirection = 0;
        ship.deathTimer = 0.0f;
        // -1 means not yet worked out, so the next pass has to find the ship's cloak sight afresh.
        std::fill(std::begin(ship.cloakSight), std::end(ship.cloakSight), int16_t{-1});
        return ship;
    }

    ShipClass saved_{};
    ShipClass savedKestrel_{};
};

TEST_F(ShipDisplayTest, FrameFollowsHeadingAndSetRules)
{
    struct Case {
        const char* name;
        int16_t shipClass;
        uint16_t animFlags;
        float heading;
        int16_t bankFrame;
        int frames;  // display passes
        int32_t frame;
    };
    // A set has 36 frames of 10 degrees, rounded down: 359.9 gives 35. A bank of -1 shows the
    // second set, so heading 20 gives 36 + 2 = 38, while a bank of 1 ends on frame 2 of the first
    // set.
    const Case cases[] = {
        {"heading 0", kWren, 0, 0.0f, 0, 1, 0},
        {"heading 359.9", kWren, 0, 359.9f, 0, 1, 35},
        {"heading 10", kWren, 0, 10.0f, 0, 1, 1},
        {"cycling with one set stays on it", kWren, 0x0008, 20.0f, 0, 40, 2},
        {"banking one way", kKestrel, 0x0001, 20.0f, -1, 1, 36 + 2},
        {"banking without a second set wraps", kKestrel, 0x0001, 20.0f, 1, 1, 2},
        {"level flight", kKestrel, 0x0001, 20.0f, 0, 1, 2},
    };
    for (const Case& c : cases) {
        ShipClasses[c.shipClass].animFlags = c.animFlags;
        // With a delay of 2, the 40 passes of the cycling case leave time for many set changes,
        // yet a class with one set must stay on frame 2.
        ShipClasses[c.shipClass].animationDelay = 2;
        ShipObject& ship = Place(c.shipClass);
        ship.heading = c.heading;
        ship.bankFrame = c.bankFrame;
        for (int i = 0; i < c.frames; ++i) HandleShipDisplay(kSlot);
        EXPECT_EQ(ship.baseSprite->frameIndex, c.frame) << c.name;
        EXPECT_EQ(ship.baseSprite->visible, 1) << c.name;
        // The slot's sprite borrows the frames of its class's master sprite, so a slot reused for
        // another class must switch to that class's frames.
        EXPECT_EQ(ship.baseSprite->frames, ShipMasterSprites[kShipBaseSprite][c.shipClass]->frames) << c.name;
    }
}

TEST_F(ShipDisplayTest, CompanionsShareTheHullsFrameAndShowByRole)
{
    ShipObject& ship = Place(kWren);
    // Heading 50 falls on frame 5, which the glow and the shield must follow.
    ship.heading = 50.0f;
    ship.engineGlow = 32;
    // The flash shows only while some shield is left, and Place has filled it.
    ship.shieldFlash = 10.0f;
    HandleShipDisplay(kSlot);
    EXPECT_EQ(ship.glowSprite->frameIndex, 5);
    EXPECT_EQ(ship.glowSprite->visible, 1);
    EXPECT_EQ(ship.shieldSprite->visible, 1);
    EXPECT_EQ(ship.shieldSprite->frameIndex, 5);
    // The Wren has no running lights, alternate hull or weapon glow (nor has
    // any sample class, so the slots may lack those sprites).
    for (const Sprite* absent : {ship.lightSprite, ship.alternateSprite, ship.weaponGlowSprite})
        EXPECT_TRUE(absent == nullptr || absent->visible == 0);

    // A dead engine puts its glow out.
    ship.engineGlow = 0;
    HandleShipDisplay(kSlot);
    EXPECT_EQ(ship.glowSprite->visible, 0);
}

TEST_F(ShipDisplayTest, LayerByLeaderAndState)
{
    struct Case {
        int16_t leader;
        float armourShare;
        FlightLayer layer;
    };
    // Leader 0 is the player, so only the player's own escorts get the escort layer; a ship led by
    // slot 3 counts as ordinary. At a tenth of its armour a ship is disabled, and that outranks
    // being an escort.
    const Case cases[] = {
        {-1, 1.0f, kShipLayer},        {0, 1.0f, kEscortLayer},        {3, 1.0f, kShipLayer},
        {0, 0.1f, kDisabledShipLayer}, {-1, 0.1f, kDisabledShipLayer},
    };
    for (const Case& c : cases) {
        ShipObject& ship = Place(kWren);
        ship.leader = c.leader;
        ship.armour = ShipClasses[kWren].maxArmour * c.armourShare;
        HandleShipDisplay(kSlot);
        EXPECT_EQ(ship.baseSprite->layer, FlightLayers[c.layer]) << c.leader << " " << c.armourShare;
        EXPECT_EQ(ship.glowSprite->layer, FlightLayers[c.layer]) << c.leader << " " << c.armourShare;
        EXPECT_EQ(ship.shieldSprite->layer, FlightLayers[c.layer]) << c.leader << " " << c.armourShare;
    }
}

TEST_F(ShipDisplayTest, PlacedAroundTheViewCentreByOffsetFromThePlayer)
{
    // The offset of 100.5 loses its fraction, and half of the 64-pixel hull, 32, is taken off to
    // get from the centre to the corner.
    ShipObject& ship = Place(kBroodship, 100.5f, -50.0f);
    HandleShipDisplay(kSlot);
    const Rect& r = ship.baseSprite->destRect;
    EXPECT_EQ(r.left, ViewCenter.h + 100 - 32);
    EXPECT_EQ(r.top, ViewCenter.v - 50 - 32);
    EXPECT_EQ(ship.glowSprite->destRect.left, r.left);
}

TEST_F(ShipDisplayTest, FullCloakShowsOnlyToScannersAndTheLeader)
{
    struct Case {
        int16_t leader;
        int16_t playerScanner;
        int16_t blend;
    };
    const Case cases[] = {
        {-1, 0, 64},  // an enemy, unseen
        {-1, 1, 30},  // seen with the first kind of scanner
        {0, 0, 30},   // the player's own escort
    };
    for (const Case& c : cases) {
        ShipObject& ship = Place(kWren);
        ship.leader = c.leader;
        ship.cloakLevel = 32.0f;
        ship.engineGlow = 32;
        ship.shieldFlash = 5.0f;
        // Written directly as 0 or 1, and not -1, so that it stands as an answer already worked
        // out for the player.
        Ships[0].cloakSight[0] = c.playerScanner;
        HandleShipDisplay(kSlot);
        EXPECT_EQ(ship.baseSprite->blendLevel, c.blend) << c.leader << " " << c.playerScanner;
        // A full cloak hides the glow and shield even from those who can still see the hull,
        // although both were switched on above.
        EXPECT_EQ(ship.glowSprite->visible, 0);
        EXPECT_EQ(ship.shieldSprite->visible, 0);
        // The default paint (32 per channel) keeps its trace.
        EXPECT_EQ(ship.baseSprite->redLevel, 2);
    }
}

TEST_F(ShipDisplayTest, PartialCloakShimmersAndFades)
{
    ShipObject& ship = Place(kWren);
    ship.cloakLevel = 20.0f;
    ship.cloakDirection = 1;
    ship.engineGlow = 32;
    // Half of the Wren's 32-pixel hull is 16; this is the corner the hull would have without the
    // shimmer.
    const int16_t left = static_cast<int16_t>(ViewCenter.h + 100 - 16);
    const int16_t top = static_cast<int16_t>(ViewCenter.v - 50 - 16);
    bool moved = false;
    for (int i = 0; i < 8; ++i) {
        // Each pass raises the level by 0.75 while the cloak is closing. Without the reset, the
        // expected colour level would drop from pass to pass.
        ship.cloakLevel = 20.0f;
        HandleShipDisplay(kSlot);
        const Rect& r = ship.baseSprite->destRect;
        EXPECT_LE(std::abs(r.left - left), 2);
        EXPECT_LE(std::abs(r.top - top), 2);
        // A single pass may happen to shift the hull by nothing, so one visible shift in eight
        // passes is enough.
        moved = moved || r.left != left || r.top != top;
        EXPECT_EQ(ship.baseSprite->blendLevel, 32);
        // 32 - 20.75: the level rose by one step before the look.
        EXPECT_EQ(ship.baseSprite->redLevel, 11);
        // The glow must take the hull's own shift, or the two would drift apart.
        EXPECT_EQ(ship.glowSprite->destRect.left - r.left, 0);
        // The glow may be hidden in some passes, so its level is checked only when it shows.
        if (ship.glowSprite->visible != 0) {
            EXPECT_LE(ship.glowSprite->redLevel, 11);
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(ShipDisplayTest, IonisationTintsOnlyAboveAThirdAndClearsAtNoCharge)
{
    // With a capacity of 100, the charges below read as percentages: 20 lies under a third and 50
    // above it.
    ShipClasses[kWren].chargeCapacity = 100;
    ShipObject& ship = Place(kWren);
    ship.ionColor = 0x1234;
    struct Case {
        float charge;
        bool tinted;
        uint32_t colourAfter;
    };
    // The cases share one ship and their order matters. The colour is set once, before the loop,
    // and the last case, with no charge, wipes it.
    const Case cases[] = {
        {20.0f, false, 0x1234},  // charged, below a third: the colour is kept
        {50.0f, true, 0x1234},
        {0.0f, false, 0},
    };
    for (const Case& c : cases) {
        ship.charge = c.charge;
        HandleShipDisplay(kSlot);
        EXPECT_EQ(ship.ionColor, c.colourAfter) << c.charge;
        if (c.tinted) {
            // The strength of the tint may vary from pass to pass, so a range is accepted.
            EXPECT_GE(ship.baseSprite->tintAmount, 14) << c.charge;
            EXPECT_LE(ship.baseSprite->tintAmount, 18) << c.charge;
            EXPECT_EQ(ship.baseSprite->tintColor, 0x1234u) << c.charge;
        } else {
            EXPECT_EQ(ship.baseSprite->tintAmount, 0) << c.charge;
        }
    }
}

TEST_F(ShipDisplayTest, ShieldFlashHeldToTheShieldLeft)
{
    struct Case {
        int32_t maxShield;
        float shield;
        float flash;
        bool shown;
        int16_t level;
        float flashAfter;
    };
    // The flash is first cut to a cap of 32 times the share of shield left, at least 4, then
    // shown, then lowered by 1. A tenth left gives 3.2, so 4: the flash of 40 shows at 4 and ends
    // at 3. A flash of 0.5 shows at level 1, but its stored value isn't raised, so it ends at
    // -0.5.
    const Case cases[] = {
        {100, 10.0f, 40.0f, true, 4, 3.0f},                                         // a tenth left: the least cap, 4
        {100, 100.0f, 10.0f, true, 10, 9.0f}, {100, 100.0f, 0.5f, true, 1, -0.5f},  // a faint flash is still seen
        {0, 10.0f, 40.0f, true, 32, 31.0f},  // no class shield: full cap, no division
        {100, 0.0f, 10.0f, false, 0, 9.0f},  // shield down: no flash, still fading
    };
    for (const Case& c : cases) {
        ShipClasses[kWren].maxShield = c.maxShield;
        ShipObject& ship = Place(kWren);
        ship.shield = c.shield;
        ship.shieldFlash = c.flash;
        HandleShipDisplay(kSlot);
        EXPECT_EQ(ship.shieldSprite->visible, c.shown ? 1 : 0) << c.maxShield << " " << c.flash;
        if (c.shown) {
            EXPECT_EQ(ship.shieldSprite->redLevel, c.level) << c.maxShield << " " << c.flash;
            EXPECT_EQ(ship.shieldSprite->blendLevel, 32);
        }
        EXPECT_FLOAT_EQ(ship.shieldFlash, c.flashAfter) << c.maxShield << " " << c.flash;
    }
}

TEST_F(ShipDisplayTest, LargestShownLayerAloneErases)
{
    // Kept by hand, because the fixture restores classes but not master sprites.
    Sprite* ownGlow = ShipMasterSprites[kShipGlowSprite][kWren];
    ShipObject& ship = Place(kWren);
    ship.engineGlow = 32;
    HandleShipDisplay(kSlot);
    // Only one of the slot's sprites erases, and 0 marks it. Hull and glow are the same size here,
    // so the hull does it.
    EXPECT_EQ(ship.baseSprite->skipErase, 0);  // a tie keeps the hull
    EXPECT_EQ(ship.glowSprite->skipErase, 1);
    EXPECT_EQ(ship.shieldSprite->skipErase, 1);  // hidden

    // The borrowed glow is 64 pixels wide against the hull's 32, so the erasing has to pass to the
    // glow.
    ShipMasterSprites[kShipGlowSprite][kWren] = ShipMasterSprites[kShipGlowSprite][kBroodship];
    HandleShipDisplay(kSlot);
    HandleShipDisplay(kSlot);  // the rectangle takes the larger frame when placed
    ShipMasterSprites[kShipGlowSprite][kWren] = ownGlow;
    EXPECT_EQ(ship.baseSprite->skipErase, 1);
    EXPECT_EQ(ship.glowSprite->skipErase, 0);
}

TEST_F(ShipDisplayTest, ShipInAnotherSystemLeavesUnlessOnlyDisplaying)
{
    // The display-only pass comes first because the other one releases the ship, and the checks
    // after the loop need the slot empty.
    for (const bool displayOnly : {true, false}) {
        ShipObject& ship = Place(kWren);
        ship.systemIndex = static_cast<int16_t>(Ships[0].systemIndex + 1);
        ship.leader = 0;
        ship.cloakSight[0] = 1;
        DisplayOnlyPass = displayOnly;
        HandleShipDisplay(kSlot);
        // Reset right after the call, as the flag is global and would change how later passes
        // treat ships elsewhere.
        DisplayOnlyPass = false;
        EXPECT_EQ(ship.active, displayOnly ? 1 : 0);
        EXPECT_EQ(ship.leader, displayOnly ? 0 : -1);
        EXPECT_EQ(ship.cloakSight[0], -1);
    }
    // Gone, the slot's sprites hide on the next pass, and the player's
    // target on it is dropped.
    ShipObject& ship = Ships[kSlot];
    // Switched on by hand, so that its being hidden can only come from the next pass.
    ship.baseSprite->visible = 1;
    // The slot is no longer active, so this target points at a ship that has gone.
    Ships[0].target = kSlot;
    TargetPanelDirty = false;
    HandleShipDisplay(kSlot);
    EXPECT_EQ(ship.baseSprite->visible, 0);
    EXPECT_EQ(Ships[0].target, -1);
    EXPECT_TRUE(TargetPanelDirty);
}

TEST_F(ShipDisplayTest, ClassPricedMinusOneIsNeverDrawn)
{
    ShipClasses[kWren].price = -1;
    ShipObject& ship = Place(kWren);
    ship.engineGlow = 32;
    // Starts out visible, to show that the pass hides it and doesn't just leave it alone.
    ship.baseSprite->visible = 1;
    HandleShipDisplay(kSlot);
    EXPECT_EQ(ship.baseSprite->visible, 0);
    EXPECT_EQ(ship.glowSprite->visible, 0);
    EXPECT_EQ(ship.active, 1);
    // Place left this at -1, so the 0 shows that the pass did its other work before skipping the
    // drawing.
    EXPECT_EQ(ship.cloakSight[0], 0);  // worked out all the same
}

TEST_F(ShipDisplayTest, FramesOfFlightShowThePlayersHullAtTheCentre)
{
    const DateTimeRec today{};
    // Runs the whole frame update, with the clock moved on between frames, instead of calling the
    // display step for a single slot.
    for (int frame = 0; frame < 3; ++frame) {
        UpdateFrame(true);
        AdvanceFrameCounter(today);
        clock_->Advance(33);
    }
    const Sprite* hull = Ships[0].baseSprite;
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->visible, 1);
    // The rectangle holds the corner, so half the sprite's size is added to get back to the
    // centre.
    EXPECT_EQ(hull->destRect.left + GetSpriteWidth(hull) / 2, ViewCenter.h);
    EXPECT_EQ(hull->destRect.top + GetSpriteHeight(hull) / 2, ViewCenter.v);
    EXPECT_EQ(hull->layer, FlightLayers[kShipLayer]);
}

// The pixels of the rectangle that the rendered world changed from its
// background.
int CountDrawnPixels(const Rect& r)
{
    const SpriteFrame* work = GameWorld->workFrame;
    const SpriteFrame* back = GameWorld->backFrame;
    int drawn = 0;
    // Both loops are held to the work frame, so no pixel outside it is read, and a rectangle that
    // lies wholly outside counts 0. A pixel painted in the background's own colour isn't counted.
    for (int32_t v = std::max<int32_t>(r.top, work->frameRect.top);
         v < std::min<int32_t>(r.bottom, work->frameRect.bottom); ++v)
        for (int32_t h = std::max<int32_t>(r.left, work->frameRect.left);
             h < std::min<int32_t>(r.right, work->frameRect.right); ++h)
            if (LoadPixel16(FramePixel(work, h, v)) != LoadPixel16(FramePixel(back, h, v))) ++drawn;
    return drawn;
}

// Rendered, a seen hull leaves its pixels where the display placed it and a
// cloaked enemy none.
TEST_F(ShipDisplayTest, RenderedWorldDrawsSeenHullsOnly)
{
    constexpr int16_t kCloaked = kSlot - 1;
    ShipObject& seen = Place(kBroodship, 150.0f, -100.0f);
    // Placed on the opposite side of the player, 300 across and 200 down from the seen ship, so
    // that neither hull can leave pixels in the other's rectangle.
    ShipObject& cloaked = Place(kBroodship, -150.0f, 100.0f, kCloaked);
    cloaked.cloakLevel = 32.0f;
    // The player has no scanner here; with one, the cloaked hull would still be drawn faintly.
    Ships[0].cloakSight[0] = 0;
    for (int frame = 0; frame < 2; ++frame) {
        // All three slots are placed before the world is processed and drawn, so the rendered
        // frame shows their current positions.
        for (const int16_t slot : {int16_t{0}, kCloaked, kSlot}) HandleShipDisplay(slot);
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
        clock_->Advance(33);
    }
    const Rect& hull = seen.baseSprite->destRect;
    EXPECT_EQ(hull.left, ViewCenter.h + 150 - 32);
    // At least an eighth of the square, 512 of 4096 pixels, must differ, which leaves room for the
    // clear parts around the hull.
    EXPECT_GT(CountDrawnPixels(hull), 64 * 64 / 8);
    EXPECT_EQ(CountDrawnPixels(cloaked.baseSprite->destRect), 0);
    EXPECT_GT(CountDrawnPixels(Ships[0].baseSprite->destRect), 0);
}

}  // namespace
