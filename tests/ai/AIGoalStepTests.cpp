// The goal step's distances, stays, searches, jumps and services: one step
// on the two-ship scene, read off in goal, behaviour, target and timers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/ai/AIGoalStep.h"
#include "game/data/AITypes.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/PilotFile.h"
#include "game/player/FlightText.h"
#include "game/player/StatusBar.h"
#include "game/screens/StatusMessage.h"
#include "tests/ai/GoalStepFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kStellar = 40;

// Each goal measures its distance to something else: the target, the leader, the player, an
// asteroid or a stellar. Arrange puts the right one at (kAtX, kAtY), so a row needs only a goal
// and a distance. A goal without a case here gets just the placed ship, and the test must fill in
// the rest, as the one for kGoalDestStel does.
class GoalStep : public GoalStepTest {
protected:
    // The scene each goal needs, its partner at (kAtX, kAtY).
    static void Arrange(AIGoal goal, float dx)
    {
        ShipObject& ship = Tasked(goal, dx);
        switch (goal) {
            case kGoalPlunder:
            // These two goals want a disabled partner and also a target, which the shared line
            // below sets.
            case kGoalRepair: Disable(kPartner); [[fallthrough]];
            case kGoalFightSh:
            case kGoalInspect: ship.target = kPartner; break;
            case kGoalRefuel:
                // Still moving: inside the radius it brakes first.
                ship.target = kPartner;
                ship.vx = 1.0f;
                break;
            case kGoalGoHome:
            case kGoalFlyPr: ship.leader = kPartner; break;
            // Protecting is measured against the player in slot 0, not against the partner, so the
            // player is moved to the partner's place.
            case kGoalProtect:
                Ships[0].x = kAtX;
                Ships[0].y = kAtY;
                break;
            case kGoalAtkAster:
                Asteroids[0].inUse = 1;
                Asteroids[0].x = kAtX;
                Asteroids[0].y = kAtY;
                break;
            case kGoalGoStel:
                // Stellars hold 16-bit whole coordinates, so kAtX and kAtY must fit that range for
                // the distances to come out exactly.
                StellarAt(kStellar).x = static_cast<int16_t>(kAtX);
                StellarAt(kStellar).y = static_cast<int16_t>(kAtY);
                ship.navTarget = kStellar;
                break;
            default: break;
        }
    }
};

