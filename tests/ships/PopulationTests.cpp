// Which ships fly in the player's system: what leaving keeps, what arrival
// brings, and what comes while the player stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/missions/ActiveMissions.h"
#include "game/ships/ArrivalDistance.h"
#include "game/ships/Geometry.h"
#include "game/ships/Population.h"
#include "tests/game/DebugLogFile.h"
#include "tests/ships/ShipTableFixture.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Shared ground for the arrival, departure and per-frame tests. They set up global tables
// directly, call ClearSystemShips, PopulateSystem or UpdateMissionShips, and then read the same
// tables back.
class Population : public ShipTableTest {
protected:
    void SetUp() override
    {
        ShipTableTest::SetUp();
        MakeTrigTables();
        // At -1 no freighter fleet is pending, so the tests that run UpdateMissionShips get no
        // convoy unless they set the countdown themselves.
        FreighterFleetCountdown = -1;
    }
    // Marks the slot as in use, without which its mission is passed over, and returns the table
    // entry itself for the caller to fill in.
    static ActiveMission& Mission(int16_t slot)
    {
        ActiveMissionStates[slot].set(MissionState::inUse, 1);
        return ActiveMissions[slot];
    }
};

TEST_F(Population, LeavingKeepsOnlyTheWorkingEscorts)
{
    const struct {
        const char* name;
        // Each case begins as the same hired escort and changes at most one property, so a lost
        // ship can be put down to that property or to clearAll.
        std::function<void(ShipObject&)> set;
        bool clearAll;
        bool kept;
    } cases[] = {
        {"hired escort", [](ShipObject&) {}, false, true},
        {"hired escort, everything cleared", [](ShipObject&) {}, true, false},
        {"fighter of the player", [](ShipObject& s) { s.aiType = 5; }, false, true},
        {"trader that was told to follow", [](ShipObject& s) { s.aiType = 4; }, false, false},
        {"escort of another ship", [](ShipObject& s) { s.leader = 3; }, false, false},
        {"defender of a stellar", [](ShipObject& s) { s.defendedStellar = 40; }, false, false},
        {"mission escort", [](ShipObject& s) { s.missionSlot = 2; }, false, false},
        {"disabled escort", [](ShipObject& s) { s.armour = 10.0f; }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipObject& ship = Escort(9);
        ship.hiredEscort = 1;
        c.set(ship);
        ClearSystemShips(c.clearAll ? 1 : 0, 1);
        EXPECT_EQ(ship.active != 0, c.kept);
        if (!c.kept) {
            // A freed slot must drop its links as well. Otherwise the next ship placed in it could
            // pass for an escort, a defender or a mission ship.
            EXPECT_EQ(ship.leader, -1);
            EXPECT_EQ(ship.systemIndex, -1);
            EXPECT_EQ(ship.missionSlot, -1);
            EXPECT_EQ(ship.defendedStellar, -1);
            EXPECT_EQ(ship.hiredEscort, 0);
        }
    }
    // The player's own slot survives each case, including the one that clears everything.
    EXPECT_EQ(Ships[0].active, 1);
}

TEST_F(Population, LeavingGivesOwedShipsBackWithinTheirLimits)
{
    Stellar& stellar = StellarAt(40);
    stellar.defenceSetting = 3;
    ActiveMission& mission = Mission(2);
    // The caps are 3 for the stellar and 4 for the mission group. In the first case three
    // defenders and two group ships return: 0 + 3 = 3 and 2 + 2 = 4. In the second the sums are 2
    // + 3 = 5 and 3 + 2 = 5, which are cut to 3 and 4.
    mission.set(Mission::laterCount, 4);
    const struct {
        const char* name;
        int16_t defenceLeft;
        int16_t groupLeft;
        int16_t wantDefence;
        int16_t wantGroup;
    } cases[] = {
        {"all out", 0, 2, 3, 4},
        {"never more than the stellar's count or the group's total", 2, 3, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stellar.defenceCount = c.defenceLeft;
        mission.set(Mission::laterRemaining, c.groupLeft);
        for (int16_t slot = 1; slot <= 3; ++slot) Place(slot).defendedStellar = 40;
        Place(4).missionExtraLink = 2;
        Place(5).missionExtraLink = 2;
        // A ship linked to a free mission slot goes back to its stellar.
        Place(6).missionExtraLink = 9;
        Ships[6].defendedStellar = 41;
        StellarAt(41).defenceSetting = 5;
        // Reset in each case, so the one ship from slot 6 always brings the count to exactly 1.
        StellarAt(41).defenceCount = 0;
        // A slot not in use owes nothing.
        Ships[7].active = 0;
        Ships[7].defendedStellar = 40;
        ClearSystemShips(0, 1);
        EXPECT_EQ(stellar.defenceCount, c.wantDefence);
        EXPECT_EQ(mission.get(Mission::laterRemaining), c.wantGroup);
        EXPECT_EQ(StellarAt(41).defenceCount, 1);
        EXPECT_EQ(ShipsInUse(), 0);
    }
}

TEST_F(Population, EscortsArriveBesideThePlayer)
{
    ShipClasses[2].defaultWeaponCounts[5] = 2;
    ShipClasses[2].defaultAmmo[5] = 30;
    ShipObject& escort = Escort(3);
    // The escort starts with an outdated system, position, speed, heading, cargo and person, so
    // the checks below show that arrival replaces them.
    escort.systemIndex = 2;
    escort.x = 300.0f;
    escort.y = -20.0f;
    escort.vx = 7.0f;
    escort.heading = 200.0f;
    // Damaged but not disabled: without a refit this value must survive the arrival, and a refit
    // raises it to 100.
    escort.armour = 60.0f;
    escort.cargo[1] = 12;
    escort.person = 4;
    Ships[0].cargo[0] = 40;
    ShipObject& lost = Escort(4);
    lost.armour = 10.0f;  // disabled
    const struct {
        const char* name;
        float playerJump;
        // The refit case has to come last, because it changes the armour and weapons that the
        // other two cases expect to find untouched.
        bool refit;
    } cases[] = {
        {"after landing", 0.0f, false}, {"by hyperspace", 12.0f, false}, {"by hyperspace with refit", 12.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].jumpTimer = c.playerJump;
        // Cleared in each case so that the 1 checked below can only come from this arrival.
        Ships[0].formationDirty = 0;
        PopulateSystem(kHomeSystem, c.refit);
        EXPECT_EQ(escort.active, 1);
        EXPECT_EQ(escort.systemIndex, kHomeSystem);
        EXPECT_EQ(escort.heading, 90.0f);
        EXPECT_EQ(escort.formationLeader, 0);
        EXPECT_EQ(escort.wingLink, -1);
        EXPECT_EQ(escort.person, -1);
        EXPECT_EQ(escort.cargo[1], 0);
        EXPECT_EQ(Ships[0].formationDirty, 1);
        // It takes its slot beside the player; from hyperspace it comes out
        // behind that slot, unless a refit arranges the formation again.
        FloatPoint expected{escort.formationPoint[0], escort.formationPoint[1]};
        // The escort faces 90, so 270 is straight behind it.
        if (c.playerJump != 0.0f && !c.refit) MoveByAngle(270, EscortArrivalDistance(), &expected);
        EXPECT_NEAR(escort.x, expected.x, 0.01f);
        EXPECT_NEAR(escort.y, expected.y, 0.01f);
        if (c.playerJump == 0.0f) {
            EXPECT_EQ(escort.vx, 0.0f);
            EXPECT_EQ(escort.jumpTimer, 0.0f);
        } else {
            EXPECT_EQ(escort.jumpTimer, -999.0f);
            EXPECT_EQ(escort.jumpStartTick, 0u);
            // The arrival speed is 50 along the heading, and the sine of 90 is 1, so vx is about
            // 50 in place of the 7 set above.
            EXPECT_NEAR(escort.vx, 50.0f * SineOf(90), 0.001f);
        }
        if (c.refit) {
            EXPECT_EQ(escort.armour, 100.0f);
            EXPECT_EQ(escort.weapons[5].count, 2);
            EXPECT_EQ(escort.weapons[5].ammo, 30);
        } else {
            EXPECT_EQ(escort.armour, 60.0f);
            EXPECT_EQ(escort.weapons[5].count, 0);
        }
    }
    EXPECT_EQ(lost.active, 0);
}

TEST_F(Population, WithoutInitialShipsNoTrafficIsRolledNowOrLater)
{
    SystemAt(kHomeSystem).initialShips = 0;
    SystemAt(kHomeSystem).dudes[0] = 3;
    SystemAt(kHomeSystem).dudeWeights[0] = 100;
    // An unchanged seed proves more than an empty system does: no random number was drawn at all,
    // not even for a roll that failed.
    const uint32_t seed = RandomSeed;
    PopulateSystem(kHomeSystem, true);
    for (int frame = 0; frame < 200; ++frame) UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(RandomSeed, seed);
    EXPECT_EQ(ShipsInUse(), 0);
}

TEST_F(Population, AtArrivalEachSystemPersonRollsItsChanceOnce)
{
    SystemAt(kHomeSystem).initialShips = 0;
    const struct {
        const char* name;
        std::function<void(Person&)> set;
        bool rolls;
    } cases[] = {
        {"alive and enabled", [](Person&) {}, true},
        {"killed", [](Person& p) { p.available = 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersonAt(3) = Person{};
        PersonAt(3).available = 1;
        c.set(PersonAt(3));
        SystemAt(kHomeSystem).persons[0] = 3;
        SystemAt(kHomeSystem).personChances[0] = 0;  // the roll never passes
        // Worked out before the call, because the call moves the seed on. The chance of 0 makes
        // the roll fail, so no draws for creating a ship follow and exactly one roll with a bound
        // of 100 is expected. A killed person leaves the seed alone.
        const uint32_t expected = c.rolls ? SeedAfter({100}) : RandomSeed;
        PopulateSystem(kHomeSystem, false);
        EXPECT_EQ(RandomSeed, expected);
    }
}

TEST_F(Population, InitialCountZeroBringsThePersonsOnly)
{
    SystemAt(kHomeSystem).initialShips = 0;
    SystemAt(kHomeSystem).dudes[0] = 3;
    SystemAt(kHomeSystem).dudeWeights[0] = 100;
    // The dude is complete and could supply ships, so it is the initial count of zero that keeps
    // traffic away. The person has a chance of 100 and comes regardless.
    Dudes[3].exists = 1;
    Dudes[3].shipClasses[0] = 2;
    Dudes[3].classWeights[0] = 100;
    PersonAt(3).exists = PersonAt(3).available = PersonAt(3).enabled = 1;
    PersonAt(3).shipClass = 2;
    PersonAt(3).aiType = 1;
    PersonAt(3).nameGroup = 3;
    SystemAt(kHomeSystem).persons[0] = 3;
    SystemAt(kHomeSystem).personChances[0] = 100;
    PopulateSystem(kHomeSystem, false);
    // A long stay gives later traffic plenty of chances to appear. The single ship left must then
    // be the person.
    for (int frame = 0; frame < 2000; ++frame) UpdateMissionShips(kHomeSystem);
    ASSERT_EQ(ShipsInUse(), 1);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0) EXPECT_EQ(Ships[slot].person, 3);
    }
}

TEST_F(Population, TheFreighterFleetIsDecidedOnceWhenTheCountdownEnds)
{
    FreighterFleetCountdown = 3;
    // The countdown goes 3, 2, 1, 0. Zero is still pending: the next update makes the decision and
    // sets -1, and from there it no longer moves.
    for (int frame = 0; frame < 3; ++frame) UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(FreighterFleetCountdown, 0);
    UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(FreighterFleetCountdown, -1);
    UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(FreighterFleetCountdown, -1);
}

TEST_F(Population, HiredFreightersDrawAConvoyOfTheirSize)
{
    for (const int16_t fleet : {254, 255}) {
        Fleets[fleet].exists = Fleets[fleet].active = 1;
        Fleets[fleet].leaderClass = static_cast<int16_t>(fleet == 254 ? 10 : 11);
        Fleets[fleet].linkSystem = -1;
        // With no escort classes the fleet is its leader alone, so the one new ship identifies
        // which fleet was chosen.
        for (int16_t& c : Fleets[fleet].escortClasses) c = -1;
    }
    ShipClasses[10].maxArmour = ShipClasses[11].maxArmour = 50;
    const struct {
        int16_t space;
        int16_t leadClass;  // -1 none
    } cases[] = {{49, -1}, {50, 10}, {199, 10}, {200, 11}};
    // The holds of classes 3 and 4 add up to c.space, for example 39 + 10 = 49, one short of any
    // convoy. From 50 fleet 254 comes, and from 200 fleet 255. If the fighting escort's 500 were
    // counted, even the first case would reach the larger fleet.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        // Removes the escorts and any convoy of the previous case, so that the slots fill in the
        // same order again.
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        ShipClasses[3].cargoSpace = static_cast<int16_t>(c.space - 10);
        ShipClasses[3].aiType = 1;
        ShipClasses[3].maxArmour = 100;
        Escort(1, 3);
        ShipClasses[4].cargoSpace = 10;
        ShipClasses[4].aiType = 2;
        ShipClasses[4].maxArmour = 100;
        Escort(2, 4);
        // A fighting escort's hold does not count.
        ShipClasses[5].cargoSpace = 500;
        ShipClasses[5].aiType = 3;
        ShipClasses[5].maxArmour = 100;
        Escort(3, 5);
        // Zero makes the very next update decide, with no frames to wait.
        FreighterFleetCountdown = 0;
        UpdateMissionShips(kHomeSystem);
        int16_t lead = -1;
        // Slots 1 to 3 hold the escorts, so a convoy can only be found from slot 4 on.
        for (int16_t slot = 4; slot < kShipSlots; ++slot) {
            if (Ships[slot].active != 0) lead = Ships[slot].shipClass;
        }
        EXPECT_EQ(lead, c.leadClass);
        if (c.leadClass >= 0) EXPECT_EQ(Ships[4].aiType, 4);
    }
}

// Adds a real debug log to the population tests. The log is opened by a relative name, so the
// working directory is moved to the test's folder. That setting belongs to the whole process and
// must be put back afterwards.
class MissionShipLog : public Population {
protected:
    void SetUp() override
    {
        Population::SetUp();
        previous_ = fs::current_path();
        fs::current_path(folder_);
        std::ofstream(folder_ / "debuglog.txt").put('x');
        OpenDebugLog("debuglog.txt");
        ASSERT_TRUE(IsDebugLogOpen());
    }
    void TearDown() override
    {
        // The log is closed before the working directory moves away from its folder.
        CloseDebugLog();
        fs::current_path(previous_);
        Population::TearDown();
    }
    fs::path previous_;
};

TEST_F(MissionShipLog, ASpecialShipThatCannotBeMadeIsLoggedWithTheMissionID)
{
    ActiveMission& m = Mission(1);
    m.set(Mission::shipCount, 2);
    m.set(Mission::shipDude, 3);  // a dude without classes
    m.set(Mission::shipSystem, kMissionSystemOfPlayer);
    m.set(Mission::shipDelay, -1);
    // The logged ID is the definition index plus 128, so 5 appears as 133 and the waiting
    // mission's 6 would appear as 134.
    m.set(Mission::definition, 5);
    // Not due yet: nothing is tried.
    ActiveMission& later = Mission(2);
    // Copies the whole mission into slot 2, so it would fail in the same way if it were tried.
    // Only the delay of 30 keeps it out of the log.
    later = m;
    later.set(Mission::shipDelay, 30);
    later.set(Mission::definition, 6);
    PopulateSystem(kHomeSystem, false);
    // Closed before reading, so that everything written has reached the file.
    CloseDebugLog();
    const std::string log = ReadDebugLog(folder_);
    const std::string line = "warning: couldn't create ship for mission ID 133\n";
    int lines = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
    // The ship count is 2, and each ship that fails gets its own line.
    EXPECT_EQ(lines, 2) << log;
    EXPECT_EQ(log.find("ID 134"), std::string::npos) << log;
}

TEST_F(Population, DelayedSpecialShipsCountDownOnlyWhereTheyAppear)
{
    const struct {
        const char* name;
        int16_t systemCode;
        int16_t delay;
        // The delay drops by one per update only if the ships appear in the current system, given
        // by index or by the code for the player's system. A delay of 1 runs out in this update
        // and becomes -1, the value for ships already dealt with, which then stays.
        int16_t wantDelay;
    } cases[] = {
        {"here", kHomeSystem, 3, 2},
        {"with the player", kMissionSystemOfPlayer, 3, 2},
        {"elsewhere", 9, 3, 3},
        {"due now", kHomeSystem, 1, -1},
        {"already in", kHomeSystem, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveMission& m = Mission(0);
        m.set(Mission::shipCount, 1);
        m.set(Mission::shipDude, 3);
        m.set(Mission::shipSystem, c.systemCode);
        m.set(Mission::shipDelay, c.delay);
        m.set(Mission::laterTimer, 5);
        UpdateMissionShips(kHomeSystem);
        EXPECT_EQ(m.get(Mission::shipDelay), c.wantDelay);
        // The timer for later ships runs in each case, even when the special ships belong
        // elsewhere.
        EXPECT_EQ(m.get(Mission::laterTimer), 4);
    }
}

TEST_F(Population, AStellarSendsItsDefendersOneAtATimeUpToItsLimit)
{
    Dudes[4].exists = 1;
    Dudes[4].shipClasses[0] = 2;
    Dudes[4].classWeights[0] = 100;
    Stellar& s = StellarAt(40);
    s.exists = s.active = 1;
    s.systemIndex = kHomeSystem;
    s.defenceDude = 4;
    // The setting is the number of defenders out at once, while the count is the reserve they are
    // drawn from.
    s.defenceSetting = 2;
    s.defenceCount = 5;
    s.defended = 1;
    SystemAt(kHomeSystem).stellars[0] = 40;
    // One update brings one defender. Five more add only the second, since the limit is 2, and the
    // reserve drops from 5 to 3.
    UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(ShipsInUse(), 1);
    for (int frame = 0; frame < 5; ++frame) UpdateMissionShips(kHomeSystem);
    EXPECT_EQ(ShipsInUse(), 2);
    EXPECT_EQ(s.defenceCount, 3);
    // Both defenders go back, but 3 + 2 = 5 is cut to the setting of 2.
    ClearSystemShips(0, 1);
    EXPECT_EQ(s.defenceCount, 2);  // never above its count
}

}  // namespace
