// Travel through hypergates and wormholes: where they lead, how the player
// comes out, what they refuse, and the ships that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/Preferences.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Approach.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/GateExits.h"
#include "game/player/GateTravel.h"
#include "game/screens/StarMapRoute.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/StellarSprites.h"
#include "tests/game/DebugLogFile.h"
#include "tests/player/MessageLineText.h"
#include "tests/player/PlayerFixture.h"

namespace fs = std::filesystem;

namespace {

// The sample universe's systems and stellars the tests turn into gates.
constexpr int16_t kHalcyon = 0;      // stellars 0, 1
constexpr int16_t kMeridian = 1;     // stellars 2, 3
constexpr int16_t kTessaly = 2;      // stellars 4, 5
constexpr int16_t kCorvane = 3;      // stellars 6, 19
constexpr int16_t kIridune = 4;      // stellars 7, 8, 12
constexpr int16_t kBrightwater = 5;  // stellar 9
constexpr int16_t kSolenne = 6;      // stellar 10

constexpr int16_t kGate = 1;      // in Halcyon
constexpr int16_t kWormhole = 6;  // in Corvane
// Used as a stellar, a link and a system index, to show that each lookup checks its range.
constexpr int16_t kOutOfTable = 5000;

// The slots are set to -1 first, so a short list leaves the rest empty and {} makes a wormhole
// free. The copy has no bounds check: a list must not be longer than gateLinks.
void SetLinks(int16_t stellar, std::initializer_list<int16_t> links)
{
    std::fill(std::begin(StellarAt(stellar).gateLinks), std::end(StellarAt(stellar).gateLinks), int16_t{-1});
    std::copy(links.begin(), links.end(), StellarAt(stellar).gateLinks);
}

// The draw the next RandomInt(n) will give, leaving the sequence as it was.
int16_t NextDraw(int16_t n)
{
    const uint32_t seed = RandomSeed;
    const int16_t draw = RandomInt(n);
    RandomSeed = seed;
    return draw;
}

}  // namespace

class GateTravel : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Ships[0].systemIndex = kHalcyon;
        UpdateStellarStates();
        StellarAt(kGate).flags2 |= kHypergateStellar;
        // The sample's gate station has a landing movie, which a gate plays
        // in real time: these tests watch where the gate leads, not the film.
        Prefs.moviesOff = 1;
        // Links that lead nowhere come before those that do.
        SetLinks(kGate, {-1, kOutOfTable, 19, 3, 2});
        // The wormholes are the test's own: the sample's rift is not one here.
        for (int16_t s = 0; s < kStellarCount; ++s) StellarAt(s).flags2 &= ~kWormholeStellar;
        // They lie in three different systems and start without links, which makes each a possible
        // exit for another.
        for (int16_t s : {kWormhole, int16_t{9}, int16_t{10}}) {
            StellarAt(s).flags2 |= kWormholeStellar;
            SetLinks(s, {});
        }
        // TravelHypergate and TravelWormhole take no argument; they read the stellar being entered
        // from here.
        ApproachStellar = kGate;
        // Filled with a value that is not the expected result, so that ExpectArrival can tell the
        // route was really rewritten.
        std::fill(std::begin(PlottedRoute), std::end(PlottedRoute), int16_t{4});
        StatusMessageLine.text[0] = 0;
    }

    // The preference is global and would otherwise carry over into other suites.
    void TearDown() override
    {
        Prefs.moviesOff = 0;
        PlayerTest::TearDown();
    }

    // Moves the player and the approached stellar together, since the wormhole has to lie in the
    // player's system.
    static void EnterWormholeSystem()
    {
        Ships[0].systemIndex = kCorvane;
        UpdateStellarStates();
        ApproachStellar = kWormhole;
    }

    // The player has come out of the exit in the system, with nothing paid.
    void ExpectArrival(int16_t exit, int16_t systemIndex, float fuel, GameDate date)
    {
        const ShipObject& p = Ships[0];
        EXPECT_EQ(p.systemIndex, systemIndex);
        EXPECT_EQ(p.x, StellarAt(exit).x);
        EXPECT_EQ(p.y, StellarAt(exit).y);
        EXPECT_FLOAT_EQ(std::hypot(p.vx, p.vy), GetTopSpeed(0) * 0.5f);
        EXPECT_GE(SystemAt(systemIndex).explored, 1);
        EXPECT_EQ(StarMapCenter.h, SystemAt(systemIndex).x);
        EXPECT_EQ(StarMapCenter.v, SystemAt(systemIndex).y);
        EXPECT_EQ(p.fuel, fuel);
        EXPECT_EQ(CurrentGameDate.day, date.day);
        EXPECT_EQ(CurrentGameDate.month, date.month);
        EXPECT_EQ(CurrentGameDate.year, date.year);
        EXPECT_EQ(PlottedRoute[0], systemIndex);
        EXPECT_TRUE(
            std::all_of(std::begin(PlottedRoute) + 1, std::end(PlottedRoute), [](int16_t h) { return h == -1; }));
    }
};