// The radii are inclusive, and the rows straddle them. Plunder fits k = 30 for boarding and 60 for
// the slow chase: turn 5 gives 5 x 30 = 150 and 5 x 60 = 300, and the factor 0.1 gives 3 and 6, so
// 4 is a slow chase and 7 a full one. Repair adds 50, hence 150 + 50 = 200 and 3 + 50 = 53. GoHome
// adds 100 at turn 5, but at turn 12 its radius ends at exactly 100.
TEST_F(GoalStep, EachGoalArrivesWithinItsRadiusAtAnyTurnRate)
{
    struct Case {
        AIGoal goal;
        float turn;
        float dx;
        AIBehaviour behaviour;
    };
    // Turn 5: the radii as (10 - turn) x k. Turn 12: the factor held at 0.1,
    // so that the ship still boards, refuels, repairs, mines and keeps
    // formation.
    const Case cases[] = {
        {kGoalPlunder, 5.0f, 150.0f, kBehaviourBoard},
        {kGoalPlunder, 5.0f, 151.0f, kBehaviourChasSlw},
        {kGoalPlunder, 5.0f, 300.0f, kBehaviourChasSlw},
        {kGoalPlunder, 5.0f, 301.0f, kBehaviourChase},
        {kGoalPlunder, 12.0f, 3.0f, kBehaviourBoard},
        {kGoalPlunder, 12.0f, 4.0f, kBehaviourChasSlw},
        {kGoalPlunder, 12.0f, 7.0f, kBehaviourChase},
        {kGoalRepair, 5.0f, 200.0f, kBehaviourBoard},
        {kGoalRepair, 5.0f, 201.0f, kBehaviourChasSlw},
        {kGoalRepair, 12.0f, 53.0f, kBehaviourBoard},
        {kGoalRepair, 12.0f, 54.0f, kBehaviourChasSlw},
        {kGoalRefuel, 5.0f, 75.0f, kBehaviourKillSpd},
        {kGoalRefuel, 5.0f, 76.0f, kBehaviourChasSlw},
        {kGoalRefuel, 12.0f, 1.0f, kBehaviourKillSpd},
        {kGoalRefuel, 12.0f, 2.0f, kBehaviourChasSlw},
        {kGoalProtect, 5.0f, 150.0f, kBehaviourFormFly},
        {kGoalProtect, 5.0f, 151.0f, kBehaviourChasSlw},
        {kGoalProtect, 5.0f, 300.0f, kBehaviourChasSlw},
        {kGoalProtect, 5.0f, 301.0f, kBehaviourChase},
        {kGoalProtect, 12.0f, 3.0f, kBehaviourFormFly},
        {kGoalProtect, 12.0f, 6.0f, kBehaviourChasSlw},
        {kGoalProtect, 12.0f, 7.0f, kBehaviourChase},
        {kGoalAtkAster, 5.0f, 75.0f, kBehaviourKillAst},
        {kGoalAtkAster, 5.0f, 76.0f, kBehaviourChaseAst},
        {kGoalAtkAster, 12.0f, 1.0f, kBehaviourKillAst},
        {kGoalAtkAster, 12.0f, 2.0f, kBehaviourChaseAst},
        {kGoalGoHome, 5.0f, 250.0f, kBehaviourDock},
        {kGoalGoHome, 5.0f, 251.0f, kBehaviourChasSlw},
        {kGoalGoHome, 12.0f, 100.0f, kBehaviourDock},
        {kGoalGoHome, 12.0f, 101.0f, kBehaviourChasSlw},
        {kGoalFlyPr, 5.0f, 300.0f, kBehaviourFormFly},
        {kGoalFlyPr, 5.0f, 301.0f, kBehaviourChasSlw},
        {kGoalFlyPr, 5.0f, 600.0f, kBehaviourChasSlw},
        {kGoalFlyPr, 5.0f, 601.0f, kBehaviourChase},
        {kGoalFightSh, 5.0f, 165.0f, kBehaviourTurnAndFire},
        {kGoalFightSh, 5.0f, 166.0f, kBehaviourMissile},
        {kGoalInspect, 5.0f, 100.0f, kBehaviourLoJack},
        {kGoalInspect, 5.0f, 101.0f, kBehaviourChase},
        // GoStel: (9 - min(turn, 8)) x 8 + 32; a ship at rest inside stays.
        {kGoalGoStel, 5.0f, 64.0f, kBehaviourLoJack},
        {kGoalGoStel, 5.0f, 65.0f, kBehaviourFlyStel},
        {kGoalGoStel, 12.0f, 40.0f, kBehaviourLoJack},
        {kGoalGoStel, 12.0f, 41.0f, kBehaviourFlyStel},
    };
    for (const Case& c : cases) {
        // The partner is placed before Arrange, because Arrange may disable it for this row and
        // placing it afterwards would come too late.
        Placed(kPartner, kPartnerClass);
        SetTurnRate(c.turn);
        Arrange(c.goal, c.dx);
        AIGoalStep(kShip);
        EXPECT_EQ(Ships[kShip].aiBehaviour, c.behaviour) << "goal " << c.goal << " turn " << c.turn << " dx " << c.dx;
    }
}

TEST_F(GoalStep, DistancesArePerAxis)
{
    SetTurnRate(5.0f);
    Arrange(kGoalPlunder, 150.0f);
    Ships[kShip].y = kAtY - 150.0f;  // 212 units away, but 150 on each axis
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiBehaviour, kBehaviourBoard);
    // The same scene is stepped again, now with only y one unit past the radius: a single axis
    // outside is enough to stop the boarding.
    Ships[kShip].y = kAtY - 151.0f;
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiBehaviour, kBehaviourChasSlw);
}

