// What the running missions do on landing, and the goals of their special
// ships.
#include <gtest/gtest.h>

#include "game/missions/LandingChecks.h"
#include "game/missions/MissionShipGoals.h"
#include "tests/missions/MissionEngineFixture.h"

#include "platform/Forbidden.h"

namespace {

// Puts one mission at a time through landings and ship-goal updates and checks the slot, credits
// and control bits that result. BeginAndLand loads a mission as definition 0, begins it, points
// the player's ship at a stellar and calls CheckMissionsOnLanding. The goal tests stop after the
// beginning and set counters, ships or days by hand before they ask for an update. A definition
// number is not a slot number, so the helpers return the slot, which indexes both ActiveMissions
// and ActiveMissionStates.
class MissionLandingTest : public MissionEngineTest {
protected:
    // Begins the mission as definition 0 and lands on the stellar.
    int16_t BeginAndLand(RecordBytes mission, int16_t stellar)
    {
        LoadMissions({{0, mission}});
        EXPECT_TRUE(Begin(0));
        const int16_t slot = SlotOf(0);
        Ships[0].navTarget = stellar;
        CheckMissionsOnLanding();
        return slot;
    }
    static ActiveMissionState& State(int16_t slot) { return ActiveMissionStates[slot]; }
};

TEST_F(MissionLandingTest, MissionsEndWhereTheirPlacesSay)
{
    struct Case {
        const char* name;
        RecordBytes mission;
        int16_t landing;
        bool running;
        int32_t credits;
    };
    // Stellar codes are the index plus 128: 129 is stellar 1 and 130 is stellar 2. A completed
    // mission adds its pay of 10 to the starting 10000, giving 10010. The last two cases carry no
    // pay, so there only the running flag tells the outcomes apart.
    const Case cases[] = {
        {"no destination: done at the return", Mission().Set("returnStellarCode", 129).Set("payCode", 10), 1, false,
         10010},
        {"elsewhere", Mission().Set("returnStellarCode", 129).Set("payCode", 10), 2, true, 10000},
        {"delivered at the destination", Mission().Set("destinationStellarCode", 130).Set("payCode", 10), 2, false,
         10010},
        {"escort never destroyed",
         Mission().Set("returnStellarCode", 129).Set("specialShipGoal", 3).Set("specialShipCount", 1), 1, false, 10000},
        {"disable goal blocks delivery at the return",
         Mission()
             .Set("returnStellarCode", 129)
             .Set("specialShipGoal", 1)
             .Set("specialShipCount", 1)
             .Set("dropOffMode", 1)
             .Set("cargoQuantityCode", 0),
         1, true, 10000},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh game, since pay from the case before would otherwise add to the
        // credits and its mission could still hold a slot.
        Restart();
        const int16_t slot = BeginAndLand(c.mission, c.landing);
        EXPECT_EQ(ActiveMissionInUse(slot), c.running) << c.name;
        EXPECT_EQ(Ships[0].credits, c.credits) << c.name;
    }
}

// With the return stellar the destination, a pickup that finds no room stays
// open and pays nothing.
TEST_F(MissionLandingTest, APickupWithoutRoomKeepsTheMissionOpen)
{
    ShipClasses[0].cargoSpace = 10;
    LoadMissions({{0, Mission()
                          .Set("destinationStellarCode", 130)
                          .Set("pickupMode", 1)
                          .Set("cargoQuantityCode", 5)
                          .Set("payCode", 10)}});
    ASSERT_TRUE(Begin(0));
    const int16_t slot = SlotOf(0);
    // The hold shrinks only after the mission has begun. Space for 10 lets a mission with 5 units
    // begin, and space for 2 then makes the pickup at stellar 2 fail.
    ShipClasses[0].cargoSpace = 2;
    Ships[0].navTarget = 2;
    CheckMissionsOnLanding();
    EXPECT_TRUE(ActiveMissionInUse(slot));
    EXPECT_EQ(State(slot).get(MissionState::destinationDone), 0);
    EXPECT_EQ(ActiveMissions[slot].get(Mission::cargoAboard), 0);
    EXPECT_EQ(Ships[0].credits, 10000);
}

TEST_F(MissionLandingTest, AStellarSharingNameAndPlaceCountsAsTheDestination)
{
    AddStellar(5, 3, 200);  // stellar 2's twin in system 3
    const int16_t slot = BeginAndLand(Mission().Set("destinationStellarCode", 133).Set("payCode", 10), 2);
    EXPECT_EQ(ActiveMissionInUse(slot), true);  // named P5, not P2
    // Only the two characters after the length byte change. The ship still points at stellar 2, so
    // the second check is the same landing, and the matching name alone turns stellar 2 into the
    // destination.
    StellarAt(5).name[1] = 'P';
    StellarAt(5).name[2] = '2';
    CheckMissionsOnLanding();
    EXPECT_FALSE(ActiveMissionInUse(slot));
}

TEST_F(MissionLandingTest, AFailedMissionEndsAtItsReturnAndIsNeverCompleted)
{
    // The first landing is on stellar 2, away from the return at stellar 1, so the mission is
    // still running when it is marked failed.
    const int16_t slot = BeginAndLand(Mission().Set("returnStellarCode", 129).Set("payCode", 10), 2);
    State(slot).set(MissionState::failed, 1);
    Ships[0].navTarget = 1;
    CheckMissionsOnLanding();
    EXPECT_FALSE(ActiveMissionInUse(slot));
    EXPECT_EQ(Ships[0].credits, 10000);
}

// Adds a way to begin a mission without landing, so that a goal update is the first thing to act
// on it, and a stand-alone ship 9 to play the mission's special ship.
class GoalTest : public MissionLandingTest {
protected:
    int16_t Running(RecordBytes mission)
    {
        LoadMissions({{0, mission}});
        EXPECT_TRUE(Begin(0));
        return SlotOf(0);
    }
    static void AddShipOf(int16_t slot)
    {
        // Being active and carrying the mission's slot is what ties a ship to the mission; the
        // escort goal looks for such a ship.
        Ships[9].active = 1;
        Ships[9].missionSlot = slot;
    }
};

TEST_F(GoalTest, GoalsByCode)
{
    struct Case {
        const char* name;
        int16_t goal;
        int16_t destroyed, disabled, boarded, arrived;
        bool shipInPlay;
        int done;
        int failed;
    };
    // Every case requires two ships. Reaching counts destroyed ships together with arrived ones: 1
    // + 1 meets the goal, while one arrival alone does not. An escort that is gone leaves the goal
    // unmet without failing the mission, but a disabled one fails it.
    const Case cases[] = {
        {"destroy", 0, 2, 0, 0, 0, false, 1, 0},        {"destroy short", 0, 1, 0, 0, 0, false, 0, 0},
        {"disable", 1, 0, 2, 0, 0, false, 1, 0},        {"disable, one destroyed", 1, 1, 2, 0, 0, false, 0, 1},
        {"board", 2, 0, 0, 2, 0, false, 1, 0},          {"board too", 5, 0, 0, 2, 0, false, 1, 0},
        {"escort alive", 3, 0, 0, 0, 0, true, 1, 0},    {"escort gone", 3, 0, 0, 0, 0, false, 0, 0},
        {"escort disabled", 3, 0, 1, 0, 0, true, 0, 1}, {"reach", 6, 1, 0, 0, 1, false, 1, 0},
        {"reach short", 6, 0, 0, 0, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        Restart();
        const int16_t slot = Running(
            Mission().Set("specialShipGoal", c.goal).Set("specialShipCount", 2).Text("shipGoalExpression", "b40"));
        ActiveMission& m = ActiveMissions[slot];
        m.set(Mission::shipsDestroyed, c.destroyed);
        m.set(Mission::shipsDisabled, c.disabled);
        m.set(Mission::shipsBoarded, c.boarded);
        m.set(Mission::shipsArrived, c.arrived);
        if (c.shipInPlay) AddShipOf(slot);
        UpdateMissionShipGoals();
        EXPECT_EQ(State(slot).get(MissionState::shipGoalDone), c.done) << c.name;
        EXPECT_EQ(State(slot).get(MissionState::failed), c.failed) << c.name;
        // The expression b40 sets bit 40, so the bit shows whether the goal's actions ran, and
        // must agree with the done flag.
        EXPECT_EQ(ControlBits[40], c.done) << c.name;
        Ships[9].active = 0;
    }
}

TEST_F(GoalTest, GoalActionsRunOnEachChangeToMet)
{
    // The expression ^41 toggles its bit, so a second run would show as a change back to 0; an
    // expression that only sets the bit would hide it.
    const int16_t slot =
        Running(Mission().Set("specialShipGoal", 3).Set("specialShipCount", 1).Text("shipGoalExpression", "^41"));
    // Pass 0 meets the goal and toggles the bit to 1. Pass 1 finds it still met and runs nothing,
    // pass 2 loses the ship and runs nothing, and pass 3 meets the goal anew and toggles the bit
    // to 0.
    const int expected[] = {1, 1, 1, 0};  // lost, then met again: toggled back
    const bool inPlay[] = {true, true, false, true};
    for (int k = 0; k < 4; ++k) {
        Ships[9].active = inPlay[k] ? 1 : 0;
        Ships[9].missionSlot = slot;
        UpdateMissionShipGoal(slot);
        EXPECT_EQ(ControlBits[41], expected[k]) << k;
    }
}

TEST_F(GoalTest, NoShipsRequiredIsMetAtOnceAndAutoAborts)
{
    LandedAtStellar = false;  // landed, such a mission would end as it begins
    const int16_t slot = Running(Mission().Set("specialShipGoal", 0).Set("flags", 1).Text("shipGoalExpression", "b42"));
    UpdateMissionShipGoals();
    EXPECT_EQ(ControlBits[42], 1);
    EXPECT_FALSE(ActiveMissionInUse(slot));
}

TEST_F(GoalTest, TheTimeLimitFailsOutsideTheSpaceport)
{
    const int16_t slot = Running(Mission().Set("timeLimit", 1).Set("flags", 0x0400).Text("failureExpression", "^43"));
    // One day is still left here, so this update must not fail the mission; only the count-down
    // before the next one uses it up.
    UpdateMissionShipGoals();
    EXPECT_EQ(State(slot).get(MissionState::failed), 0);
    CountDownMissionDays();
    UpdateMissionShipGoals();
    EXPECT_EQ(State(slot).get(MissionState::failed), 1);
    EXPECT_EQ(ControlBits[43], 1);
    EXPECT_TRUE(ActiveMissionInUse(slot));  // not abortable: it waits for its return
}

TEST_F(GoalTest, LaterGroupSystems)
{
    const int16_t slot = Running(Mission());
    // The link lets code 5003 match system 4 as well as system 3 itself, and the government lets
    // code 10001 match system 4.
    SystemAt(3).links[0] = 4;
    SystemAt(4).government = 1;
    struct Case {
        int16_t code;
        int16_t systemIndex;
        bool matches;
    };
    const Case cases[] = {
        {-1, 0, true},     {-1, 3, false},    {5003, 3, true},  {5003, 4, true},   {5003, 0, false},
        {7000, 3, false},  {129, 1, true},    {129, 2, true},   {10001, 4, true},  {15000, 4, true},
        {25002, 4, false}, {29000, 4, false}, {30001, 4, true}, {31001, 4, false}, {-2, 0, false},
    };
    for (const Case& c : cases) {
        // Writing the code straight into the running mission lets one mission serve all the cases
        // without being loaded and begun again.
        ActiveMissions[slot].set(Mission::laterSystem, c.code);
        EXPECT_EQ(IsMissionSystem(c.systemIndex, slot), c.matches) << c.code << " " << c.systemIndex;
    }
}

}  // namespace
