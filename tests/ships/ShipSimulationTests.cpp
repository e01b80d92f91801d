/*
 * Steps one ship through HandleShip and compares its record with values worked out by hand. A test
 * takes a fresh ship from Ship(), changes the fields and class figures it is about, calls
 * HandleShip once for each frame it needs and reads the same record back; a few call helpers such
 * as SlewVelocityToHeading or RecoveredArmour directly. The simulation also reads globals:
 * FrameStep, FrameCounter, DisplayOnlyPass, RandomSeed and the clock. The fixture sets the first
 * three before every test, while tests that depend on chance or time set the seed or switch to the
 * test clock themselves. The log tests also run in a folder of their own and compare the whole
 * text written there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/RecordTables.h"
#include "game/missions/MissionRecords.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipSimulation.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/game/DebugLogFile.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace fs = std::filesystem;

namespace {

// Any slot but the player's 0 would do for the simulation, but the expected log text spells out
// index 5 and has to change along with this.
constexpr int16_t kSimulatedSlot = 5;

class ShipSimulation : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        // Built before any ship moves, because headings are turned into x and y parts by way of
        // these tables.
        MakeTrigTables();
        // With a step of 1.0 a timer loses exactly 1 per call, which the expected values in the
        // tests count on.
        FrameStep = 1.0;
        DisplayOnlyPass = false;
        FrameCounter = 1;
    }
    void TearDown() override
    {
        // FrameStep is a global and a test may have changed it, so it is put back for whatever
        // runs next.
        FrameStep = 1.0;
        ShipTableTest::TearDown();
    }
    // A fresh ship in the player's system, at rest and flying for nobody.
    static ShipObject& Ship()
    {
        // The slot is blanked before Place fills it in; the other way round the blank record would
        // wipe out what Place had set.
        Ships[kSimulatedSlot] = ShipObject{};
        ShipObject& ship = Place(kSimulatedSlot);
        ship.classScale = 1.0f;
        ship.government = -1;
        ship.attachedTo = -1;
        ship.captureKind = -1;
        // -1 stands for none. 0 would be a real index: a target of 0 is the player's ship, and a
        // secondaryWeapon of 0 is the first weapon.
        ship.navTarget = ship.target = ship.secondaryWeapon = -1;
        return ship;
    }
    // A weapon of the table that exists, with no flags.
    static WeaponType& Weapon(int16_t index)
    {
        WeaponType& w = Weapons[index];
        w.guidance = 0;
        return w;
    }
};

class ShipSimulationLog : public ShipSimulation {
protected:
    void SetUp() override
    {
        ShipSimulation::SetUp();
        // Kept before the folder changes, so that TearDown can go back to it.
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // The temporary stream closes at the end of this statement, so the file exists and is no
        // longer held open when OpenDebugLog gets to it.
        std::ofstream(folder_ / "debuglog.txt").put('x');
        OpenDebugLog("debuglog.txt");
        ASSERT_TRUE(IsDebugLogOpen());
    }
    void TearDown() override
    {
        CloseDebugLog();
        fs::current_path(previous_);
        ShipSimulation::TearDown();
    }
    // Closes the log before reading it, so that everything written has reached the file. TearDown
    // closes it again, so CloseDebugLog has to accept a log that is already closed.
    std::string LogAfterHeading()
    {
        CloseDebugLog();
        const std::string log = ReadDebugLog(folder_);
        // The heading is a blank line, the date line and a blank line.
        const size_t end = log.find("\n\n", log.find("Output on"));
        // The search starts at the date line, so the blank line before it is not mistaken for the
        // end of the heading. The result is empty both when no heading is found and when nothing
        // was logged after it.
        return end == std::string::npos ? std::string() : log.substr(end + 2);
    }
    fs::path previous_;
};

}  // namespace

// A reference out of range becomes -1 while the ship stays in play. Except for the target, each
// repair logs one line.
TEST_F(ShipSimulationLog, BadReferencesAreRepairedWithTheirWarning)
{
    const struct {
        // A pointer to member lets one loop set and check a different field in each case.
        int16_t ShipObject::*field;
        int16_t bad;
        const char* message;  // empty: repaired silently
    } cases[] = {
        {&ShipObject::government, 256, ") had bad govt, setting to -1\n"},
        {&ShipObject::dude, 512, ") had bad dude class, setting to -1\n"},
        {&ShipObject::person, -2, ") had bad person class, setting to -1\n"},
        {&ShipObject::leader, 64, ") had bad parent, setting to -1\n"},
        {&ShipObject::defendedStellar, 5000, ") had bad defensive index, setting to -1\n"},
        {&ShipObject::missionSlot, 16, ") was linked to invalid mission index, setting to -1\n"},
        {&ShipObject::target, 64, ""},
    };
    std::string expected;
    for (const auto& c : cases) {
        ShipObject& ship = Ship();
        // A valid leader in play must survive the repair of any other field. In the leader's own
        // case the bad value overwrites it below.
        ship.leader = 3;
        Place(3);
        ship.*c.field = c.bad;
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.*c.field, -1) << c.message;
        if (c.field != &ShipObject::leader) {
            EXPECT_EQ(ship.leader, 3) << c.message;
        }
        EXPECT_EQ(ship.active, 1) << c.message;
        // Type 130 is the ship's class 2 plus 128. The message continues from there with the
        // closing bracket.
        if (c.message[0] != 0) expected += std::string("warning: ship index 5 (type 130") + c.message;
    }
    // The whole log is compared at once, so an extra line, or one for the silent target repair,
    // would fail here.
    EXPECT_EQ(LogAfterHeading(), expected);
}

TEST_F(ShipSimulationLog, AShipOfAnEmptyOrUnknownClassLeavesPlayWithoutAWord)
{
    // Class 20 has no record here, and -1 and 768 lie outside the table.
    for (const int16_t shipClass : {int16_t{20}, int16_t{-1}, int16_t{768}}) {
        ShipObject& ship = Ship();
        ship.shipClass = shipClass;
        ship.government = 999;  // never looked at
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.active, 0) << shipClass;
        // The class is checked before the references are repaired. In the other order 999 would
        // have become -1 and left a warning in the log.
        EXPECT_EQ(ship.government, 999) << shipClass;
    }
    EXPECT_EQ(LogAfterHeading(), "");
}

// A timer may overshoot: 1.5 - 2 leaves -0.5, and only the next call brings it to 0. A bay differs
// in that it is set back to its full reload time, 40, as long as the ship has no target.
TEST_F(ShipSimulation, ReloadTimersRunDownAndStopAtZero)
{
    Weapon(3);
    WeaponType& bay = Weapon(7);
    bay.guidance = 99;
    bay.reloadTime = 40.0f;
    ShipObject& ship = Ship();
    ship.weapons[3] = {1, 0, 1.5f, 0};
    ship.weapons[7] = {1, 1, 0.0f, 0};
    FrameStep = 2.0;
    HandleShip(kSimulatedSlot);
    EXPECT_FLOAT_EQ(ship.weapons[3].reload, -0.5f);
    // Without a target the bay waits a full reload period.
    EXPECT_FLOAT_EQ(ship.weapons[7].reload, 40.0f);
    ShipObject& target = Place(9);
    target.classScale = 1.0f;
    ship.target = 9;
    HandleShip(kSimulatedSlot);
    EXPECT_FLOAT_EQ(ship.weapons[3].reload, 0.0f);
    // With a target the bay counts down like any other weapon: 40 - 2 = 38.
    EXPECT_FLOAT_EQ(ship.weapons[7].reload, 38.0f);
    // A target gone from the system is dropped, and the bay waits again.
    target.active = 0;
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(ship.target, -1);
    EXPECT_FLOAT_EQ(ship.weapons[7].reload, 40.0f);
}

// One call turns the ship by at most its turn rate, 1 degree here, the shorter way round. From
// 359.5 that gives 360.5, which wraps to 0.5; from 0.5 the other way it gives -0.5, which wraps to
// 359.5. From 90 to 300 it is 210 degrees clockwise but only 150 anticlockwise, hence 89.
TEST_F(ShipSimulation, TurningReachesTheDesiredHeadingAndWrapsOnce)
{
    const struct {
        float heading;
        int16_t desired;
        float expected;
    } cases[] = {
        {359.5f, 10, 0.5f},    // clockwise across north
        {0.5f, 350, 359.5f},   // anticlockwise across north
        {99.5f, 100, 100.0f},  // within one turn: exactly there
        {90.0f, 300, 89.0f},   // the short way is anticlockwise
        {90.0f, 269, 91.0f},   // 179 degrees clockwise
    };
    ShipClasses[2].turnRate = 1.0f;
    for (const auto& c : cases) {
        ShipObject& ship = Ship();
        ship.heading = c.heading;
        ship.desiredHeading = c.desired;
        HandleShip(kSimulatedSlot);
        EXPECT_NEAR(ship.heading, c.expected, 1e-4) << c.heading << " to " << c.desired;
    }
}

// A negative speedLimit marks an arrival. Each frame the ship flies at that magnitude and the
// thrust is then added, until the limit is down to the top speed. The last frame therefore still
// flies 2 faster than the speed that ends the arrival.
TEST_F(ShipSimulation, AnArrivalSlowsToTheTopSpeedThenWaits)
{
    const struct {
        float leaderTopSpeed;  // 0: no leader
        int frames;            // until the arrival ends
        float endSpeed;
    } cases[] = {
        {0.0f, 3, 6.0f},  // -10, -8, -6, then -4 reaches the own top speed
        {2.0f, 4, 4.0f},  // a slower leader holds it back to 2
    };
    ShipClasses[3].topSpeed = 2.0f;
    for (const auto& c : cases) {
        ShipObject& ship = Ship();
        ship.heading = 90.0f;
        ship.desiredHeading = 90;
        ship.speedLimit = -10.0f;
        ship.thrust = 2.0f;
        if (c.leaderTopSpeed > 0.0f) {
            ShipObject& leader = Place(3, 3);
            leader.classScale = 1.0f;
            leader.government = -1;
            ship.leader = 3;
        }
        // Kept so that the wait drawn at the end of the arrival can be drawn again below. This
        // works only as long as nothing else draws a random number during these frames.
        const uint32_t seed = RandomSeed;
        for (int frame = 1; frame < c.frames; ++frame) {
            HandleShip(kSimulatedSlot);
            EXPECT_FLOAT_EQ(ship.waitTimer, 0.0f) << frame;
        }
        const float x = ship.x;
        HandleShip(kSimulatedSlot);
        EXPECT_NEAR(ship.vx, c.endSpeed, 1e-4);
        EXPECT_NEAR(ship.vy, 0.0f, 1e-4);
        // The position moves before the velocity is brought up to date, so this frame still covers
        // the previous, higher speed: 6 + 2 = 8 without a leader.
        EXPECT_NEAR(ship.x - x, c.endSpeed + 2.0f, 1e-4);  // moved at last frame's speed
        if (c.leaderTopSpeed > 0.0f) {
            EXPECT_FLOAT_EQ(ship.waitTimer, 0.0f);
            // A ship with a leader gets no wait, and no random number is drawn for it.
            EXPECT_EQ(RandomSeed, seed);
        } else {
            // Going back to the saved seed repeats the same draw, so the exact wait is known and
            // not just its range.
            RandomSeed = seed;
            const float wait = static_cast<float>(30 + RandomInt(30)) - 1.0f;  // one step already waited
            EXPECT_FLOAT_EQ(ship.waitTimer, wait);
            // While it waits it neither thrusts nor turns.
            ship.desiredHeading = 180;
            HandleShip(kSimulatedSlot);
            EXPECT_NEAR(ship.vx, c.endSpeed, 1e-4);
            EXPECT_FLOAT_EQ(ship.heading, 90.0f);
            EXPECT_FLOAT_EQ(ship.waitTimer, wait - 1.0f);
        }
    }
}

// Heading 90 at speed 10 makes the goal (10, 0). Each axis closes on it separately by at most 4 x
// 1.0 = 4, so 20 drops to 16 and -6 rises to -2, while 9 and 3 are near enough to land exactly.
TEST_F(ShipSimulation, InertialessVelocityTurnsTowardsTheHeadingByFourTimesTheAcceleration)
{
    const struct {
        float vx, vy;
        float wantX, wantY;
    } cases[] = {
        {0.0f, 0.0f, 4.0f, 0.0f},      // both limited / already there
        {9.0f, 0.0f, 10.0f, 0.0f},     // within one change: exactly the goal
        {20.0f, 3.0f, 16.0f, 0.0f},    // down by the change; snapped to 0
        {10.0f, -6.0f, 10.0f, -2.0f},  // up by the change
    };
    ShipClasses[2].acceleration = 0.5f;  // 1.0 a step for another's ship
    for (const auto& c : cases) {
        ShipObject& ship = Ship();
        ship.heading = 90.0f;
        ship.speed = 10.0f;
        ship.vx = c.vx;
        ship.vy = c.vy;
        SlewVelocityToHeading(kSimulatedSlot);
        EXPECT_NEAR(ship.vx, c.wantX, 1e-4) << c.vx << ", " << c.vy;
        EXPECT_NEAR(ship.vy, c.wantY, 1e-4) << c.vx << ", " << c.vy;
    }
}

// Once disabled, a hired escort loses its leader and its hired state and goes back to its class's
// AI type. A trader leaves with cargo in proportion to its room: 40 x 30 / 80 = 15, and the player
// keeps 25.
TEST_F(ShipSimulation, ADisabledEscortLeavesTheFleetWithCargoOnlyWhenATrader)
{
    const struct {
        int16_t classAI;
        int16_t escortCargo;
    } cases[] = {
        {2, 15},  // a freighter takes its share: 30 of 80 tons of room
        {3, 0},   // a warship leaves the cargo aboard the player's ship
    };
    ShipClasses[1].cargoSpace = 50;
    for (const auto& c : cases) {
        // Filled again for each case, because the trader of the first case takes 15 away.
        Ships[0].cargo[0] = 40;
        ShipClasses[2].aiType = c.classAI;
        Ship();
        ShipObject& escort = Escort(kSimulatedSlot);
        escort.hiredEscort = 1;
        escort.armour = 10.0f;  // below a third of 100
        escort.vx = 2.0f;
        // Starts empty, so whatever is aboard afterwards came from the player's ship.
        escort.cargo[0] = 0;
        ASSERT_TRUE(IsShipDisabled(kSimulatedSlot));
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(escort.leader, -1);
        EXPECT_EQ(escort.hiredEscort, 0);
        EXPECT_EQ(escort.boarded, 1);
        EXPECT_EQ(escort.aiType, c.classAI);
        EXPECT_EQ(escort.cargo[0], c.escortCargo);
        EXPECT_EQ(Ships[0].cargo[0], 40 - c.escortCargo);
        EXPECT_FLOAT_EQ(escort.vx, 2.0f * 0.995f);  // the drift, whatever the step
    }
}

// The armour given back must lift the ship over the threshold IsShipDisabled uses, or it would be
// disabled again at once. For a maximum of 100 that is 1 + 33.33 = 34.33, and with class flag 0x10
// it is 11. For 100000 the usual sum is 33331, short of the third at 33333.3.
TEST_F(ShipSimulation, ARepairedShipEndsAboveItsDisabledThreshold)
{
    const struct {
        int32_t maxArmour;
        uint16_t classFlags;
        float expected;
        float within = 1e-3f;
    } cases[] = {
        {100, 0, 1.0f + 100 * 0.3333f},
        {100, 0x10, 11.0f},
        // 0.3333 x 100000 + 1 is still below a third: just above it instead.
        {100000, 0, 33334.0f, 1.0f},
    };
    for (const auto& c : cases) {
        ShipClasses[2].maxArmour = c.maxArmour;
        ShipClasses[2].flags = c.classFlags;
        ShipObject& ship = Ship();
        ship.armour = RecoveredArmour(kSimulatedSlot);
        EXPECT_NEAR(ship.armour, c.expected, c.within) << c.maxArmour;
        EXPECT_FALSE(IsShipDisabled(kSimulatedSlot)) << c.maxArmour;
    }
}

// The raise to 10 comes before the division by the step: 10 / 2.0 = 5, where raising last would
// give 10. Delay over explosions is a whole-number division: 250 / 4 = 62, and 62 x 0.4 = 24.8 is
// cut to 24, where 62.5 would have given 25.
TEST_F(ShipSimulation, DeathExplosionIntervalsAndDelays)
{
    const struct {
        int16_t delay, explosions;
        double step;
        int16_t interval;
    } intervals[] = {
        {100, 20, 1.0, 10},  // 5 x 0.4 = 2, raised to 10
        {100, 20, 2.0, 5},
        {250, 4, 1.0, 24},  // 62 (not 62.5) x 0.4
        {250, 4, 9.9, 2},
    };
    for (const auto& c : intervals)
        EXPECT_EQ(DeathExplosionInterval(c.delay, c.explosions, c.step), c.interval) << c.delay << " " << c.step;
    const struct {
        // A class delay below 2, negative ones included, counts as 2.
        int16_t classDelay, delay;
    } delays[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {100, 100}};
    for (const auto& c : delays) {
        ShipClasses[2].deathDelay = c.classDelay;
        EXPECT_EQ(ShipDeathDelay(2), c.delay) << c.classDelay;
    }
}

// A delay of 100 with 20 explosions gives an interval of 10 frames, and half the delay is 50.
TEST_F(ShipSimulation, DeathExplosionsStartAtHalfTheDelayAndFollowTheInterval)
{
    ShipClasses[2].deathDelay = 100;
    ShipClasses[2].deathExplosions = 20;
    ShipObject& ship = Ship();
    ship.deathTimer = 52.0f;
    ship.deathExplosions = 20;
    // 10 is on the interval, yet nothing may go off while the timer is still above 50.
    FrameCounter = 10;
    HandleShip(kSimulatedSlot);  // 51: first half
    EXPECT_EQ(ship.deathExplosions, 20);
    // 11 is off the interval, which shows that the first explosion is tied to the timer reaching
    // 50 and not to the frame counter.
    FrameCounter = 11;
    HandleShip(kSimulatedSlot);  // 50: the first one at once
    EXPECT_EQ(ship.deathExplosions, 19);
    HandleShip(kSimulatedSlot);  // 49, not on the interval
    EXPECT_EQ(ship.deathExplosions, 19);
    FrameCounter = 20;
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(ship.deathExplosions, 18);
    EXPECT_FLOAT_EQ(ship.deathTimer, 48.0f);
}

// The timer goes from 12 to 11, still in the first half, and then to 10, where every weapon entry
// is emptied and not only the bay's.
TEST_F(ShipSimulation, ADyingPodBayShipEmptiesItsWeaponsOnceInTheSecondHalf)
{
    WeaponType& bay = Weapon(7);
    bay.guidance = 99;
    bay.ammoType = 128 + 4;
    ShipClasses[4].flags = 0x8000;
    ShipClasses[2].deathDelay = 21;  // half: 10
    // Several seeds, because the result must not depend on what the random numbers decide.
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Takes any other ship out of play, so that each seed starts with the same free slots.
        for (int16_t s = 1; s < kShipSlots; ++s) Ships[s].active = 0;
        ShipObject& ship = Ship();
        ship.deathTimer = 12.0f;
        ship.weapons[7] = {1, 2, 0.0f, 0};
        ship.weapons[3] = {2, 5, 0.0f, 0};
        RandomSeed = seed;
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.weapons[7].ammo, 2) << seed;
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.weapons[7].count, 0) << seed;
        EXPECT_EQ(ship.weapons[7].ammo, 0) << seed;
        EXPECT_EQ(ship.weapons[3].count, 0) << seed;
    }
}

// A dying escort drops its leader and takes its class's AI type, as a disabled one does. The death
// timer stands still during a display-only pass.
TEST_F(ShipSimulation, ADyingEscortLeavesThePlayer)
{
    ShipClasses[2].aiType = 3;
    Ship();
    ShipObject& escort = Escort(kSimulatedSlot);
    escort.deathTimer = 30.0f;
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(escort.leader, -1);
    EXPECT_EQ(escort.aiType, 3);
    EXPECT_FLOAT_EQ(escort.deathTimer, 29.0f);
    DisplayOnlyPass = true;
    HandleShip(kSimulatedSlot);
    DisplayOnlyPass = false;
    EXPECT_FLOAT_EQ(escort.deathTimer, 29.0f);
}

// A hail shows as lastHailTick set to the current tick. At least one case per condition is refused
// or let through by it, and the ship may hail again only after more than 2700 ticks: 2700 is
// refused, 2701 is not.
TEST_F(ShipSimulation, APersonsFlagsAllowOrForbidItsHail)
{
    const struct {
        const char* name;
        uint16_t flags;
        // Matters only with flag 0x0004: the case without conditions leaves it at 0 and still
        // hails.
        uint8_t secondEnable;
        int16_t linkedMission;
        uint8_t hailedOnce;
        int16_t messageFrames;
        uint32_t ticksAgo;  // 0: never hailed
        bool hails;
    } cases[] = {
        {"no conditions", 0x0000, 0, -1, 0, 0, 0, true},
        {"only while disabled", 0x0020, 0, -1, 0, 0, 0, false},
        {"only when attacking", 0x0010, 0, -1, 0, 0, 0, false},
        {"second enable unset", 0x0004, 0, -1, 0, 0, 0, false},
        {"second enable set", 0x0004, 1, -1, 0, 0, 0, true},
        {"only a friend, as a ship without government is", 0x0008, 0, -1, 0, 0, 0, true},
        {"mission not on offer", 0x0400, 0, 3, 0, 0, 0, false},
        {"no mission to offer", 0x0400, 0, -1, 0, 0, 0, true},
        {"not to traders", 0x1000, 0, -1, 0, 0, 0, true},
        {"not to carriers", 0x2000, 0, -1, 0, 0, 0, false},  // the player's class has AI type 2
        {"not to warships", 0x4000, 0, -1, 0, 0, 0, true},
        {"once, already hailed", 0x0080, 0, -1, 1, 0, 0, false},
        {"again", 0x0000, 0, -1, 1, 0, 0, true},
        {"message line busy", 0x0000, 0, -1, 0, 1, 0, false},
        {"hailed 2700 ticks ago", 0x0000, 0, -1, 0, 0, 2700, false},
        {"hailed 2701 ticks ago", 0x0000, 0, -1, 0, 0, 2701, true},
    };
    PlatformClock_UseTestClock(0);
    const uint32_t start = TickCount();
    // A minute is 3600 ticks, so a ship that has never hailed, with a lastHailTick of 0, is well
    // past the 2700 it must wait.
    PlatformClock_Advance(60000);
    const uint32_t now = TickCount();
    ASSERT_GE(now - start, 3600u);
    // A seed whose first draw of 140 is 0.
    uint32_t seed = 1;
    // A hail also needs a draw of 0 out of 140. Fixing a seed that gives it leaves the conditions
    // in the table as the only reason for silence.
    for (RandomSeed = seed; RandomInt(140) != 0; RandomSeed = ++seed) {}
    for (const auto& c : cases) {
        Person& person = PersonAt(2);
        person.available = 1;
        person.hailText = 0;
        person.multiplier = 1.0f;
        person.flags = c.flags;
        person.enabled = c.secondEnable;
        person.linkedMission = c.linkedMission;
        ShipObject& ship = Ship();
        ship.person = 2;
        ship.hailedOnce = c.hailedOnce;
        ship.lastHailTick = c.ticksAgo == 0 ? 0 : now - c.ticksAgo;
        StatusMessageLine.remainingFrames = c.messageFrames;
        // Set again for every case, since the call before has moved the seed on. The hail's draw
        // must be the first one HandleShip makes for this ship.
        RandomSeed = seed;
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.lastHailTick == now, c.hails) << c.name;
        EXPECT_EQ(OfferingShipSlot, -1) << c.name;
        EXPECT_FALSE(MissionOfferInFlight) << c.name;
    }
    PlatformClock_UseReal();
}

// Half of 7 is taken as 3, so the pod leaves when the timer shows 3. It needs flag 0x0002 on the
// person, and government flag 0x0100 prevents it while 0x0080 does not.
TEST_F(ShipSimulation, APersonsPodLeavesAtTheWholeNumberHalfOfAnOddDelay)
{
    const struct {
        const char* name;
        uint16_t personFlags;
        int16_t government;
        uint16_t governmentFlags;
        int pods;
    } cases[] = {
        {"pod person", 0x0002, -1, 0, 1},
        {"pod person of a government", 0x0002, 4, 0x0080, 1},
        {"government without pods", 0x0002, 4, 0x0100, 0},
        {"no pod", 0x0000, -1, 0, 0},
    };
    ShipClasses[2].deathDelay = 7;  // half: 3
    ShipClasses[2].deathExplosions = 0;
    for (const auto& c : cases) {
        // A life of 0 or more means a pod in flight, so pods left from the previous case have to
        // be cleared or they would be counted again.
        for (int i = 0; i < kPodEntries; ++i) Pods[i].life = -1.0f;
        PersonAt(2).flags = c.personFlags;
        Governments[4].flags = c.governmentFlags;
        ShipObject& ship = Ship();
        ship.person = 2;
        ship.government = c.government;
        ship.deathTimer = 5.0f;
        int pods = 0;
        // Four frames take the timer from 5 to 1, either side of 3. The pods are counted afresh
        // each frame, and a count that stays at 1 shows that no second pod follows.
        for (int frame = 0; frame < 4; ++frame) {
            HandleShip(kSimulatedSlot);
            for (int i = 0; i < kPodEntries; ++i) pods += Pods[i].life >= 0.0f;
            EXPECT_EQ(pods, ship.deathTimer <= 3.0f ? c.pods : 0) << c.name << " at " << ship.deathTimer;
            pods = 0;
        }
    }
}

// Flag 0x0002 on the weapon keeps both the selection and the pending shot for the next frame. An
// index beyond the table must be cleared like a spent shot.
TEST_F(ShipSimulation, QueuedSecondaryFireClearsTheSelectionUnlessTheWeaponKeepsFiring)
{
    const struct {
        const char* name;
        int16_t weapon;
        uint16_t flags;
        int16_t selected;  // afterwards
        uint8_t pending;
    } cases[] = {
        {"one shot", 3, 0x0000, -1, 0},
        {"keeps firing", 3, 0x0002, 3, 1},
        {"index beyond the table", 300, 0x0000, -1, 0},
    };
    for (const auto& c : cases) {
        Weapon(3).flags = c.flags;
        ShipObject& ship = Ship();
        ship.secondaryWeapon = c.weapon;
        ship.fireSecondary = 1;
        HandleShip(kSimulatedSlot);
        EXPECT_EQ(ship.secondaryWeapon, c.selected) << c.name;
        EXPECT_EQ(ship.fireSecondary, c.pending) << c.name;
    }
}

// The ship takes on its partner's velocity by at most 1.0 a frame on each axis: vx goes 1, 2 and
// then 2.5, while vy reaches -0.5 at once. The rate comes from the player's acceleration, although
// the ship in question is not the player's.
TEST_F(ShipSimulation, SpeedMatchingClosesOnThePartnerAndEnds)
{
    ShipClasses[1].acceleration = 2.0f;  // the player's 4.0: a quarter is 1.0 a frame
    // The class figure was changed after set-up, so a player acceleration cached earlier would
    // give the wrong rate.
    ResetPlayerShipCaches();
    // With the test clock time stands still until it is advanced, so the velocity steps cannot run
    // into the 30 tick limit.
    PlatformClock_UseTestClock(0);
    ShipObject& partner = Place(9);
    partner.classScale = 1.0f;
    partner.government = -1;
    partner.vx = 2.5f;
    partner.vy = -0.5f;
    ShipObject& ship = Ship();
    ship.attachedTo = 9;
    ship.attachedStamp = TickCount();
    const float expected[][2] = {{1.0f, -0.5f}, {2.0f, -0.5f}, {2.5f, -0.5f}};
    for (const auto& v : expected) {
        HandleShip(kSimulatedSlot);
        EXPECT_FLOAT_EQ(ship.vx, v[0]);
        EXPECT_FLOAT_EQ(ship.vy, v[1]);
    }
    EXPECT_EQ(ship.attachedTo, 9);
    // A disabled partner is let go at once; any partner after 30 ticks.
    partner.armour = 1.0f;
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(ship.attachedTo, -1);
    partner.armour = 100.0f;
    ship.attachedTo = 9;
    // A healthy partner and a fresh stamp leave elapsed time as the only thing that can end the
    // matching.
    ship.attachedStamp = TickCount();
    PlatformClock_Advance(417);  // about 25 ticks
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(ship.attachedTo, 9);
    PlatformClock_Advance(200);  // about 37
    HandleShip(kSimulatedSlot);
    EXPECT_EQ(ship.attachedTo, -1);
    EXPECT_EQ(ship.attachedStamp, 0u);
    PlatformClock_UseReal();
}