TEST_F(GateTravel, TheFirstLinkInTheChosenSystemIsTheExit)
{
    // Stellar 5 names no system of its own: the system listing it counts.
    StellarAt(5).systemIndex = kOutOfTable;
    SetLinks(kGate, {-1, kOutOfTable, 19, 3, 2, 5});
    struct Case {
        int16_t navMode;
        int16_t chosen;
        bool meridianActive;
        int16_t exit;
    };
    // Mode 4 with a system as target stands for a pick made on the map. For Meridian the links are
    // tried in order, so 3 wins over 2. A target that is inactive, unlinked or out of range is
    // refused, as is a valid one in mode 3.
    const Case cases[] = {
        {4, kMeridian, true, 3},  // 3 comes before 2
        {4, kCorvane, true, 19},   {4, kTessaly, true, 5},
        {4, kMeridian, false, -1},  // its system is no longer in effect
        {4, kIridune, true, -1},    // no link there
        {4, -1, true, -1},         {4, kOutOfTable, true, -1},
        {3, kMeridian, true, -1},  // the map was left without a pick
    };
    for (const Case& c : cases) {
        // A successful case has moved the player, so each one starts again from Halcyon.
        Ships[0].systemIndex = kHalcyon;
        SystemAt(kMeridian).active = c.meridianActive ? 1 : 0;
        StatusMessageLine.text[0] = 0;
        Ships[0].navMode = c.navMode;
        Ships[0].navTarget = c.chosen;
        EXPECT_EQ(TravelToGateDestination(kGate), c.exit) << c.chosen << " " << c.meridianActive;
        if (c.exit < 0) {
            EXPECT_EQ(MessageLineText(), GameTextString(50));
            EXPECT_EQ(Ships[0].systemIndex, kHalcyon);
        } else {
            EXPECT_EQ(Ships[0].systemIndex, c.chosen);
        }
    }
    SystemAt(kMeridian).active = 1;
}

TEST_F(GateTravel, AHypergateCostsNoFuelNorDayAndLeavesTheRouteEmpty)
{
    const fs::path folder = fs::path(testing::TempDir()) / "gate-travel-log";
    OpenDebugLogIn(folder);

    Ships[0].fuel = 40.0f;
    const GameDate date = CurrentGameDate;
    Ships[0].navMode = 4;
    Ships[0].navTarget = kMeridian;
    // Set only so that its clearing on arrival can be seen.
    Ships[0].target = 3;
    EXPECT_EQ(TravelToGateDestination(kGate), 3);
    ExpectArrival(3, kMeridian, 40.0f, date);
    EXPECT_EQ(MessageLineText(), SystemArrivalText(46, kMeridian));
    EXPECT_EQ(Ships[0].navMode, -1);
    EXPECT_EQ(Ships[0].navTarget, -1);
    EXPECT_EQ(Ships[0].target, -1);

    // The log is closed before it is read, so that its text is in the file.
    CloseDebugLog();
    // The log gives resource numbers: index 1 appears as 128 + 1 = 129.
    EXPECT_NE(ReadDebugLog(folder).find("travelled through hypergate to system 129 (Meridian)\n"), std::string::npos);
    fs::remove_all(folder);
}