// The stay is drawn as RandomInt(spread) + base, which gives 300 to 499 for an ordinary class and
// 100 to 174 for one with bit 0x0002. Arriving also turns the goal to kGoalHiJack and records the
// stellar as the last one visited.
TEST_F(GoalStep, AShipAtRestAtAStellarStaysForItsClassesTime)
{
    struct Case {
        uint16_t flags3;
        int16_t spread;
        int16_t base;
    };
    const Case cases[] = {{0, 200, 300}, {0x0002, 75, 100}};
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 12345u, 987654u}) {
            ShipClasses[kAIClass].flags3 = c.flags3;
            Arrange(kGoalGoStel, 10.0f);
            // The seed is set twice: once to draw the expected value here, and again so that the
            // step starts from the same state. The two agree only if the wait is the step's first
            // draw, so a new draw ahead of it would fail this test.
            RandomSeed = seed;
            const float expected = static_cast<float>(RandomInt(c.spread) + c.base);
            RandomSeed = seed;
            AIGoalStep(kShip);
            const ShipObject& ship = Ships[kShip];
            EXPECT_EQ(ship.waitTimer, expected);
            EXPECT_GE(ship.waitTimer, c.base);
            EXPECT_LT(ship.waitTimer, c.base + c.spread);
            EXPECT_EQ(ship.aiGoal, kGoalHiJack);
            EXPECT_EQ(ship.lastStellar, kStellar);
        }
    }
    // While it stays, nothing moves it on.
    AIGoalStep(kShip);
    // This looks at the ship from the last pass of the loop, whose timer started at 100 or more
    // and so is still running after one more step.
    EXPECT_EQ(Ships[kShip].aiGoal, kGoalHiJack);
    EXPECT_GT(Ships[kShip].waitTimer, 0.0f);
}

TEST_F(GoalStep, AMovingShipBrakesAtTheStellarBeforeItStays)
{
    Arrange(kGoalGoStel, 10.0f);
    Ships[kShip].vx = 1.0f;
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiBehaviour, kBehaviourKillSpd);
    // One step takes 0.02 off the speed of 1; until the ship is at rest the goal stays and no wait
    // is drawn.
    EXPECT_FLOAT_EQ(Ships[kShip].vx, 0.98f);
    EXPECT_EQ(Ships[kShip].aiGoal, kGoalGoStel);
}

TEST_F(GoalStep, ATargetOutOfSightMakesATraderLeaveOrWaitAndAWarshipSearch)
{
    Ships[kPartner].cloakLevel = 32.0f;
    // A trader leaves when it can jump, else waits.
    ShipClasses[kAIClass].fuel = 300;
    Arrange(kGoalFightSh, 500.0f);
    Ships[kShip].target = kPartner;
    Ships[kShip].aiType = kAITrader;
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiGoal, kGoalHypOut);
    // Without fuel in its class the ship cannot jump, so the same lost target now makes it wait.
    ShipClasses[kAIClass].fuel = 0;
    Arrange(kGoalFightSh, 500.0f);
    Ships[kShip].target = kPartner;
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiGoal, kGoalWait);
    EXPECT_EQ(Ships[kShip].aiBehaviour, kBehaviourKillSpd);

    // A warship searches 100..199 frame steps, then gives up.
    Arrange(kGoalFightSh, 500.0f);
    ShipObject& ship = Ships[kShip];
    ship.target = kPartner;
    ship.aiType = kAIWarship;
    // -1 means that no search is running, so the next step has to start one and draw its length.
    ship.searchTimer = -1.0f;
    // Draw the expected length first, then put the seed back for the step to draw the same one.
    const uint32_t seed = RandomSeed;
    const float search = static_cast<float>(RandomInt(100) + 100);
    RandomSeed = seed;
    AIGoalStep(kShip);
    EXPECT_EQ(ship.searchTimer, search);
    EXPECT_EQ(ship.aiBehaviour, kBehaviourKillSpd);
    int steps = 0;
    // The step above only started the timer and is not counted. Each further step takes 1 off, so
    // a search of 142 ends after 142 passes. The bound of 300 lies above the longest search, 199,
    // and keeps a search that never ends from hanging the test.
    while (ship.aiGoal == kGoalFightSh && steps < 300) {
        AIGoalStep(kShip);
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(search));
    EXPECT_EQ(ship.target, -1);
    EXPECT_EQ(ship.searchTimer, -1.0f);

    // Back in sight, the search is over.
    Ships[kPartner].cloakLevel = 0.0f;
    Arrange(kGoalFightSh, 500.0f);
    ship.target = kPartner;
    // A search left half done must be reset to -1; otherwise the next loss of sight would go on
    // with the old 50 instead of a fresh draw.
    ship.searchTimer = 50.0f;
    AIGoalStep(kShip);
    EXPECT_EQ(ship.searchTimer, -1.0f);
    EXPECT_EQ(ship.aiBehaviour, kBehaviourMissile);
}

