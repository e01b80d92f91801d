// The player's handler driven frame by frame with the flight keys held, on
// the sample universe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Cargo.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightModel.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/OutfitEffects.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerUpkeep.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/FuelRegeneration.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kUp = 97;
constexpr int16_t kLeft = 99;
constexpr int16_t kRight = 100;
constexpr int16_t kDown = 102;
constexpr int16_t kZ = 44;
constexpr int16_t kA = 30;
constexpr int16_t kF12 = 88;
constexpr int16_t kMinus = 12;
constexpr int16_t kEquals = 13;
constexpr int16_t kKeypadPlus = 78;
constexpr int16_t kShift = 42;
constexpr int16_t kAlt = 56;
constexpr int16_t kNoKey = -1;
// The sample's cloak: fuel drain 2 (bits 4-7), shield drain 3 (bits 8-11).
constexpr int16_t kCloakOutfit = 142 - 128;

class PlayerControlTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        ShipObject& p = Ships[0];
        p.x = p.y = 0.0f;
        p.vx = p.vy = 0.0f;
        p.heading = 0.0f;
        p.jumpTimer = 0.0f;
        p.waitTimer = 0.0f;
        p.deathTimer = 0.0f;
        p.shield = GetMaxShield(0);
        p.armour = GetMaxArmor(0);
        p.fuel = 50.0f;
        SpeedCapX = SpeedCapY = GetTopSpeed(0);
        // Clear of every 60th, 250th and 10th frame's chores.
        FrameCounter = 7;
    }

    void Hold(int16_t code) { SetKey(code, true); }
    void Release(int16_t code) { SetKey(code, false); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) HandlePlayer(0);
    }
    static float TurnStep() { return std::round(GetTurnRate(0)); }
    static void GiveOutfit(int16_t outfit, int16_t type, int16_t value)
    {
        Outfits[outfit].modifierType[0] = type;
        Outfits[outfit].modifierValue[0] = value;
        PlayerOutfitCounts[outfit] = 1;
        UpdatePlayerAttributes();
    }
};

// A once-per-press command acts on the press, not while held; it acts again
// after a release; keys latched when a screen closes wait for a release.
TEST_F(PlayerControlTest, OncePerPressCommandsActOnEachPressOnly)
{
    enum Action { Press, Keep, Lift, LatchAll };
    struct Row {
        Action action;
        bool display;  // FrameRateDisplay after the frame
    };
    const Row rows[] = {
        {Press, true}, {Keep, true},     {Keep, true}, {Lift, true}, {Press, false}, {Lift, false},
        {Press, true}, {LatchAll, true}, {Keep, true}, {Lift, true}, {Press, false},
    };
    FrameRateDisplay = false;
    int step = 0;
    for (const Row& row : rows) {
        if (row.action == Press) Hold(kF12);
        if (row.action == Lift) Release(kF12);
        if (row.action == LatchAll) LatchAllKeys();
        HandlePlayer(0);
        EXPECT_EQ(FrameRateDisplay, row.display) << "step " << step;
        ++step;
    }
    FrameRateDisplay = false;
}

TEST_F(PlayerControlTest, TurnKeysTurnByTheRoundedRateAndCancelEachOther)
{
    struct Row {
        bool left, right;
        float turn;  // in turn steps
    };
    const Row rows[] = {{false, false, 0}, {true, false, -1}, {false, true, 1}, {true, true, 0}};
    for (const Row& row : rows) {
        Ships[0].heading = 100.0f;
        if (row.left) Hold(kLeft);
        if (row.right) Hold(kRight);
        HandlePlayer(0);
        EXPECT_FLOAT_EQ(Ships[0].heading, 100.0f + row.turn * TurnStep()) << row.left << row.right;
        ReleaseInput();
    }
}

// Each axis is held to its own cap; the other axis is not scaled with it.
TEST_F(PlayerControlTest, SpeedIsCappedOnEachAxisByItself)
{
    const float top = GetTopSpeed(0);
    ASSERT_GT(top, 0.0f);
    struct Row {
        float vx, vy, wantX, wantY;
    };
    const Row rows[] = {
        {1.5f * top, 0.5f * top, top, 0.5f * top},
        {-2.0f * top, 0.9f * top, -top, 0.9f * top},
        {0.3f * top, -1.2f * top, 0.3f * top, -top},
        {0.9f * top, 0.9f * top, 0.9f * top, 0.9f * top},
    };
    for (const Row& row : rows) {
        ShipObject& p = Ships[0];
        p.x = p.y = 0.0f;
        p.vx = row.vx;
        p.vy = row.vy;
        HandlePlayer(0);
        EXPECT_FLOAT_EQ(p.vx, row.wantX);
        EXPECT_FLOAT_EQ(p.vy, row.wantY);
        EXPECT_FLOAT_EQ(p.x, row.wantX);
        EXPECT_FLOAT_EQ(p.y, row.wantY);
    }
}