TEST_F(GateTravel, TheExitsLaunchAngleGivesTheHeadingWhenItIsOne)
{
    // Headings run from 0 to 359. The last three values lie outside that range and give way to a
    // random heading.
    for (int16_t angle : {0, 90, 359, 360, -1, 1000}) {
        Ships[0].systemIndex = kHalcyon;
        StellarAt(3).launchAngle = angle;
        Ships[0].navMode = 4;
        Ships[0].navTarget = kMeridian;
        // The draw must be predicted before the trip, because the trip uses it up.
        const int16_t expected = angle >= 0 && angle < 360 ? angle : NextDraw(360);
        ASSERT_EQ(TravelToGateDestination(kGate), 3);
        EXPECT_EQ(Ships[0].heading, expected) << angle;
        // Half the top speed along that heading (0 is up the screen).
        const float half = GetTopSpeed(0) * 0.5f;
        // The factor turns degrees into radians, and y grows down the screen, hence the minus
        // below. At 90 the ship moves right with vx = half and vy = 0; at 0 it moves up with vy =
        // -half.
        EXPECT_NEAR(Ships[0].vx, half * std::sin(expected * 0.01745329), 1e-3) << angle;
        EXPECT_NEAR(Ships[0].vy, -half * std::cos(expected * 0.01745329), 1e-3) << angle;
    }
}

TEST_F(GateTravel, TheStarMapPicksNothingSoTheGateRefuses)
{
    Ships[0].navMode = 4;
    Ships[0].navTarget = kMeridian;  // left over from before: the map clears it
    EXPECT_EQ(TravelHypergate(), -1);
    EXPECT_EQ(MessageLineText(), GameTextString(50));
    // The gate choice has to be over once the map has closed, even when nothing was picked.
    EXPECT_FALSE(GateMode);
    EXPECT_EQ(GateStellar, -1);
    EXPECT_EQ(Ships[0].systemIndex, kHalcyon);

    // A gate without a destination says nothing.
    StatusMessageLine.text[0] = 0;
    for (int16_t gate : {int16_t{0}, int16_t{-1}, kOutOfTable}) {
        ApproachStellar = gate;
        // Set again on each pass, so that the -1 below shows a reset and not the result of the
        // pass before.
        Ships[0].navMode = 4;
        EXPECT_EQ(TravelHypergate(), -1);
        EXPECT_EQ(Ships[0].navMode, -1);
        EXPECT_EQ(MessageLineText(), "");
    }
}

TEST_F(GateTravel, AWormholeTakesOnlyItsLinksThatLeadSomewhere)
{
    EnterWormholeSystem();
    struct Case {
        std::initializer_list<int16_t> links;
        std::initializer_list<int16_t> exits;
    };
    // Unusable links are dropped before the draw: -1, indices outside the table and stellars in
    // inactive systems. A link may point into the wormhole's own system, as 19 does.
    const Case cases[] = {
        {{-1, -1, 9, -1}, {9}},
        {{kOutOfTable, 9, -1, 12345}, {9}},
        {{2, 9}, {9}},  // Meridian (of stellar 2) is switched off below
        // Never back into its own system unless a link lies there.
        {{7, -1}, {7}},
        {{7, 19}, {7, 19}},
    };
    SystemAt(kMeridian).active = 0;
    for (const Case& c : cases) {
        SetLinks(kWormhole, c.links);
        // The exit is drawn at random, so several seeds are tried and the result need only be
        // among the usable links.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            Ships[0].systemIndex = kCorvane;
            RandomSeed = seed;
            const int16_t exit = TravelWormhole();
            // Must stop the test here, as a refusal of -1 would be used as a stellar index below.
            ASSERT_GE(exit, 0);
            EXPECT_NE(std::find(c.exits.begin(), c.exits.end(), exit), c.exits.end()) << exit;
            EXPECT_EQ(Ships[0].systemIndex, StellarAt(exit).systemIndex);
        }
    }
    SystemAt(kMeridian).active = 1;
}