// The order reaches the leader first: its goal becomes kGoalHypOut whatever it was doing. The
// escort follows at once only if the leader is already braking or jumping, and then copies its
// navigation target. Behind a leader that is still chasing, it drops to kGoalHiJack without a
// destination.
TEST_F(GoalStep, AJumpOrderedToAnEscortOfAnAILeaderTakesTheLeaderAlong)
{
    struct Case {
        AIBehaviour leaderBehaviour;
        AIGoal goal;
        AIBehaviour behaviour;
    };
    const Case cases[] = {
        {kBehaviourChase, kGoalHiJack, kBehaviourLoJack},
        {kBehaviourKillSpd, kGoalHypPr, kBehaviourJmpPar},
        {kBehaviourHypJmp, kGoalHypPr, kBehaviourJmpPar},
    };
    for (const Case& c : cases) {
        ShipObject& leader = Ships[kPartner];
        // The step overwrites the leader's goal with kGoalHypOut, so each row has to put it back.
        leader.aiGoal = kGoalFightSh;
        leader.aiBehaviour = c.leaderBehaviour;
        leader.navTarget = kStellar;
        // As the escort chooser orders it: the goal alone, no timer yet.
        Arrange(kGoalHypPr, 50.0f);
        Ships[kShip].leader = kPartner;
        AIGoalStep(kShip);
        EXPECT_EQ(leader.aiGoal, kGoalHypOut);
        EXPECT_EQ(Ships[kShip].aiGoal, c.goal);
        EXPECT_EQ(Ships[kShip].aiBehaviour, c.behaviour);
        EXPECT_EQ(Ships[kShip].navTarget, c.goal == kGoalHypPr ? kStellar : -1);
    }
    // Once its own jump runs, it leaves on its own.
    Ships[kPartner].aiGoal = kGoalFightSh;
    Arrange(kGoalHypPr, 50.0f);
    Ships[kShip].leader = kPartner;
    // Set after Arrange, which sets the ship up without a running jump; this timer alone makes the
    // difference from the rows above, and the leader keeps its fight.
    Ships[kShip].jumpTimer = 1.0f;
    AIGoalStep(kShip);
    EXPECT_EQ(Ships[kShip].aiGoal, kGoalHypOut);
    EXPECT_EQ(Ships[kPartner].aiGoal, kGoalFightSh);
}

