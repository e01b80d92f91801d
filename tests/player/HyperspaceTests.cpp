// The player's hyperspace jump in the sample universe: from Halcyon (system
// 0) by its first link to Meridian (system 1), with the jump key (J) held
// through the player's handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightModel.h"
#include "game/player/FlightText.h"
#include "game/player/Hyperspace.h"
#include "game/player/OutfitEffects.h"
#include "game/screens/StarMapRoute.h"
#include "game/player/PlayerControl.h"
#include "game/player/ShipState.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipAttributes.h"
#include "platform/MMMemoryManager.h"
#include "tests/game/DebugLogFile.h"
#include "tests/player/MessageLineText.h"
#include "tests/player/PlayerFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kJKey = 36;
constexpr int16_t kHalcyon = 0;
constexpr int16_t kMeridian = 1;
constexpr int16_t kTessaly = 2;
constexpr int16_t kIridune = 4;
constexpr int16_t kJumpOutfit = 500;
// Set in a stellar's second flags: a system whose stellars all carry it lets the ship jump even
// from its centre.
constexpr uint16_t kGate = 0x1000;
constexpr uint16_t kNoStop = 0x0020;  // the class's second flags
// An upper limit, not an expected length: Frames stops as soon as the ship has left Halcyon, so
// only rows that expect no jump run all 60.
constexpr int kFramesToArrive = 60;

// Each test starts from a ship at rest in Halcyon, aimed at the first link and fuelled for exactly
// one jump, then changes one condition and drives HandlePlayer. Some press the key and run the
// first frame themselves to look at the start of a jump; JumpHeld or Frames then carries it to the
// arrival.
class Hyperspace : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        HintStage = kNoMoreHints;
        ShipObject& player = Ships[0];
        player.systemIndex = kHalcyon;
        // Far enough out for Halcyon's ordinary stellars to permit a jump; at x = 0 they refuse
        // it.
        player.x = 3000.0f;
        player.y = 0.0f;
        player.vx = player.vy = 0.0f;
        player.fuel = 100.0f;
        // As a frame of flight leaves them, not as the program starts.
        SpeedCapX = SpeedCapY = GetTopSpeed(0);
        // In mode 3 navTarget is an index into the system's links, not a system number.
        player.navMode = 3;
        player.navTarget = 0;  // Halcyon's first link: Meridian
        // A known text on the message line, so that a message a test finds there later was put
        // there by the jump.
        ShowFlightText("before", 10);
    }

    // The fixture afresh, for the next row of a table.
    void Fresh()
    {
        // Rows change shared records such as ship classes and stellars, so the whole fixture is
        // run down and up again. It ends set up, which leaves gtest's own TearDown something to
        // take down after the last row.
        TearDown();
        SetUp();
    }
    // Frames of the handler, the clock moving a frame's time each.
    void Frames(int count)
    {
        // Leaving the loop on arrival lets the checks see the state as the jump left it, with no
        // more flight on top.
        for (int i = 0; i < count && Ships[0].systemIndex == kHalcyon; ++i) {
            HandlePlayer(0);
            clock_->Advance(33);
        }
    }
    // J held until the ship arrives or the frames run out.
    void JumpHeld()
    {
        SetKey(kJKey, true);
        Frames(kFramesToArrive);
        SetKey(kJKey, false);
        // The key is up again, so the list of held keys is emptied with it.
        held_.clear();
    }
    static void OwnOutfit(int16_t modifier, int16_t value)
    {
        // The other modifier pairs are set to -1 first, so the outfit has the one effect asked
        // for. The attributes and caches are refreshed last, once the record and the owned count
        // are in place; refreshed earlier, they could miss the outfit.
        OutfitType& o = Outfits[kJumpOutfit];
        for (int k = 0; k < 4; ++k) o.modifierType[k] = o.modifierValue[k] = -1;
        o.modifierType[0] = modifier;
        o.modifierValue[0] = value;
        PlayerOutfitCounts[kJumpOutfit] = 1;
        UpdatePlayerAttributes();
        ResetPlayerShipCaches();
    }
    static void Escort(int16_t slot, int16_t aiType)
    {
        // Slots lie 50 apart along x, so escorts do not start on top of each other. Leader 0 is
        // the player's slot, which is what makes the ship an escort of the player.
        ShipObject& s = PlaceBeside(slot, 50.0f * slot, 0.0f);
        s.leader = 0;
        s.aiType = aiType;
        s.defendedStellar = -1;
        s.armour = static_cast<float>(GetMaxArmor(slot));
    }
};