TEST_F(GateTravel, AWormholeThatLeadsNowhereRefuses)
{
    EnterWormholeSystem();
    const std::string refusal = GameTextString(84) + " " + GameTextString(86);
    struct Case {
        std::initializer_list<int16_t> links;
        std::initializer_list<int16_t> others;  // wormholes elsewhere
    };
    // A wormhole with links never falls back on free ones, so 9 and 10 don't help in the first
    // row. Without links it needs a free wormhole in a different system: the second row has none,
    // and in the third 19 lies in Corvane too.
    const Case cases[] = {
        {{kOutOfTable, -1, 2}, {9, 10}},  // Meridian is switched off below
        {{}, {}},
        {{}, {19}},  // a wormhole in the player's own system
    };
    SystemAt(kMeridian).active = 0;
    for (const Case& c : cases) {
        // Clears what an earlier row switched on, then only the row's own wormholes are enabled.
        for (int16_t s : {int16_t{9}, int16_t{10}, int16_t{19}}) StellarAt(s).flags2 &= ~kWormholeStellar;
        for (int16_t s : c.others) StellarAt(s).flags2 |= kWormholeStellar;
        SetLinks(kWormhole, c.links);
        StatusMessageLine.text[0] = 0;
        // The origin is a known position, so the check below can show that a refusal does not move
        // the ship.
        Ships[0].x = Ships[0].y = 0.0f;
        EXPECT_EQ(TravelWormhole(), -1);
        EXPECT_EQ(MessageLineText(), refusal);
        EXPECT_TRUE(Played(kRefusalSound));
        EXPECT_EQ(Ships[0].systemIndex, kCorvane);
        EXPECT_EQ(Ships[0].x, 0.0f);
    }
    SystemAt(kMeridian).active = 1;
}

TEST_F(GateTravel, AWormholeWithoutLinksLeadsToAnotherFreeWormhole)
{
    EnterWormholeSystem();
    Ships[0].fuel = 60.0f;
    const GameDate date = CurrentGameDate;
    for (uint32_t seed : {1u, 2u, 3u}) {
        Ships[0].systemIndex = kCorvane;
        RandomSeed = seed;
        const int16_t exit = TravelWormhole();
        // Which of the two comes up depends on the seed; the player's own wormhole is never drawn
        // as the exit.
        ASSERT_TRUE(exit == 9 || exit == 10) << exit;
        ExpectArrival(exit, exit == 9 ? kBrightwater : kSolenne, 60.0f, date);
        EXPECT_EQ(MessageLineText(), SystemArrivalText(47, Ships[0].systemIndex));
    }
}

TEST_F(GateTravel, ADrawnWormholeWithLinksOfItsOwnSendsTheShipBackOut)
{
    EnterWormholeSystem();
    SetLinks(9, {10});  // 10 stays free, so there is somewhere to go
    // A seed whose first wormhole drawn elsewhere is 9.
    uint32_t seed = 1;
    // Repeats the draws TravelWormhole makes: random stellars until one is a wormhole other than
    // the player's own. If that way of drawing changes, this loop has to change with it.
    for (;; ++seed) {
        RandomSeed = seed;
        int16_t s;
        do {
            s = RandomInt(kStellarCount);
        } while (s != 9 && s != 10);
        if (s == 9) break;
    }
    // The search has used up draws, so the seed is put back to its start.
    RandomSeed = seed;
    const float fuel = Ships[0].fuel;
    // Wormhole 9 is drawn but has links of its own, so the ship comes out where it went in. This
    // counts as a full arrival, with the usual message and speed and not the refusal.
    EXPECT_EQ(TravelWormhole(), kWormhole);
    ExpectArrival(kWormhole, kCorvane, fuel, CurrentGameDate);
    EXPECT_EQ(MessageLineText(), SystemArrivalText(47, kCorvane));
}

