// Asking for clearance, the approach, the touchdown and the take-off, on the
// sample universe's first stellar of the start system (a planet).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Approach.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyBindings.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/KeyLatches.h"
#include "game/player/Landing.h"
#include "game/player/PlayerControl.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/StellarSprites.h"
#include "platform/Files.h"
#include "tests/game/DebugLogFile.h"
#include "tests/player/MessageLineText.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/UniqueTag.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

// Must agree with the number in PilotFolderPath, "20:", which SetUp writes.
constexpr int16_t kPilotPrefix = 20;

// Runs landings on one planet whose usual obstacles SetUp removes, so a test adds back just the
// one it studies. The tests follow ApproachStellar and ApproachCount: both -1 without a request,
// count 0 when granted from afar, 749 when the greeting is due on the next frame, and 750 to 2047
// while the clearance holds.
class LandingTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // A folder of its own for each run, so that tests running side by side do not share pilot
        // files or logs.
        folder_ = std::filesystem::temp_directory_path() / ("landing-test-" + UniqueTag());
        std::filesystem::create_directories(folder_);
        char* mac = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(kPilotPrefix, mac), 0);
        // The converted path is the caller's to release.
        DisposePtr(mac);
        std::strcpy(PilotFolderPath, "20:");
        NoPilotWriting = false;
        // A Pascal string: the length byte, then four letters with no terminator. The pilot file
        // is named after it, Lark.plt.
        PilotName[0] = 4;
        std::memcpy(PilotName + 1, "Lark", 4);
        HintStage = kNoMoreHints;
        // No tribute comes in on the days that pass.
        for (int16_t i = 0; i < kStellarCount; ++i) StellarAt(i).tribute = 0;
        // Has to come before the sprite is checked below; the box test calls it again to get back
        // a sprite it removed.
        UpdateStellarStates();
        s_ = FirstStellar();
        ASSERT_GE(s_, 0);
        Stellar& st = StellarAt(s_);
        st.landingFee = 0;
        st.dominated = 0;
        // If the sample data gave this stellar one of these flags, the tests of asking for
        // clearance would no longer test that, so SetUp stops here.
        ASSERT_EQ(st.flags & (kStationStellar | kNoClearanceStellar), 0u);
        ASSERT_NE(st.sprite, nullptr);
        ASSERT_TRUE(GovernmentInTable(st.government));
        // Requirement bits can forbid a landing and the privilege can lift a ban, so both start
        // cleared.
        Governments[st.government].requireBits[0] = Governments[st.government].requireBits[1] = 0;
        Governments[st.government].rankPrivilege[1] = 0;
        // A mission that leads to the stellar lifts its legal minimum, so no slot may be in use.
        for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) ClearMissionSlot(slot);
        Over(0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The log lies in the folder removed below, and Windows does not delete a file that is
        // still open.
        CloseDebugLog();
        PlayerTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    // The player at rest at the offset from the stellar, aiming to land on it,
    // with no clearance asked and no landing made.
    void Over(float dx, float dy)
    {
        ShipObject& p = Ships[0];
        p.x = static_cast<float>(StellarAt(s_).x) + dx;
        p.y = static_cast<float>(StellarAt(s_).y) + dy;
        p.vx = p.vy = 0.0f;
        p.waitTimer = 0.0f;
        // In mode 2 navTarget is a stellar's index.
        p.navMode = 2;
        p.navTarget = s_;
        ApproachStellar = -1;
        ApproachCount = -1;
        // Landed reads this, so a landing made by one row must be wiped before the next.
        CurrentStellar = -1;
    }
    // As Over, with the clearance granted and greeted.
    void Cleared(float dx, float dy)
    {
        // Over comes first because it resets the two approach fields set here.
        Over(dx, dy);
        ApproachStellar = s_;
        ApproachCount = 750;
    }
    bool Landed() const { return CurrentStellar == s_; }
    // The message line starts with the game text.
    static bool Says(int16_t index) { return MessageLineText().rfind(GameTextString(index), 0) == 0; }

    std::filesystem::path folder_;
    int16_t s_ = -1;
};