TEST_F(Hyperspace, AJumpCostsOneHundredFuelAndIsRefusedBelowIt)
{
    // The two sides of the limit: 100 is spent down to 0, while 99 leaves both the ship and its
    // fuel where they were.
    const struct {
        float fuel;
        int16_t arrival;
        float fuelAfter;
        const char* message;
    } rows[] = {{100.0f, kMeridian, 0.0f, nullptr}, {99.0f, kHalcyon, 99.0f, "Not enough fuel to jump."}};
    for (const auto& row : rows) {
        Fresh();
        Ships[0].fuel = row.fuel;
        // The key stays down from here into JumpHeld, so the frames there belong to the same press
        // and must not bring a second refusal.
        SetKey(kJKey, true);
        HandlePlayer(0);
        // Once per press: the refusal sounds on the first frame only.
        EXPECT_EQ(Played(kRefusalSound), row.message != nullptr) << row.fuel;
        JumpHeld();
        EXPECT_FALSE(Played(kRefusalSound)) << row.fuel;
        EXPECT_EQ(Ships[0].systemIndex, row.arrival) << row.fuel;
        EXPECT_FLOAT_EQ(Ships[0].fuel, row.fuelAfter) << row.fuel;
        if (row.message != nullptr) EXPECT_EQ(MessageLineText(), row.message);
    }
}

TEST_F(Hyperspace, OnlyAnOrdinaryStellarKeepsTheShipFromJumpingAtTheCentre)
{
    // The same position is tried with ordinary stellars, with gates and with none, so the refusal
    // at the centre can only come from the ordinary ones.
    const struct {
        const char* what;
        bool gates;
        bool empty;
        float x;
        int16_t arrival;
    } rows[] = {
        {"ordinary stellars, at the centre", false, false, 0.0f, kHalcyon},
        {"ordinary stellars, far out", false, false, 3000.0f, kMeridian},
        {"gates only, at the centre", true, false, 0.0f, kMeridian},
        {"no stellar, at the centre", false, true, 0.0f, kMeridian},
    };
    for (const auto& row : rows) {
        Fresh();
        for (int16_t& s : SystemAt(kHalcyon).stellars) {
            // A negative entry is an unused slot and no index for StellarAt. Because s is a
            // reference, writing -1 below empties the slot in the system itself.
            if (s < 0) continue;
            if (row.gates) StellarAt(s).flags2 |= kGate;
            if (row.empty) s = -1;
        }
        Ships[0].x = row.x;
        JumpHeld();
        EXPECT_EQ(Ships[0].systemIndex, row.arrival) << row.what;
        if (row.arrival == kHalcyon) {
            EXPECT_TRUE(MessageLineShows(42)) << row.what;
            // Not just a late arrival: the timer shows that no jump is under way.
            EXPECT_LE(Ships[0].jumpTimer, 0.0f);
        }
    }
}

TEST_F(Hyperspace, TheKeyLetGoWhileBrakingDoesNotStopTheJump)
{
    // A moving ship has to brake first, which the timer shows as 1. The key is released in that
    // phase, and the jump must still be carried out and paid for.
    Ships[0].vx = 4.0f;
    Ships[0].heading = 90.0f;
    SetKey(kJKey, true);
    HandlePlayer(0);
    EXPECT_FLOAT_EQ(Ships[0].jumpTimer, 1.0f);
    EXPECT_LT(Ships[0].vx, 4.0f);
    SetKey(kJKey, false);
    held_.clear();
    // Ten times the usual limit, to leave room for the braking; the loop still ends on arrival.
    Frames(600);
    EXPECT_EQ(Ships[0].systemIndex, kMeridian);
    EXPECT_FLOAT_EQ(Ships[0].fuel, 0.0f);
}

TEST_F(Hyperspace, AShipThatJumpsWithoutStoppingEngagesAtOnceAndKeepsItsSpeed)
{
    // One frame tells the two apart. With the flag the timer goes straight to 3 and the speed
    // stays 1.9; without it the timer is 1 and the ship brakes to 1.9 * 0.992 = 1.8848.
    const struct {
        bool noStop;
        float timer;
        float vx;
    } rows[] = {{true, 3.0f, 1.9f}, {false, 1.0f, (1.9f + 0.0f) * 0.992f}};
    for (const auto& row : rows) {
        Fresh();
        // The bit goes into the class record, so the second row depends on Fresh to be rid of it.
        if (row.noStop) ShipClasses[Ships[0].shipClass].flags2 |= kNoStop;
        Ships[0].vx = 1.9f;  // taken to 2: still moving
        Ships[0].heading = 0.0f;
        SetKey(kJKey, true);
        HandlePlayer(0);
        EXPECT_FLOAT_EQ(Ships[0].jumpTimer, row.timer) << row.noStop;
        EXPECT_NEAR(Ships[0].vx, row.vx, 1e-4) << row.noStop;
    }
}