class GateArrivals : public GateTravel {
protected:
    // Marks the slot as in use, without which its groups are ignored, and returns it for the test
    // to fill in.
    static ActiveMission& Mission(int16_t slot)
    {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        return ActiveMissions[slot];
    }
    // Delay 5 and one ship appeared match none of the outcomes tested, so a group that was not
    // handled can't pass for one that was. The later group names system 0 instead of the player's
    // and must keep its timer.
    static void FollowingShips(ActiveMission& m, int16_t code, int16_t dude)
    {
        m.set(Mission::shipSystem, kMissionSystemOfPlayer);
        m.set(Mission::shipCount, 2);
        m.set(Mission::shipCode, code);
        m.set(Mission::shipDude, dude);
        m.set(Mission::shipDelay, 5);
        m.set(Mission::shipsAppeared, 1);
        m.set(Mission::laterSystem, 0);
        m.set(Mission::laterTimer, 0);
    }
};

TEST_F(GateArrivals, MissionShipsFollowAsTheirGovernmentSays)
{
    constexpr int16_t kDude = 0;  // Concord Patrol, of government 0
    // OneInFour and OneInTwo are settled by a predicted draw before the check, so only the first
    // three reach the switch.
    enum Outcome { Through, Held, Escort, OneInFour, OneInTwo };
    struct Case {
        int16_t code;
        uint16_t flags2;
        bool governed;
        bool hypergate;
        Outcome outcome;
    };
    // Code 1 comes along whatever the flags, and code 2 is held. For code 0 a wormhole lets ships
    // through on 0x80 and otherwise one time in four. A hypergate lets them through on 0x40, holds
    // them when 0x20 is set as well, and otherwise draws one in two. Ships without a government
    // are held.
    const Case cases[] = {
        {1, 0x00, true, true, Escort},     {1, 0x20, true, false, Escort},    {0, 0x80, true, false, Through},
        {0, 0x00, true, false, OneInFour}, {0, 0x40, true, false, OneInFour}, {0, 0x40, true, true, Through},
        {0, 0x60, true, true, Held},       {0, 0x80, true, true, OneInTwo},   {0, 0x00, true, true, OneInTwo},
        {0, 0xC0, false, false, Held},     {2, 0xC0, true, false, Held},      {2, 0xC0, true, true, Held},
    };
    // Saved before the loop, because rows without a government overwrite it with -1.
    const int16_t government = Dudes[kDude].government;
    for (const Case& c : cases) {
        // Frees the slots so that the count of arrivals covers this row only.
        for (int16_t k = 1; k < kShipSlots; ++k) Ships[k].active = 0;
        // The kind of passage is read from the stellar entered; the exit passed below is kGate in
        // each row.
        ApproachStellar = c.hypergate ? kGate : kWormhole;
        Governments[government].flags2 = c.flags2;
        Dudes[kDude].government = c.governed ? government : int16_t{-1};
        ActiveMission& m = Mission(3);
        FollowingShips(m, c.code, kDude);
        Outcome outcome = c.outcome;
        // A draw of 0 lets the ships through. It is predicted here, just before the call that
        // makes it.
        if (outcome == OneInFour) outcome = NextDraw(4) == 0 ? Through : Held;
        if (outcome == OneInTwo) outcome = NextDraw(2) == 0 ? Through : Held;
        Ships[0].heading = 123.0f;
        PopulateAfterTravel(kGate);
        const int16_t delay = m.get(Mission::shipDelay);
        const int16_t appeared = m.get(Mission::shipsAppeared);
        const auto row = testing::Message() << c.code << " " << c.flags2 << " " << c.hypergate;
        switch (outcome) {
            case Escort:
                EXPECT_EQ(delay, -1) << row;
                EXPECT_EQ(appeared, 0) << row;
                break;
            case Held:
                // Held ships get the largest 16-bit timer and are counted as having appeared
                // already, 2 of 2.
                EXPECT_EQ(delay, 32767) << row;
                EXPECT_EQ(appeared, 2) << row;
                break;
            default: {
                // Let through: they came along at once and come out of the exit.
                EXPECT_EQ(delay, -1) << row;
                int emerged = 0;
                for (int16_t k = 1; k < kShipSlots; ++k) {
                    const ShipObject& s = Ships[k];
                    // Only ships of mission slot 3 count, since other traffic may be placed in the
                    // system as well.
                    if (s.active == 0 || s.missionSlot != 3) continue;
                    ++emerged;
                    EXPECT_EQ(s.x, StellarAt(kGate).x) << row;
                    EXPECT_EQ(s.y, StellarAt(kGate).y) << row;
                    EXPECT_EQ(s.heading, 123.0f) << row;
                    EXPECT_GE(s.waitTimer, 100.0f) << row;
                    EXPECT_LT(s.waitTimer, 150.0f) << row;
                }
                EXPECT_EQ(emerged, 2) << row;
            }
        }
        // A timer of ships meant for another system is left alone.
        EXPECT_NE(m.get(Mission::laterTimer), 32767) << row;
        // The next row needs an empty slot 3.
        ClearMissionSlot(3);
    }
}