TEST_F(LandingTest, TheFeeIsChargedDownToNothingAndRefusedWhenItCannotBePaid)
{
    // A fee equal to the credits is paid down to 0; one credit less is refused and nothing is
    // taken. A dominated stellar charges nothing, so even 0 credits will do.
    struct Row {
        int32_t credits;
        int32_t fee;
        bool dominated;
        bool lands;
        int32_t creditsAfter;
    };
    const Row rows[] = {
        {500, 500, false, true, 0},
        {499, 500, false, false, 499},
        {0, 500, true, true, 0},
        {800, 500, false, true, 300},
    };
    for (const Row& row : rows) {
        Cleared(0.0f, 0.0f);
        Ships[0].credits = row.credits;
        StellarAt(s_).landingFee = row.fee;
        StellarAt(s_).dominated = row.dominated ? 1 : 0;
        RequestLanding();
        EXPECT_EQ(Landed(), row.lands) << row.credits;
        EXPECT_EQ(Ships[0].credits, row.creditsAfter) << row.credits;
        if (!row.lands) {
            EXPECT_TRUE(Says(61)) << MessageLineText();
            // Being unable to pay ends the clearance, unlike a refusal for speed or position, and
            // without sound 153.
            EXPECT_EQ(ApproachStellar, -1);
            EXPECT_EQ(ApproachCount, -1);
            EXPECT_FALSE(Played(153));
        }
    }
}

TEST_F(LandingTest, ClearanceFollowsTheLegalMinimumAndWhatLiftsIt)
{
    // One circumstance per row that may let a ship land despite the minimum or the requirement.
    enum Lift { None, Dominated, Running, Destination, ReturnTo, Privilege, NoGovernment };
    struct Row {
        int16_t minLegal;
        int16_t legal;
        bool required;  // the government requires a bit nobody contributes
        Lift lift;
        bool withRequirements;
        bool allowed;
    };
    // The minimum is inclusive: 10 meets 10 and 9 does not. 32767 shuts out even a record of
    // 32767. Domination lifts the minimum but not the required bits, while the privilege or the
    // lack of a government gets past the bits too. Passing false for withRequirements leaves the
    // bits out of the decision.
    const Row rows[] = {
        {-32767, -30000, false, None, true, true},  {10, 10, false, None, true, true},
        {10, 9, false, None, true, false},          {32767, 32767, false, None, true, false},
        {32767, 0, false, Dominated, true, true},   {32767, 0, false, Running, true, true},
        {-32767, 0, true, None, true, false},       {-32767, 0, true, None, false, true},
        {-32767, 0, true, Dominated, true, false},  {32767, 0, false, Destination, true, true},
        {32767, 0, false, ReturnTo, true, true},    {-32767, 0, true, Privilege, true, true},
        {32767, 0, true, NoGovernment, true, true},
    };
    Stellar& st = StellarAt(s_);
    // Kept aside because the NoGovernment row overwrites the stellar's field with -1, which could
    // not index Governments.
    const int16_t government = st.government;
    ASSERT_TRUE(GovernmentInTable(government));
    int step = 0;
    for (const Row& row : rows) {
        Over(0.0f, 0.0f);
        st.minLegal = row.minLegal;
        st.government = row.lift == NoGovernment ? int16_t{-1} : government;
        st.dominated = row.lift == Dominated ? 1 : 0;
        PlayerLegalRecord[Ships[0].systemIndex] = row.legal;
        Governments[government].requireBits[0] = row.required ? 0x40000000u : 0u;
        Governments[government].rankPrivilege[1] = row.lift == Privilege ? 1 : 0;
        // Set after Over, which resets it to -1. The count alone is enough here; ApproachStellar
        // is still -1.
        if (row.lift == Running) ApproachCount = 800;
        ClearMissionSlot(0);
        if (row.lift == Destination || row.lift == ReturnTo) {
            ActiveMissionStates[0].set(MissionState::inUse, 1);
            // Each row names the stellar in one field and puts -1 in the other, so either field
            // must lift the minimum by itself.
            ActiveMissions[0].set(Mission::destStellar, row.lift == Destination ? s_ : int16_t{-1});
            ActiveMissions[0].set(Mission::returnStellar, row.lift == ReturnTo ? s_ : int16_t{-1});
        }
        EXPECT_EQ(LandingAllowed(s_, row.withRequirements), row.allowed) << "row " << step;
        ++step;
    }
}