TEST_F(Hyperspace, FightersThatCannotJumpAreLeftBehindAndCountedInTheArrivalText)
{
    // Fighters of a class whose tanks hold less than one jump.
    constexpr int16_t kGnatFighter = 5;
    // One unit short of the 100 a jump costs.
    ShipClasses[kGnatFighter].fuel = 99;
    for (const int16_t slot : {1, 2}) {
        Escort(slot, 5);
        Ships[slot].shipClass = kGnatFighter;
    }
    // This escort keeps the class it was placed with and has another aiType, so it shows that only
    // the fighters are dropped.
    Escort(3, 6);
    SetKey(kJKey, true);
    HandlePlayer(0);
    // The name is a Pascal string: its length in byte 0, the text from byte 1.
    const std::string className(reinterpret_cast<const char*>(ShipClasses[Ships[2].shipClass].name + 1),
                                ShipClasses[Ships[2].shipClass].name[0]);
    const std::string warning = MessageLineText();
    // The warning comes on the first frame, before the jump is made, and may use either of two
    // wordings.
    EXPECT_TRUE(warning == className + ":  " + GameTextString(162) ||
                warning == className + ":  " + GameTextString(163))
        << warning;
    JumpHeld();
    ASSERT_EQ(Ships[0].systemIndex, kMeridian);
    // The system's new ships may take the freed slots: no fighter of the
    // player's is left, the other escort came along.
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        EXPECT_FALSE(Ships[slot].active != 0 && Ships[slot].leader == 0 && Ships[slot].aiType == 5) << slot;
    EXPECT_EQ(Ships[3].active, 1);
    EXPECT_EQ(Ships[3].leader, 0);
    const std::string text = MessageLineText();
    EXPECT_NE(text.find("Meridian"), std::string::npos) << text;
    // The count is written as a word: two fighters stayed behind, slots 1 and 2.
    EXPECT_NE(text.find("  (two " + GameTextString(165) + ")"), std::string::npos) << text;
}

TEST_F(Hyperspace, TheArrivalTextNamesTheSystemAndWhetherItHasStellars)
{
    // A system's own message replaces the usual text and stays 480 frames instead of 240. Both -1
    // and a number out of range, such as 32000, fall back to the text with the system's name.
    const struct {
        const char* what;
        int16_t link;
        int16_t message;
        bool stellars;
        int16_t frames;
        std::string expect;
        bool noStellarNote;
    } rows[] = {
        {"stellars", 0, -1, true, 240, "Meridian", false},
        {"no stellar", 0, -1, false, 240, "Meridian", true},
        {"own message", 1, 1, true, 480, "Tessaly control: you are entering contested space. Keep your weapons cold.",
         false},
        {"message number out of range", 1, 32000, true, 240, "Tessaly", false},
    };
    for (const auto& row : rows) {
        Fresh();
        const int16_t to = SystemAt(kHalcyon).links[row.link];
        SystemAt(to).arrivalMessage = row.message;
        if (!row.stellars)
            for (int16_t& s : SystemAt(to).stellars) s = -1;
        Ships[0].navTarget = row.link;
        JumpHeld();
        ASSERT_EQ(Ships[0].systemIndex, to) << row.what;
        const std::string text = MessageLineText();
        EXPECT_NE(text.find(row.expect), std::string::npos) << row.what << ": " << text;
        const std::string note = " " + GameTextString(49);
        // The note has to end the text. The sizes are compared first because the subtraction is
        // unsigned: with a text shorter than the note it would wrap, and compare would throw.
        EXPECT_EQ(text.size() >= note.size() && text.compare(text.size() - note.size(), note.size(), note) == 0,
                  row.noStellarNote)
            << row.what << ": " << text;
        EXPECT_EQ(StatusMessageLine.remainingFrames, row.frames) << row.what;
    }
}