TEST_F(GateArrivals, ExtraGroupsWithoutASystemWait)
{
    ActiveMission& m = Mission(2);
    m.set(Mission::laterSystem, -1);
    m.set(Mission::laterTimer, 40);
    // Has the same values as the slot in use, so only the missing inUse state can keep its timer
    // at 40.
    ActiveMission& idle = ActiveMissions[4];  // not in use
    idle.set(Mission::laterSystem, -1);
    idle.set(Mission::laterTimer, 40);
    PopulateAfterTravel(kGate);
    EXPECT_EQ(m.get(Mission::laterTimer), 32767);
    EXPECT_EQ(idle.get(Mission::laterTimer), 40);
}

TEST_F(GateArrivals, EscortsComeOutOfTheExitAndTheGateCloses)
{
    // Ships are placed afresh on each pass, because the first one moves the escort to the exit.
    for (bool hypergate : {true, false}) {
        Ships[0].heading = 200.0f;
        ShipObject& escort = PlaceBeside(2, 100.0f, 0.0f);
        escort.leader = 0;
        // A speed of its own, to show that the escort comes out at rest.
        escort.vx = 3.0f;
        // Follows no one, so it must stay where it was put.
        ShipObject& stranger = PlaceBeside(3, -100.0f, 0.0f);
        StellarAt(kGate).frameCount = 8;
        StellarAt(kGate).currentFrame = StellarAt(kGate).nextFrame = 2;
        EmergeAfterTravel(kGate, hypergate);
        EXPECT_EQ(escort.x, StellarAt(kGate).x);
        EXPECT_EQ(escort.y, StellarAt(kGate).y);
        EXPECT_EQ(escort.vx, 0.0f);
        EXPECT_EQ(escort.heading, 200.0f);
        EXPECT_GE(escort.waitTimer, 15.0f);
        EXPECT_LT(escort.waitTimer, 35.0f);
        EXPECT_EQ(stranger.x, Ships[0].x - 100.0f);
        // A hypergate jumps to its last frame, 8 - 1 = 7, and closes from there. A wormhole stays
        // on frame 2.
        EXPECT_EQ(StellarAt(kGate).currentFrame, hypergate ? 7 : 2);
    }
    // An exit outside the table moves nobody and breaks nothing.
    ShipObject& escort = PlaceBeside(2, 100.0f, 0.0f);
    escort.leader = 0;
    EmergeAfterTravel(kOutOfTable, true);
    EXPECT_EQ(escort.x, Ships[0].x + 100.0f);
}