// A refused request says so without the refusal sound and forgets the
// stellar; a granted one far away starts the approach with a greeting to come.
TEST_F(LandingTest, ANewRequestIsAnsweredAtOnceAndGreetedOnceNear)
{
    struct Row {
        int16_t minLegal;
        float distance;
        int16_t stellar;  // ApproachStellar after the request
        int16_t count;    // ApproachCount after it
        int16_t text;     // the message's last game text, -1 none
    };
    // From 1000 away the grant is announced and the count waits at 0. From 100 away it starts at
    // 749 and the greeting follows on the next frame. The near row must stay last, as the checks
    // after the loop go on from its state.
    const Row rows[] = {
        {32767, 0.0f, -1, -1, 83},
        {-32767, 1000.0f, 0, 0, 80},
        {-32767, 100.0f, 0, 749, -1},
    };
    for (const Row& row : rows) {
        Over(row.distance, 0.0f);
        ShowFlightText("", 1);
        StellarAt(s_).minLegal = row.minLegal;
        RequestLanding();
        // The 0 in the table only means "this stellar"; the real index is s_.
        EXPECT_EQ(ApproachStellar, row.stellar == -1 ? -1 : s_) << row.minLegal;
        EXPECT_EQ(ApproachCount, row.count);
        if (row.text != -1) {
            const std::string text = GameTextString(row.text);
            const std::string line = MessageLineText();
            // Compares the end of the line, since other words may come first. The min keeps the
            // unsigned start position from wrapping when the line is shorter than the text.
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), text.size())), text) << line;
            EXPECT_TRUE(Played(151));
        }
        EXPECT_FALSE(Landed());
    }
    // 749 turns 750 on the next frame, with the greeting.
    ApproachUpdate();
    EXPECT_EQ(ApproachCount, 750);
    EXPECT_TRUE(Played(151));
    const std::string line = MessageLineText();
    const std::string name(reinterpret_cast<const char*>(StellarAt(s_).name + 1), StellarAt(s_).name[0]);
    // The greeting has two forms, and the second adds the stellar's name.
    EXPECT_TRUE(line.ends_with(GameTextString(100)) || line.ends_with(GameTextString(101) + " " + name + ". ")) << line;
}

TEST_F(LandingTest, TheClearanceRunsOut1298FramesAfterTheGreeting)
{
    Over(3000.0f, 0.0f);
    ApproachStellar = s_;
    ApproachCount = 0;
    ApproachUpdate();
    EXPECT_EQ(ApproachCount, 0);  // still far: no count
    Over(10.0f, 10.0f);
    // Set again because Over has just put both fields back to -1.
    ApproachStellar = s_;
    ApproachCount = 0;
    ApproachUpdate();
    ASSERT_EQ(ApproachCount, 750);
    // 1297 updates take the count from 750 to 2047, the last value that still holds; update 1298
    // ends the clearance.
    for (int frame = 1; frame < 1298; ++frame) ApproachUpdate();
    EXPECT_EQ(ApproachStellar, s_);
    EXPECT_EQ(ApproachCount, 2047);
    ApproachUpdate();
    EXPECT_EQ(ApproachStellar, -1);
    EXPECT_EQ(ApproachCount, -1);
}

// After \ or a click on the map panel's centre the navigation target is a
// link index or none: the approach still measures to its own stellar.
TEST_F(LandingTest, TheApproachMeasuresToItsStellarWhateverTheNavigationTarget)
{
    struct Row {
        int16_t navMode;
        int16_t navTarget;
        float distance;
        int16_t count;
    };
    // The first three rows are near the stellar and greet it, though the navigation target points
    // elsewhere or nowhere. The last, 3000 away, shows that distance still counts.
    const Row rows[] = {{3, 0, 10.0f, 750}, {3, 5, 10.0f, 750}, {2, -1, 10.0f, 750}, {3, 0, 3000.0f, 0}};
    for (const Row& row : rows) {
        Over(row.distance, 0.0f);
        Ships[0].navMode = row.navMode;
        Ships[0].navTarget = row.navTarget;
        ApproachStellar = s_;
        ApproachCount = 0;
        ApproachUpdate();
        EXPECT_EQ(ApproachCount, row.count) << row.navTarget;
    }
}