// Reverse turns against the motion, and only once the motion reaches 0.05
// on an axis.
TEST_F(PlayerControlTest, ReverseTurnsAgainstTheMotionFromOneTwentiethUp)
{
    struct Row {
        float vx, vy;
        bool turns;
        int16_t against;
        float heading;  // after one frame, from heading 0
    };
    const float r = TurnStep();
    const Row rows[] = {
        {0.04f, -0.049f, false, 7, 0.0f},
        {0.05f, 0.0f, true, 270, 360.0f - r},
        {0.0f, -0.06f, true, 180, r},
        {-0.2f, 0.0f, true, 90, r},
    };
    Hold(kDown);
    for (const Row& row : rows) {
        ShipObject& p = Ships[0];
        p.heading = 0.0f;
        p.desiredHeading = 7;
        p.vx = row.vx;
        p.vy = row.vy;
        HandlePlayer(0);
        EXPECT_EQ(p.desiredHeading, row.against) << row.vx << "," << row.vy;
        EXPECT_FLOAT_EQ(p.heading, row.heading) << row.vx << "," << row.vy;
    }
}

// A turns towards the target and stops within one step of it: no snap.
TEST_F(PlayerControlTest, FacingTheTargetStopsWithinOneStepWithoutSnapping)
{
    const float r = TurnStep();
    ASSERT_GE(r, 1.0f);
    PlaceBeside(1, 300.0f, 0.0f);  // due right: heading 90
    Ships[0].target = 1;
    Ships[0].targetMode = 1;
    struct Row {
        float from, to;
    };
    const Row rows[] = {
        {90.0f - 0.5f * r, 90.0f - 0.5f * r},
        {90.0f + 0.5f * r, 90.0f + 0.5f * r},
        {90.0f - 1.5f * r, 90.0f - 0.5f * r},
        {90.0f + 1.5f * r, 90.0f + 0.5f * r},
        {300.0f, 300.0f + r},
    };
    Hold(kA);
    for (const Row& row : rows) {
        Ships[0].heading = row.from;
        Ships[1].x = Ships[0].x + 300.0f;
        Ships[1].y = Ships[0].y;
        HandlePlayer(0);
        EXPECT_EQ(Ships[0].desiredHeading, 90);
        EXPECT_FLOAT_EQ(Ships[0].heading, WrapHeadingOnce(row.to)) << row.from;
    }
}