TEST_F(Hyperspace, ExtraJumpsFollowTheRouteAndARouteLeadingElsewhereIsCleared)
{
    // The route starts at Halcyon; its first hop is entry 1, Iridune the
    // second. Two extra jumps use the route up: it restarts where the ship is.
    const struct {
        // One or no extra jump goes to Meridian only; two go on to Iridune and finish the route.
        // With Tessaly as first hop the route disagrees with the chosen link, so the ship goes to
        // Meridian, extra jumps or not, and the route is cleared.
        int16_t extraJumps;
        int16_t hop;
        int16_t arrives;
        bool cleared;
    } rows[] = {
        {0, kMeridian, kMeridian, false}, {1, kMeridian, kMeridian, false}, {2, kMeridian, kIridune, true},
        {0, kTessaly, kMeridian, true},   {2, kTessaly, kMeridian, true},
    };
    for (const auto& row : rows) {
        Fresh();
        if (row.extraJumps > 0) OwnOutfit(32, row.extraJumps);
        PlottedRoute[0] = kHalcyon;
        PlottedRoute[1] = row.hop;
        PlottedRoute[2] = kIridune;
        JumpHeld();
        EXPECT_EQ(Ships[0].systemIndex, row.arrives) << row.extraJumps << " " << row.hop;
        // Also true after two hops: the previous system is where the jump began, not Meridian on
        // the way, and the fuel is that of a single jump.
        EXPECT_EQ(Ships[0].previousSystem, kHalcyon);
        EXPECT_FLOAT_EQ(Ships[0].fuel, 0.0f);
        // A cleared route holds just the ship's present system in entry 0, with -1 after it.
        EXPECT_EQ(PlottedRoute[1] == -1 && PlottedRoute[0] == row.arrives, row.cleared)
            << row.extraJumps << " " << row.hop;
        // The route is a global table, so it is wiped to keep hops from reaching the next row.
        std::fill(std::begin(PlottedRoute), std::end(PlottedRoute), int16_t{-1});
    }
}

TEST_F(Hyperspace, TheArrivalIsLoggedWithTheSystemsID)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "hyperspace-log";
    OpenDebugLogIn(folder);
    JumpHeld();
    // Closed before reading, so that everything logged is in the file. The ID 129 is Meridian's
    // index 1 plus 128.
    CloseDebugLog();
    EXPECT_NE(ReadDebugLog(folder).find("entering system 129 (Meridian)\n"), std::string::npos);
}

TEST_F(Hyperspace, DisabledWhileSpoolingTheJumpIsAbortedAndItsSoundStopped)
{
    InterfaceSounds[0] = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
    SetKey(kJKey, true);
    HandlePlayer(0);
    // Both asserts make sure there is a jump and a sound to stop; without them the checks below
    // could pass on a jump that had not begun.
    ASSERT_GT(Ships[0].jumpTimer, 1.0f);
    ASSERT_GT(Sound_CountPlaying(InterfaceSounds[0]), 0);
    // Armour this low disables the ship, and the next frame aborts the jump.
    Ships[0].armour = 1.0f;
    HandlePlayer(0);
    EXPECT_FLOAT_EQ(Ships[0].jumpTimer, -1.0f);
    EXPECT_EQ(MessageLineText(), GameTextString(35));
    EXPECT_EQ(Sound_CountPlaying(InterfaceSounds[0]), 0);
    EXPECT_FALSE(JumpReady);
    EXPECT_TRUE(Played(kCancelSound));
    EXPECT_EQ(Ships[0].systemIndex, kHalcyon);
}

// While the spool-up sound plays on, the jump waits for the spool-up's time:
// its length over the hyperspace speed, a speed of 0 counting as 1.
TEST_F(Hyperspace, TheSpoolUpTimeDependsOnTheHyperspaceSpeedAndZeroDividesNothing)
{
    // 60 ticks are one second, so speed 1 waits 1000 ms and speed 2 waits 500; each row looks 100
    // ms before and after that moment. Speed 0 shares the times of speed 1.
    const struct {
        float speed;
        uint64_t notYetMs;
        uint64_t doneMs;
    } rows[] = {{0.0f, 900, 1100}, {1.0f, 900, 1100}, {2.0f, 400, 600}};
    for (const auto& row : rows) {
        Fresh();
        SpoolTicks[0] = 60;
        InterfaceSounds[0] = MakeTestSample(std::vector<uint8_t>(4096, 7), 22050);
        ShipClasses[Ships[0].shipClass].hyperSpeed = row.speed;
        SetKey(kJKey, true);
        // HandlePlayer is called directly because Frames would move the clock and use up part of
        // the wait.
        for (int i = 0; i < 40; ++i) HandlePlayer(0);  // past the jump moment, the clock still
        AdvanceTicks(row.notYetMs);
        HandlePlayer(0);
        EXPECT_EQ(Ships[0].systemIndex, kHalcyon) << row.speed;
        // Only the rest is added, which makes the total doneMs.
        AdvanceTicks(row.doneMs - row.notYetMs);
        HandlePlayer(0);  // the spool-up's time is over: ready
        HandlePlayer(0);
        EXPECT_EQ(Ships[0].systemIndex, kMeridian) << row.speed;
    }
}

}  // namespace