TEST_F(LandingTest, OnlyASlowShipInsideTheBoxLandsAndTheRefusalSaysWhichIsMissing)
{
    // Measured once, while the sprite is there. A sprite of size 100 would give a box of 175 to
    // each side.
    const double box = std::round(GetStellarSpriteSize(s_) * 1.75);
    struct Row {
        bool sprite;
        float dx, dy;
        float vx, vy;
        int16_t count;
        bool lands;
        int16_t text;  // the refusal, -1 when it lands
    };
    // Speed is limited on each axis: 0.75 on both lands, though together that is about 1.06, and
    // 0.76 on one does not. The box's edge is outside: box - 1 lands and box does not. Without a
    // sprite the limit is 75, so 74 lands. A count of 749 is refused even at the centre.
    const Row rows[] = {
        {true, 0.0f, 0.0f, 0.76f, 0.0f, 750, false, 72},
        {true, 0.0f, 0.0f, 0.0f, -0.76f, 750, false, 72},
        {true, 0.0f, 0.0f, 0.75f, -0.75f, 750, true, -1},
        {true, 0.0f, 0.0f, 0.0f, 0.0f, 749, false, 68},
        {true, static_cast<float>(box) - 1.0f, 0.0f, 0.0f, 0.0f, 750, true, -1},
        {true, 0.0f, static_cast<float>(box), 0.0f, 0.0f, 750, false, 68},
        {true, 2000.0f, 0.0f, 0.0f, 0.0f, 750, false, 68},
        {false, 74.0f, -74.0f, 0.0f, 0.0f, 750, true, -1},
        {false, 75.0f, 0.0f, 0.0f, 0.0f, 750, false, 68},
        {false, 0.0f, -75.0f, 0.0f, 0.0f, 750, false, 68},
    };
    // Otherwise the rows at 75 could not tell the limit without a sprite from the sprite's own
    // box.
    ASSERT_GT(box, 75.0);
    int step = 0;
    for (const Row& row : rows) {
        // Gives the stellar its sprite again after a row that took it away.
        UpdateStellarStates();
        Cleared(row.dx, row.dy);
        if (!row.sprite) StellarAt(s_).sprite = nullptr;
        Ships[0].vx = row.vx;
        Ships[0].vy = row.vy;
        ApproachCount = row.count;
        RequestLanding();
        EXPECT_EQ(Landed(), row.lands) << "row " << step;
        if (!row.lands) {
            EXPECT_EQ(MessageLineText(), GameTextString(row.text)) << "row " << step;
            EXPECT_TRUE(Played(153));
            // The clearance stays in use.
            EXPECT_EQ(ApproachStellar, s_);
            EXPECT_EQ(ApproachCount, row.count);
        }
        ++step;
    }
}

// No clearance needed: the first press clears at once and, slow and over the
// stellar, lands.
TEST_F(LandingTest, AStellarNeedingNoClearanceLandsOnTheFirstPress)
{
    StellarAt(s_).flags |= kNoClearanceStellar;
    Over(2000.0f, 0.0f);
    RequestLanding();
    EXPECT_FALSE(Landed());
    EXPECT_EQ(ApproachStellar, s_);
    EXPECT_EQ(ApproachCount, 750);
    // This also forgets the clearance just given, so the next request is a first press again.
    Over(0.0f, 0.0f);
    // Set after Over, which clears it: a running wait does not hold up this landing.
    Ships[0].waitTimer = 20.0f;
    RequestLanding();
    EXPECT_TRUE(Landed());
}

TEST_F(LandingTest, TheLandKeyLandsAndTakesOffWithTheShipMendedADayOnAndThePilotSaved)
{
    const std::filesystem::path log = folder_ / "debuglog.txt";
    // The stream is a temporary and closes at the end of this statement, before the log is opened
    // on the same file.
    std::ofstream(log).put('x');
    char* logPath = WindowsPathToMac(log.c_str());
    ASSERT_NE(logPath, nullptr);
    OpenDebugLog(logPath);
    DisposePtr(logPath);
    ASSERT_TRUE(IsDebugLogOpen());

    Cleared(0.0f, 0.0f);
    Ships[0].navMode = -1;  // L chooses the nearest landable stellar
    Ships[0].navTarget = -1;
    // Both are below full, so that the mending can be seen.
    Ships[0].shield = GetMaxShield(0) / 2;
    Ships[0].armour = GetMaxArmor(0) - 1;
    const GameDate before = CurrentGameDate;
    Press({GameKeys[kLandKey]}, [] { HandlePlayer(0); });
    // One frame both lands and takes off again. CurrentStellar still names the stellar afterwards,
    // while LandedAtStellar is already false.
    ASSERT_TRUE(Landed());
    // Closed first, so that the whole log can be read back.
    CloseDebugLog();

    const Stellar& st = StellarAt(s_);
    const std::string name(reinterpret_cast<const char*>(st.name + 1), st.name[0]);
    EXPECT_NE(ReadDebugLog(folder_).find("landing on spob " + std::to_string(s_ + 128) + " (" + name + ")\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Lark.plt"));
    // Any field may differ, since one day on can also change the month or the year.
    EXPECT_FALSE(before.year == CurrentGameDate.year && before.month == CurrentGameDate.month &&
                 before.day == CurrentGameDate.day);
    EXPECT_EQ(Ships[0].shield, GetMaxShield(0));
    EXPECT_EQ(Ships[0].armour, GetMaxArmor(0));
    EXPECT_EQ(Ships[0].x, static_cast<float>(st.x));
    const std::string line = MessageLineText();
    EXPECT_NE(line.find(" " + name + " " + GameTextString(60) + " "), std::string::npos) << line;
    EXPECT_FALSE(LandedAtStellar);
    EXPECT_EQ(ApproachStellar, -1);
    EXPECT_EQ(FrameCounter, -15);
}

}  // namespace