// Each step pumps one unit while the tank holds 100 or less, and the service ends once it holds
// more. So 99.5 becomes 100.5 and is done, 100 still gets its unit, and 300 is done without any.
TEST_F(GoalStep, RefuellingThePlayerStopsAsSoonAsTheTankHoldsMoreThan100)
{
    // Names carry their length in the first byte, here 6, followed by the letters.
    static const uint8_t kTanker[] = "\x06Tanker";
    std::memcpy(ShipClasses[kAIClass].name, kTanker, sizeof kTanker);
    // The literal is split because D and a are hex digits, which "\x04Dawn" would take into the
    // escape. The 5 bytes are the length and four letters, without the closing zero.
    std::memcpy(ShipName,
                "\x04"
                "Dawn",
                5);
    ShipClasses[kPlayerClass].fuel = 500;  // a tank far larger than 100
    struct Case {
        float fuel;
        float after;
        bool done;
    };
    const Case cases[] = {{50.0f, 51.0f, false}, {99.5f, 100.5f, true}, {100.0f, 101.0f, true}, {300.0f, 300.0f, true}};
    for (const Case& c : cases) {
        Ships[0].x = kAtX;
        Ships[0].y = kAtY;
        Ships[0].fuel = c.fuel;
        Arrange(kGoalRefuel, 20.0f);
        Ships[kShip].target = 0;
        // Arrange leaves the ship moving, and a moving ship brakes instead of pumping.
        Ships[kShip].vx = 0.0f;
        // Both are cleared in each row, so that a message or a dirty panel cannot be left over
        // from the row before.
        StatusMessageLine = {};
        FuelPanelDirty = false;
        AIGoalStep(kShip);
        EXPECT_EQ(Ships[0].fuel, c.after) << c.fuel;
        EXPECT_TRUE(FuelPanelDirty);
        EXPECT_EQ(Ships[kShip].aiGoal, c.done ? kGoalHiJack : kGoalRefuel) << c.fuel;
        EXPECT_EQ(Ships[kShip].target, c.done ? -1 : 0);
        // The first byte is the length, so a cleared line reads as an empty string.
        const std::string line(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
        EXPECT_EQ(line, c.done ? "Tanker:  " + GameTextString(3) + ", Dawn." : "") << c.fuel;
        EXPECT_EQ(StatusMessageLine.remainingFrames, c.done ? 240 : 0);
    }
}

// There is a near limit as well as a far one. With a range of 400 the ship attacks from 300, three
// quarters, down to 100, one quarter; at 99 it is too close and switches to kBehaviourFlyHypD.
// Without a fitting weapon the reach is 1, and the same quarters give 0.75 and 0.25.
TEST_F(GoalStep, AStellarIsAttackedFromThreeQuartersOfTheWeaponsReach)
{
    constexpr int16_t kWeapon = 9;
    StellarAt(kStellar).x = static_cast<int16_t>(kAtX);
    StellarAt(kStellar).y = static_cast<int16_t>(kAtY);
    Weapons[kWeapon].range = 400.0f;
    Weapons[kWeapon].ammoType = -1;
    Weapons[kWeapon].flags3 = kWeaponHitsStellars;
    struct Case {
        int16_t guidance;  // of the class's only weapon; 0 is a beam
        float dx;
        AIBehaviour behaviour;
    };
    const Case cases[] = {
        {-1, 300.0f, kBehaviourAttkStel},
        {-1, 301.0f, kBehaviourFlyStel},
        {-1, 100.0f, kBehaviourAttkStel},
        {-1, 99.0f, kBehaviourFlyHypD},
        // No weapon fit for stellars: a reach squared of 1.
        {0, 301.0f, kBehaviourFlyStel},
        {0, 0.75f, kBehaviourAttkStel},
        {0, 0.76f, kBehaviourFlyStel},
        {0, 0.24f, kBehaviourFlyHypD},
    };
    for (const Case& c : cases) {
        Weapons[kWeapon].guidance = c.guidance;
        // The reach is tested through the class's default weapons; the ship's own weapon counts
        // are not touched here.
        ShipClasses[kAIClass].defaultWeaponCounts[kWeapon] = 1;
        Arrange(kGoalDestStel, c.dx);
        // Arrange has no case for this goal, so the destination is set by hand, as the stellar's
        // position was above.
        Ships[kShip].navTarget = kStellar;
        AIGoalStep(kShip);
        EXPECT_EQ(Ships[kShip].aiBehaviour, c.behaviour) << c.guidance << " " << c.dx;
        EXPECT_EQ(Ships[kShip].target, -1);
        EXPECT_EQ(Ships[kShip].aiGoal, kGoalDestStel);
    }
}

}  // namespace