// The afterburner pushes to 1.8 times the top speed and no further, burns
// its fuel every frame, and the caps fall back once it stops.
TEST_F(PlayerControlTest, AfterburnerReachesOnePointEightTopSpeedAndBurnsFuel)
{
    GiveOutfit(kCloakOutfit, 15, 30);  // 0.999 fuel a frame
    ShipObject& p = Ships[0];
    const float top = GetTopSpeed(0);
    const float accel = GetAcceleration(0);
    p.heading = 90.0f;
    p.vx = top;
    float regen = 0.0f;
    GetFuelRegen(0, &regen);
    Hold(kZ);
    Hold(kUp);
    const int frames = 30;
    const float push = accel * 2.75f;
    for (int i = 0; i < frames; ++i) {
        HandlePlayer(0);
        ASSERT_TRUE(AfterburnerOn);
        EXPECT_LE(p.vx, 1.8f * top + push + 1e-4f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(SpeedCapX, 1.8f * top);
    EXPECT_GE(p.vx, 1.8f * top * 0.99f - 1e-4f);
    EXPECT_NEAR(p.fuel, 50.0f + frames * (regen - 0.0333f * 30), 1e-3f);

    Release(kZ);
    HandlePlayer(0);
    EXPECT_FALSE(AfterburnerOn);
    EXPECT_FLOAT_EQ(SpeedCapX, 1.8f * top - 0.4f * accel);
    Frames(500);
    EXPECT_FLOAT_EQ(SpeedCapX, top);
    EXPECT_FLOAT_EQ(SpeedCapY, top);
    EXPECT_LE(std::fabs(p.vx), top);
}

TEST_F(PlayerControlTest, AfterburnerNeedsFuelForAFrame)
{
    GiveOutfit(kCloakOutfit, 15, 30);
    Hold(kZ);
    struct Row {
        float fuel;
        bool burns;
    };
    for (const Row& row : {Row{0.5f, false}, Row{1.0f, true}, Row{0.0f, false}}) {
        Ships[0].fuel = row.fuel;
        HandlePlayer(0);
        EXPECT_EQ(AfterburnerOn, row.burns) << row.fuel;
    }
}

// A banking class leans one step a frame up to 16 and shows its banked
// frame past 6; it comes back at two steps a frame.
TEST_F(PlayerControlTest, BankingLeansToSixteenAndShowsTheBankedFramePastSix)
{
    ShipClasses[Ships[0].shipClass].animFlags |= kAnimBanking;
    struct Row {
        int16_t key;
        int frames;
        float bank;
        int16_t frame;
    };
    const Row rows[] = {
        {kRight, 6, 6.0f, 0},  {kRight, 7, 7.0f, 1},    {kRight, 20, 16.0f, 1},
        {kLeft, 7, -7.0f, -1}, {kLeft, 20, -16.0f, -1},
    };
    for (const Row& row : rows) {
        Ships[0].bank = 0.0f;
        if (row.key != kNoKey) Hold(row.key);
        Frames(row.frames);
        EXPECT_FLOAT_EQ(Ships[0].bank, row.bank) << row.key << " x" << row.frames;
        EXPECT_EQ(Ships[0].bankFrame, row.frame) << row.key << " x" << row.frames;
        ReleaseInput();
    }
    Ships[0].bank = 16.0f;
    HandlePlayer(0);
    EXPECT_FLOAT_EQ(Ships[0].bank, 14.0f);
    Ships[0].bank = 1.5f;
    HandlePlayer(0);
    EXPECT_FLOAT_EQ(Ships[0].bank, 0.0f);
}

TEST_F(PlayerControlTest, ZoomKeysScaleTheExpandedMapWithinItsLimits)
{
    struct Row {
        int16_t key;
        int16_t modifier;
        int16_t panel;
        double from, to;
    };
    const Row rows[] = {
        {kMinus, kNoKey, 5, 0.5625, 0.5625 * 1.333333},
        {kMinus, kNoKey, 5, 1.9, 1.9 * 1.333333},
        {kMinus, kNoKey, 5, 2.0, 2.0},
        {kEquals, kNoKey, 5, 0.5625, 0.5625 * 0.75},
        {kEquals, kNoKey, 5, 0.5, 0.5},
        {kKeypadPlus, kNoKey, 5, 1.0, 0.75},
        {kMinus, kShift, 5, 1.0, 1.0},
        {kEquals, kAlt, 5, 1.0, 1.0},
        {kMinus, kNoKey, 0, 1.0, 1.0},
    };
    for (const Row& row : rows) {
        NavMapPanelCounter = row.panel;
        NavMapZoom = row.from;
        if (row.modifier != kNoKey) Hold(row.modifier);
        Hold(row.key);
        Frames(3);
        EXPECT_DOUBLE_EQ(NavMapZoom, row.to) << row.key << " " << row.modifier << " from " << row.from;
        ReleaseInput();
        HandlePlayer(0);
    }
    NavMapPanelCounter = -1;
    NavMapZoom = 0.5625;
}

// Every 60th frame the next hint shows once its moment has come: far out
// (squared distance above 2,000,000), then farther out (10,000,000).
TEST_F(PlayerControlTest, FlightHintsAdvanceWithTheDistanceFromTheCentre)
{
    struct Row {
        int16_t stage;
        float x;
        int16_t counter;
        int16_t after;
        int16_t text;  // 0: no message
    };
    const Row rows[] = {
        {kNewPilotHintStage, 0.0f, 0, kNewPilotHintStage, 0},
        {kNewPilotHintStage, 1500.0f, 0, 1, 30},
        {kNewPilotHintStage, 1500.0f, 7, kNewPilotHintStage, 0},
        {0, 3200.0f, 0, 1, 30},
        {1, 1500.0f, 0, 1, 0},
        {1, 3200.0f, 0, 2, 31},
        {2, 5000.0f, 0, 2, 0},
        {kNoMoreHints, 5000.0f, 0, kNoMoreHints, 0},
    };
    for (const Row& row : rows) {
        HintStage = row.stage;
        StatusMessageLine.text[0] = 0;
        Ships[0].x = row.x;
        Ships[0].y = 0.0f;
        FrameCounter = row.counter;
        HandlePlayer(0);
        EXPECT_EQ(HintStage, row.after) << row.stage << " at " << row.x;
        uint8_t want[256] = {};
        if (row.text != 0) GetIndString(want, 2002, row.text);
        EXPECT_EQ(std::vector<uint8_t>(StatusMessageLine.text, StatusMessageLine.text + 1 + StatusMessageLine.text[0]),
                  std::vector<uint8_t>(want, want + 1 + want[0]))
            << row.stage << " at " << row.x;
    }
}

TEST_F(PlayerControlTest, CreditsAreHeldAtTheCap)
{
    struct Row {
        int32_t credits, after;
    };
    const Row rows[] = {
        {0, 0},
        {kCreditCap, kCreditCap},
        {kCreditCap + 1, kCreditCap},
        {std::numeric_limits<int32_t>::max(), kCreditCap},
        {-5, kCreditCap},
    };
    for (const Row& row : rows) {
        Ships[0].credits = row.credits;
        HandlePlayer(0);
        EXPECT_EQ(Ships[0].credits, row.after) << row.credits;
    }
}

// A hit locks the armour's mending for 300 frames; the lock-out runs out in
// flight whether or not the ship is disabled, and mending starts again.
TEST_F(PlayerControlTest, ArmourMendsAgainOnceTheLockOutAfterAHitRunsOut)
{
    ShipObject& p = Ships[0];
    ASSERT_GT(GetArmorRecharge(0), 0.0f);
    p.armour = GetMaxArmor(0) * 0.9f;
    RepairLockout = 300.0f;
    Frames(300);
    EXPECT_FLOAT_EQ(p.armour, GetMaxArmor(0) * 0.9f) << "mended during the lock-out";
    Frames(2);
    EXPECT_GT(p.armour, GetMaxArmor(0) * 0.9f) << "the lock-out never ran out";
}

// While cloaked the cloak takes 2 fuel and 3 shield a second (x 0.03333 a
// frame); not the shield when the drain exceeds it; a shields-down cloak
// drops the shield at once.
TEST_F(PlayerControlTest, TheCloakDrainsFuelAndShield)
{
    struct Row {
        int16_t modifier;
        float shield;
        float drained;  // shield taken this frame, -1: all of it
    };
    const Row rows[] = {
        {0x0320, 20.0f, 3 * 0.03333f},
        {0x0320, 2.5f, 0.0f},
        {0x0324, 20.0f, -1.0f},
    };
    for (const Row& row : rows) {
        GiveOutfit(kCloakOutfit, 17, row.modifier);
        ShipObject& p = Ships[0];
        p.cloakLevel = 32.0f;
        p.cloakDirection = 0;
        p.fuel = 50.0f;
        p.shield = row.shield;
        float regen = 0.0f;
        GetFuelRegen(0, &regen);
        const float recharged = row.shield + GetShieldRecharge(0);
        HandlePlayer(0);
        EXPECT_NEAR(p.fuel, 50.0f + regen - 2 * 0.03333f, 1e-4f) << std::hex << row.modifier;
        const float want = row.drained < 0.0f ? 0.0f : recharged - row.drained;
        EXPECT_NEAR(p.shield, want, 1e-4f) << std::hex << row.modifier << " " << row.shield;
    }
}

}  // namespace

namespace {

// After an impact the ship's motion closes on its partner's by a quarter of
// the acceleration a frame; a partner gone or 30 ticks passed end the match.
TEST_F(PlayerControlTest, MotionMatchClosesOnThePartnerUntilItEnds)
{
    const float share = GetAcceleration(0) * 0.25f;
    ASSERT_GT(share, 0.0f);
    struct Row {
        int16_t partner;
        bool partnerActive;
        uint32_t age;  // ticks since the match began
        float vx;      // the player's after one frame, from 0
        int16_t after;
    };
    const Row rows[] = {
        {1, true, 0, share, 1},  {1, true, 29, share, 1}, {1, true, 30, share, -1},
        {1, false, 0, 0.0f, -1}, {0, true, 0, 0.0f, 0},
    };
    for (const Row& row : rows) {
        ShipObject& other = PlaceBeside(1, 500.0f, 0.0f);
        other.vx = 100.0f * share;
        other.active = row.partnerActive ? 1 : 0;
        ShipObject& p = Ships[0];
        p.vx = p.vy = 0.0f;
        p.attachedTo = row.partner;
        p.attachedStamp = TickCount() - row.age;
        HandlePlayer(0);
        EXPECT_FLOAT_EQ(p.vx, row.vx) << row.partner << " " << row.partnerActive << " " << row.age;
        EXPECT_EQ(p.attachedTo, row.after) << row.partner << " " << row.partnerActive << " " << row.age;
    }
}

// Every 250th frame growing junk gains a unit while the fleet has room and
// decaying junk loses one.
TEST_F(PlayerControlTest, JunkGrowsWhileThereIsRoomAndDecays)
{
    struct Row {
        uint16_t flags;
        int16_t held;
        int16_t counter;
        bool full;
        int16_t after;
    };
    const Row rows[] = {
        {0x1, 2, 250, false, 3}, {0x1, 2, 251, false, 2}, {0x1, 2, 0, true, 2},
        {0x2, 2, 500, false, 1}, {0x2, 0, 500, false, 0}, {0x0, 2, 250, false, 2},
    };
    for (const Row& row : rows) {
        for (int j = 0; j < kJunkCount; ++j) JunkTypes[j].held = 0;
        for (int16_t& c : Ships[0].cargo) c = 0;
        if (row.full) Ships[0].cargo[0] = GetFleetCargoSpace();
        JunkTypes[0].flags = row.flags;
        JunkTypes[0].held = row.held;
        FrameCounter = row.counter;
        HandlePlayer(0);
        EXPECT_EQ(JunkTypes[0].held, row.after) << std::hex << row.flags << std::dec << " held " << row.held
                                                << " frame " << row.counter << " full " << row.full;
    }
}

}  // namespace

namespace {

// A screen opened from flight stands the flight still (frame step 0) and
// latches every key: F12 pressed with the star map (read before it) acts only
// after a release; with P (read after it) it has acted already.
TEST_F(PlayerControlTest, ScreensOpenOnlyWhenTheShipMayLeaveTheFlight)
{
    constexpr int16_t kM = 50;
    constexpr int16_t kP = 25;
    constexpr int16_t kI = 23;
    struct Row {
        int16_t key;
        float jumpTimer;
        float deathTimer;
        int16_t counter;
        bool opens;
        bool rateShown;   // F12, held with the key, acted
        int16_t message;  // STR# 2002 entry on the message line, 0 none
    };
    const Row rows[] = {
        {kM, 0.0f, 0.0f, 7, true, false, 0}, {kM, -1.0f, 0.0f, 7, true, false, 0},
        {kM, 5.0f, 0.0f, 7, false, true, 0}, {kM, 0.0f, 3.0f, 7, false, true, 0},
        {kP, 0.0f, 0.0f, 7, true, true, 0},  {kP, 0.0f, 0.0f, -3, false, true, 0},
        {kP, 5.0f, 0.0f, 7, false, true, 0}, {kI, 0.0f, 0.0f, 7, false, true, 354},
    };
    for (const Row& row : rows) {
        ShipObject& p = Ships[0];
        p.jumpTimer = row.jumpTimer;
        p.deathTimer = row.deathTimer;
        FrameCounter = row.counter;
        FrameStep = 1.0;
        FrameRateDisplay = false;
        StatusMessageLine.text[0] = 0;
        Hold(row.key);
        Hold(kF12);
        HandlePlayer(0);
        EXPECT_EQ(FrameStep == 0.0, row.opens) << row.key << " jump " << row.jumpTimer << " death " << row.deathTimer;
        EXPECT_EQ(FrameRateDisplay, row.rateShown) << row.key;
        uint8_t want[256] = {};
        if (row.message != 0) GetIndString(want, 2002, row.message);
        EXPECT_EQ(StatusMessageLine.text[0] == 0 ? 0 : StatusMessageLine.text[1], want[0] == 0 ? 0 : want[1])
            << row.key;
        ReleaseInput();
        FrameStep = 1.0;
        HandlePlayer(0);
    }
    FrameRateDisplay = false;
}

}  // namespace
