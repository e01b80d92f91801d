// Fights in the goal step: targets on the ship's own side are left alone,
// and whether a fleeing target gets away.
#include <gtest/gtest.h>

#include "game/ai/AIGoalStep.h"
#include "game/data/AITypes.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "tests/ai/GoalStepFixture.h"

#include "platform/Forbidden.h"

namespace {

// The suite adds nothing to GoalStepTest; it gives the fights a name of their own and uses the
// fixture's ship kShip, its partner and the helpers that place them.
class GoalStepFight : public GoalStepTest {};

// Whether the target is a fellow is read off after a single step. A fellow leaves the ship with
// kGoalHiJack and kBehaviourLoJack; an ordinary target leaves it fighting, and at this distance it
// turns and fires. How the two are related matters as well: a fellow by allied government stays in
// the target field, while a fellow by leader is cleared to -1.
TEST_F(GoalStepFight, AFellowOfTheShipsSideIsNotFought)
{
    constexpr int16_t kA = 3;
    constexpr int16_t kB = 4;
    constexpr int16_t kC = 5;
    constexpr int16_t kD = 6;
    struct Case {
        const char* what;
        int16_t government;  // both ships'
        int16_t leader;      // L, the ship's
        int16_t targetLeader;
        // Rows give fewer than four links and C++ fills the rest with zeros, so slot 0 marks an
        // unused entry that the loop below skips. A leader for the player's slot can therefore not
        // be set this way.
        int16_t links[4][2];  // further leader links: {slot, its leader}
        bool fellow;
        // Matters only when fellow is true; an ordinary target is expected to stay in any case.
        bool keepsTarget;
    };
    // The long chains pin an uneven comparison. With kC led by kD and kD by kB, the ship's line
    // reads 5, 6, 4 and the target's 3, 4: they meet in 4 and the ships are fellows. In the last
    // row the ship's line is only 5, 4, and meeting the target's 3, 4 there does not count. Two
    // lines that both run out in -1 do not meet either.
    const Case cases[] = {
        {"allied, nobody's escort", 1, -1, -1, {}, true, true},
        {"allied, but the ship escorts the player", 1, 0, -1, {}, false, false},
        {"allied, but the target escorts the player", 1, -1, 0, {}, false, false},
        {"the target is the leader", -1, kPartner, -1, {}, true, false},
        {"the target shares the leader", -1, kA, kA, {}, true, false},
        {"neither has a leader", -1, -1, -1, {}, false, false},
        {"the target's leader leads itself", -1, -1, kA, {{kA, kA}}, true, false},
        {"the leader's leader's leader is the target's leader's leader",
         -1,
         kC,
         kA,
         {{kA, kB}, {kC, kD}, {kD, kB}},
         true,
         false},
        {"the target's leader has no leader", -1, kC, kA, {{kA, -1}, {kC, kD}, {kD, -1}}, false, false},
        {"the ship's leader has no leader", -1, kC, kA, {{kA, kB}, {kC, -1}}, false, false},
        {"the leader's leader is the target's leader's leader",
         -1,
         kC,
         kA,
         {{kA, kB}, {kC, kB}, {kB, -1}},
         false,
         false},
    };
    for (const Case& c : cases) {
        // Links are written straight into the ship table, so the helper slots are cleared first; a
        // link from one row, such as kD led by kB, could otherwise still stand in a later one.
        for (const int16_t slot : {kA, kB, kC, kD}) Placed(slot, kAIClass).leader = -1;
        ShipObject& target = Placed(kPartner, kPartnerClass);
        ShipObject& ship = Tasked(kGoalFightSh, 100.0f);
        ship.target = kPartner;
        // Both ships get the same government: 1 is the allied case, while -1 leaves the leaders
        // alone to decide.
        ship.government = target.government = c.government;
        ship.leader = c.leader;
        target.leader = c.targetLeader;
        for (const auto& link : c.links)
            if (link[0] != 0) Ships[link[0]].leader = link[1];
        AIGoalStep(kShip);
        EXPECT_EQ(ship.aiGoal, c.fellow ? kGoalHiJack : kGoalFightSh) << c.what;
        EXPECT_EQ(ship.target, c.fellow && !c.keepsTarget ? -1 : kPartner) << c.what;
        EXPECT_EQ(ship.aiBehaviour, c.fellow ? kBehaviourLoJack : kBehaviourTurnAndFire) << c.what;
    }
}

// To get away in these rows the target must have kGoalDefRet, must really move and not toward us,
// and must be at least as fast as our 4, while the pursuer must not be light (99 fails, 150
// passes). A missile that reaches the target raises the demand: with range 600 against a distance
// of 500, equal speed is no longer enough but 4.1 is. With range 440 it falls short, and equal
// speed suffices again.
TEST_F(GoalStepFight, ATargetOutrunsUsWhenItFleesFasterThanWeCanFollow)
{
    constexpr int16_t kMissile = 7;
    Weapons[kMissile].guidance = 1;
    Weapons[kMissile].ammoType = -1;
    Weapons[kMissile].turnRate = 3.0f;
    struct Case {
        const char* what;
        int16_t targetGoal;
        int16_t mass;
        float targetTopSpeed;  // ours is 4
        float range;           // of our missile; 0 none
        float tvx;
        float tvy;  // the target is 500 north of us
        bool outruns;
    };
    const Case cases[] = {
        {"fleeing north, as fast", kGoalDefRet, 150, 4.0f, 0.0f, 0.0f, -1.0f, true},
        {"fleeing north, slower", kGoalDefRet, 150, 3.9f, 0.0f, 0.0f, -1.0f, false},
        {"fleeing, not fleeing the fight", kGoalFightSh, 150, 5.0f, 0.0f, 0.0f, -1.0f, false},
        {"a light pursuer", kGoalDefRet, 99, 5.0f, 0.0f, 0.0f, -1.0f, false},
        {"barely moving", kGoalDefRet, 150, 5.0f, 0.0f, 0.0f, -0.35f, false},
        {"coming at us", kGoalDefRet, 150, 5.0f, 0.0f, 0.0f, 1.0f, false},
        {"sideways", kGoalDefRet, 150, 5.0f, 0.0f, 1.0f, 0.0f, true},
        {"in missile reach, as fast", kGoalDefRet, 150, 4.0f, 600.0f, 0.0f, -1.0f, false},
        {"in missile reach, faster", kGoalDefRet, 150, 4.1f, 600.0f, 0.0f, -1.0f, true},
        {"missile short of it", kGoalDefRet, 150, 4.0f, 440.0f, 0.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        ShipObject& target = Placed(kPartner, kPartnerClass);
        // North is toward smaller y, so a negative vy carries the target further from us.
        target.y = kAtY - 500.0f;
        target.aiGoal = c.targetGoal;
        target.vx = c.tvx;
        target.vy = c.tvy;
        ShipObject& ship = Tasked(kGoalFightSh, 0.0f);
        ship.target = kPartner;
        ShipClasses[kAIClass].mass = c.mass;
        ShipClasses[kPartnerClass].topSpeed = c.targetTopSpeed;
        Weapons[kMissile].range = c.range;
        // Range and count go together: a range of 0 also takes the missile off the ship, so that
        // no row inherits the one before.
        ship.weapons[kMissile].count = c.range > 0.0f ? 1 : 0;
        EXPECT_EQ(AITargetOutrunsUs(kShip), c.outruns) << c.what;
    }
}

TEST_F(GoalStepFight, TheTargetsOwnSystemAndTheAnglesPlainDifferenceDecide)
{
    ShipClasses[kAIClass].mass = 150;
    ShipObject& target = Placed(kPartner, kPartnerClass);
    target.y = kAtY + 500.0f;  // south of us: its way to us is north (0)
    target.aiGoal = kGoalDefRet;
    // Heading 350, toward us within 10 degrees: the plain difference 350 - 0
    // reads it as fleeing.
    target.vx = -0.17f;
    // The speed is about 0.995, the root of 0.17² + 0.98², so the target counts as moving.
    target.vy = -0.98f;
    Tasked(kGoalFightSh, 0.0f).target = kPartner;
    EXPECT_TRUE(AITargetOutrunsUs(kShip));
    // Nothing but the system changes between the two calls, so the different answer comes from it
    // alone.
    target.systemIndex = kSystem + 1;
    EXPECT_FALSE(AITargetOutrunsUs(kShip));
    // -1 is no ship's slot, so the function has to answer before using it as an index.
    Ships[kShip].target = -1;
    EXPECT_FALSE(AITargetOutrunsUs(kShip));
}

TEST_F(GoalStepFight, AnEscapingTargetMakesATraderRunAndAWarshipWait)
{
    ShipClasses[kAIClass].mass = 150;
    // The scene is built anew for each type, because the trader's step changes its goal.
    for (const int16_t aiType : {kAITrader, kAIWarship}) {
        ShipObject& target = Placed(kPartner, kPartnerClass);
        target.y = kAtY - 500.0f;
        target.aiGoal = kGoalDefRet;
        target.vy = -1.0f;
        ShipObject& ship = Tasked(kGoalFightSh, 0.0f);
        ship.target = kPartner;
        ship.aiType = aiType;
        AIGoalStep(kShip);
        EXPECT_EQ(ship.aiGoal, aiType == kAITrader ? kGoalDefRet : kGoalFightSh);
        EXPECT_EQ(ship.aiBehaviour, aiType == kAITrader ? kBehaviourRunAwy : kBehaviourWaitTarg);
    }
}

TEST_F(GoalStepFight, AFormationShipAwayFromItsFormationSwarmsAfterIt)
{
    struct Case {
        uint16_t flags2;
        int16_t defended;
        int16_t formationLeader;
        int16_t leader;
        bool swarms;
    };
    // The first row meets every condition: class bit 0x0001, no defended stellar, a formation
    // leader above 0 and no leader. Each further row breaks exactly one of them, and the ship
    // falls back to the missile behaviour.
    const Case cases[] = {
        {0x0001, -1, 3, -1, true},  {0x0000, -1, 3, -1, false},  {0x0001, 40, 3, -1, false},
        {0x0001, -1, 0, -1, false}, {0x0001, -1, -1, -1, false}, {0x0001, -1, 3, 3, false},
    };
    for (const Case& c : cases) {
        ShipClasses[kAIClass].flags2 = c.flags2;
        ShipObject& ship = Tasked(kGoalFightSh, 500.0f);
        ship.target = kPartner;
        ship.defendedStellar = c.defended;
        ship.formationLeader = c.formationLeader;
        ship.leader = c.leader;
        AIGoalStep(kShip);
        EXPECT_EQ(ship.aiBehaviour, c.swarms ? kBehaviourChaseSwarm : kBehaviourMissile) << c.formationLeader;
    }
}

TEST_F(GoalStepFight, AHostileMissionShipAttacksThePlayerOrLeavesWhenItCannotFight)
{
    // The ship points at this index through its missionSlot, so the state and the mission record
    // must both be filled here.
    constexpr int16_t kMission = 2;
    ActiveMissionStates[kMission].set(MissionState::inUse, 1);
    ActiveMissions[kMission].set(Mission::shipCode, 0);
    struct Case {
        AIGoal goal;
        bool playerDisabled;
        AIGoal after;
        int16_t target;
    };
    // The ship has no usable weapon.
    const Case cases[] = {
        {kGoalWait, false, kGoalFightSh, 0},
        {kGoalWait, true, kGoalHypOut, -1},
        {kGoalJumpIn, false, kGoalJumpIn, -1},
    };
    for (const Case& c : cases) {
        // Set in each row, since the loop places only the AI ship anew and the player's armour
        // would carry over.
        Ships[0].armour = c.playerDisabled ? 10.0f : 100.0f;
        ShipObject& ship = Tasked(c.goal, 500.0f);
        ship.missionSlot = kMission;
        AIGoalStep(kShip);
        EXPECT_EQ(ship.aiGoal, c.after) << c.goal;
        EXPECT_EQ(ship.target, c.target) << c.goal;
    }
}

}  // namespace
