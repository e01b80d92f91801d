// The per-ship dispatcher: which frames a ship decides on, and the special
// cases handled before any decision. A decision is seen through the side
// formation link: a ship of a side-formation class whose wing link names a
// higher slot has the link cleared by the decision step's link test, and by
// nothing else in the dispatcher.
#include <gtest/gtest.h>

#include "game/ai/AIGoals.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/AITypes.h"
#include "game/missions/ActiveMissions.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"
#include "tests/ai/AIShipFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kSideClass = 3;
constexpr int16_t kDriftingClass = 767;
constexpr int16_t kStaleLink = 40;

class Dispatch : public AIShipTest {
protected:
    void SetUp() override
    {
        AIShipTest::SetUp();
        ShipClasses[kSideClass] = ShipClasses[kAIClass];
        ShipClasses[kSideClass].flags2 = 0x0001;
    }
    // A busy ship (fighting, chasing) that shows whether it decided. It has
    // no AI type, so no chooser changes its goal after the dispatcher.
    static ShipObject& Watched(int16_t slot)
    {
        ShipObject& ship = Place(slot, kSideClass);
        ship.aiType = 0;
        ship.aiGoal = kGoalFightSh;
        ship.aiBehaviour = kBehaviourChase;
        ship.wingLink = kStaleLink;
        return ship;
    }
    static bool Decided(int16_t slot) { return Ships[slot].wingLink != kStaleLink; }
};

TEST_F(Dispatch, ThinningSpreadsBusyShipsOverFramesBySlot)
{
    struct Case {
        int16_t level;
        int16_t slot;
        int16_t frame;
        int16_t goal;
        int16_t behaviour;
        bool force;
        bool decides;
    };
    const Case cases[] = {
        {4, 6, 2, kGoalFightSh, kBehaviourChase, false, true},
        {4, 6, 6, kGoalFightSh, kBehaviourChase, false, true},
        {4, 6, 10, kGoalFightSh, kBehaviourChase, false, true},
        {4, 6, 3, kGoalFightSh, kBehaviourChase, false, false},
        {4, 6, 4, kGoalFightSh, kBehaviourChase, false, false},
        {4, 6, 3, kGoalFightSh, kBehaviourChase, true, true},
        {0, 6, 3, kGoalFightSh, kBehaviourChase, false, true},
        // The counter is -15 after a landing: frames count on from there.
        {8, 9, -15, kGoalFightSh, kBehaviourChase, false, true},
        {8, 9, -14, kGoalFightSh, kBehaviourChase, false, false},
        {2, 7, -1, kGoalFightSh, kBehaviourChase, false, true},
        {2, 7, -2, kGoalFightSh, kBehaviourChase, false, false},
        // Idle ships and delicate manoeuvres decide every frame.
        {4, 6, 3, kGoalHiJack, kBehaviourChase, false, true},
        {4, 6, 3, kGoalJumpIn, kBehaviourChase, false, true},
        {4, 6, 3, kGoalRefuel, kBehaviourChase, false, true},
        {4, 6, 3, kGoalRepair, kBehaviourChase, false, true},
        {4, 6, 3, kGoalDestStel, kBehaviourChase, false, true},
        {4, 6, 3, kGoalFightSh, kBehaviourBoard, false, true},
        {4, 6, 3, kGoalFightSh, kBehaviourAfterBurn, false, true},
        {4, 6, 3, kGoalFightSh, kBehaviourLoJack, false, true},
        {4, 6, 3, kGoalFightSh, kBehaviourKillAst, false, true},
        {4, 6, 3, kGoalPlunder, kBehaviourTurnAndFire, false, false},
    };
    for (const Case& c : cases) {
        ShipObject& ship = Watched(c.slot);
        ship.aiGoal = c.goal;
        ship.aiBehaviour = c.behaviour;
        AIThinningLevel = c.level;
        FrameCounter = c.frame;
        HandleShipAI(c.slot, c.force);
        EXPECT_EQ(Decided(c.slot), c.decides) << "N " << c.level << " slot " << c.slot << " frame " << c.frame
                                              << " goal " << c.goal << " behaviour " << c.behaviour;
        ship.active = 0;
    }
}

TEST_F(Dispatch, ConfusedShipDrawsItsRecoveryEveryFrame)
{
    // The draw is RandomInt(100 / step), held to 1..32767; step 0 or less
    // draws from 100.
    struct Case {
        double step;
        int16_t range;
    };
    const Case cases[] = {{1.0, 100}, {0.0, 100}, {-1.0, 100}, {2.0, 50}, {3.0, 33}, {0.001, 32767}, {250.0, 1}};
    for (const Case& c : cases) {
        FrameStep = c.step;
        for (const bool thinnedOut : {false, true}) {
            ShipObject& ship = Watched(6);
            ship.aiGoal = kGoalConfused;
            AIThinningLevel = 4;
            FrameCounter = thinnedOut ? 3 : 2;
            const uint32_t before = RandomSeed;
            const bool recovers = RandomInt(c.range) == 0;
            const uint32_t after = RandomSeed;
            RandomSeed = before;
            HandleShipAI(6, false);
            EXPECT_EQ(RandomSeed, after) << "step " << c.step;
            EXPECT_EQ(ship.aiGoal, recovers ? kGoalHiJack : kGoalConfused) << "step " << c.step;
            // Recovery does not lift the thinning.
            EXPECT_EQ(Decided(6), recovers && !thinnedOut) << "step " << c.step << " thinned " << thinnedOut;
        }
    }
}

TEST_F(Dispatch, ConfusedShipRecoversOnTheDrawOfZeroAtStepOne)
{
    uint32_t seed = 1;
    for (;; ++seed) {
        RandomSeed = seed;
        if (RandomInt(100) == 0) break;
    }
    for (const uint32_t start : {seed, seed + 1}) {
        RandomSeed = start;
        const bool recovers = RandomInt(100) == 0;
        RandomSeed = start;
        ShipObject& ship = Watched(6);
        ship.aiGoal = kGoalConfused;
        HandleShipAI(6, false);
        EXPECT_EQ(ship.aiGoal, recovers ? kGoalHiJack : kGoalConfused) << start;
        EXPECT_EQ(Decided(6), recovers) << start;
    }
}

TEST_F(Dispatch, DriftingObjectCoastsUntilItsCountdownRunsOut)
{
    ShipClasses[kDriftingClass] = ShipClasses[kAIClass];
    ShipClasses[kDriftingClass].flags2 = 0x0001;
    ShipObject& ship = Watched(6);
    ship.shipClass = kDriftingClass;
    ship.aiGoal = kGoalConfused;
    ship.heading = 123.9f;
    ship.waitTimer = 1.5f;
    FrameStep = 1.0;
    // Not even the pause holds its countdown.
    DisplayOnlyPass = true;
    HandleShipAI(6, true);
    EXPECT_FLOAT_EQ(ship.waitTimer, 0.5f);
    EXPECT_EQ(ship.active, 1);
    EXPECT_FLOAT_EQ(ship.thrust, GetAcceleration(6));
    EXPECT_FLOAT_EQ(ship.speedLimit, GetTopSpeed(6));
    EXPECT_GT(ship.thrust, 0.0f);
    EXPECT_EQ(ship.desiredHeading, 123);
    DisplayOnlyPass = false;
    HandleShipAI(6, true);
    EXPECT_EQ(ship.active, 0);
    // No AI ran: no recovery draw, no decision.
    EXPECT_EQ(RandomSeed, 12345u);
    EXPECT_EQ(ship.aiGoal, kGoalConfused);
    EXPECT_FALSE(Decided(6));
}

TEST_F(Dispatch, PausedShipIsLeftAlone)
{
    DisplayOnlyPass = true;
    ShipObject& ship = Watched(6);
    ship.aiGoal = kGoalConfused;
    ship.jumpTimer = -999.0f;
    ship.formationDirty = 1;
    HandleShipAI(6, true);
    EXPECT_EQ(RandomSeed, 12345u);
    EXPECT_EQ(ship.aiGoal, kGoalConfused);
    EXPECT_FLOAT_EQ(ship.jumpTimer, -999.0f);
    EXPECT_FALSE(Decided(6));
}

TEST_F(Dispatch, MissionLinkFollowsTheMissionState)
{
    constexpr int16_t kMission = 3;
    ShipClasses[kAIClass].aiType = kAIWarship;
    struct Case {
        const char* what;
        int16_t missionSlot;
        bool inUse;
        int16_t shipCode;
        int16_t leader;
        int16_t aiType;
        bool disabled;
        int16_t linkAfter;
        int16_t aiTypeAfter;
        int16_t leaderAfter;
        int16_t goalAfter;
    };
    const Case cases[] = {
        // A mission escort whose mission ended takes its class's type back and
        // sets out to leave; no jump is open from here, so its chooser has it wait.
        {"ended, escorting", kMission, false, 1, 0, kAIEscort, false, -1, kAIWarship, -1, kGoalWait},
        {"ended, no leader", kMission, false, 1, -1, kAIInterceptor, false, -1, kAIInterceptor, -1, kGoalFightSh},
        {"slot beyond the table", 16, true, 1, 0, kAIEscort, false, -1, kAIWarship, -1, kGoalWait},
        {"negative slot", -5, true, 1, -1, kAIInterceptor, false, -1, kAIInterceptor, -1, kGoalFightSh},
        // Its target attacks nobody: the player's new escort falls in with him.
        {"escorts the player", kMission, true, 1, -1, kAIInterceptor, false, kMission, kAIEscort, 0, kGoalFlyPr},
        {"disabled escort", kMission, true, 1, -1, kAIInterceptor, true, kMission, kAIInterceptor, -1, kGoalHiJack},
        // No enemy stellar to attack: it thinks as a warship, and unarmed it gives up the fight.
        {"mission-driven", kMission, true, 2, -1, kAIInterceptor, false, kMission, kAIInterceptor, -1, kGoalHiJack},
    };
    for (const Case& c : cases) {
        ClearMissionSlot(kMission);
        ActiveMissionStates[kMission].set(MissionState::inUse, c.inUse ? 1 : 0);
        ActiveMissions[kMission].set(Mission::shipCode, c.shipCode);
        // A live target beside it: the goal step keeps up the fight.
        Place(4);
        ShipObject& ship = Place(6);
        ship.aiType = c.aiType;
        ship.aiGoal = kGoalFightSh;
        ship.aiBehaviour = kBehaviourChase;
        ship.target = 4;
        ship.missionSlot = c.missionSlot;
        ship.leader = c.leader;
        if (c.disabled) Disable(6);
        HandleShipAI(6, true);
        EXPECT_EQ(ship.missionSlot, c.linkAfter) << c.what;
        EXPECT_EQ(ship.aiType, c.aiTypeAfter) << c.what;
        EXPECT_EQ(ship.leader, c.leaderAfter) << c.what;
        EXPECT_EQ(ship.aiGoal, c.goalAfter) << c.what;
    }
}

TEST_F(Dispatch, DisabledShipCancelsItsJumpAndForgetsEverything)
{
    // A government that gives up at once disables its ships, defenders too.
    constexpr int16_t kGivesUp = 5;
    Governments[kGivesUp].flags = 0x0800;
    ShipObject& ship = Watched(6);
    ship.government = kGivesUp;
    ship.jumpTimer = 5.0f;
    ship.leader = 3;
    ship.target = 4;
    ship.navTarget = 2;
    ship.defendedStellar = 7;
    ship.damageTally = 12;
    // The jump is cancelled; then the goal step's idle ship keeps no timer.
    HandleShipAI(6, true);
    EXPECT_FLOAT_EQ(ship.jumpTimer, 0.0f);
    EXPECT_EQ(ship.leader, -1);
    EXPECT_EQ(ship.target, -1);
    EXPECT_EQ(ship.navTarget, -1);
    EXPECT_EQ(ship.defendedStellar, -1);
    EXPECT_EQ(ship.damageTally, 0);
    EXPECT_EQ(ship.aiGoal, kGoalHiJack);
    EXPECT_EQ(ship.aiBehaviour, kBehaviourLoJack);
    // The link test is not part of a disabled ship's decision.
    EXPECT_FALSE(Decided(6));
    HandleShipAI(6, true);
    EXPECT_FLOAT_EQ(ship.jumpTimer, 0.0f);

    ShipObject& healthy = Watched(7);
    healthy.aiGoal = kGoalHypOut;
    healthy.jumpTimer = 5.0f;
    healthy.aiBehaviour = kBehaviourHypJmp;
    HandleShipAI(7, true);
    // Its jump goes on (the behaviour step carries it), never cancelled.
    EXPECT_NE(healthy.jumpTimer, -1.0f);
}

TEST_F(Dispatch, EscortDropsOutOfItsLeadersJump)
{
    constexpr int16_t kLeader = 3;
    struct Case {
        const char* what;
        int16_t leader;
        float timer;
        int16_t leaderGoal;
        bool leaderDisabled;
        bool stays;
    };
    const Case cases[] = {
        {"leader starts a fight", kLeader, 0.5f, kGoalFightSh, false, true},
        {"timer at 1.0", kLeader, 1.0f, kGoalFightSh, false, true},
        {"timer past 1.0", kLeader, 1.5f, kGoalFightSh, false, false},
        {"leader travels", kLeader, 0.5f, kGoalGoStel, false, false},
        {"leader disabled", kLeader, 0.5f, kGoalFightSh, true, false},
        {"player disabled", 0, 5.0f, kGoalGoStel, true, true},
        {"player fine", 0, 5.0f, kGoalFightSh, false, false},
        {"leader outside the table", 70, 0.5f, kGoalFightSh, false, false},
    };
    for (const Case& c : cases) {
        Place(kLeader).aiGoal = c.leaderGoal;
        Ships[0].aiGoal = c.leaderGoal;
        Ships[0].jumpTimer = 1.0f;  // the player jumps too
        Ships[0].armour = Ships[kLeader].armour = c.leaderDisabled ? 10.0f : 100.0f;
        ShipObject& escort = Watched(6);
        escort.aiType = kAIEscort;
        escort.aiGoal = kGoalHypPr;
        escort.aiBehaviour = kBehaviourJmpPar;
        escort.leader = c.leader;
        escort.target = 4;
        escort.navTarget = c.leader;
        escort.jumpTimer = c.timer;
        HandleShipAI(6, false);
        // The goal step then runs: an escort that stays is idle and keeps no
        // timer; one that goes on keeps its timer, following the player or,
        // behind an AI leader, leaving on its own.
        if (c.stays) {
            EXPECT_EQ(escort.aiGoal, kGoalHiJack) << c.what;
            EXPECT_EQ(escort.aiBehaviour, kBehaviourLoJack) << c.what;
            EXPECT_EQ(escort.target, -1) << c.what;
            EXPECT_EQ(escort.navTarget, -1) << c.what;
            EXPECT_FLOAT_EQ(escort.jumpTimer, 0.0f) << c.what;
        } else {
            EXPECT_EQ(escort.aiGoal, c.leader == 0 ? kGoalHypPr : kGoalHypOut) << c.what;
            EXPECT_FLOAT_EQ(escort.jumpTimer, c.timer) << c.what;
        }
        // A jumping ship makes no decision.
        EXPECT_FALSE(Decided(6)) << c.what;
    }
}

TEST_F(Dispatch, ArrivalBecomesJumpInAndSkipsTheDecision)
{
    ShipObject& ship = Watched(6);
    ship.aiGoal = kGoalConfused;
    ship.jumpTimer = -999.0f;
    HandleShipAI(6, true);
    EXPECT_EQ(ship.aiGoal, kGoalJumpIn);
    EXPECT_EQ(ship.aiBehaviour, kBehaviourZoom);
    EXPECT_EQ(RandomSeed, 12345u);
    EXPECT_FALSE(Decided(6));
    // Once arrived, JumpIn is over.
    ship.jumpTimer = 0.0f;
    HandleShipAI(6, false);
    EXPECT_EQ(ship.aiGoal, kGoalHiJack);
    EXPECT_TRUE(Decided(6));
}

TEST_F(Dispatch, FoldingClassOpensAtRestAndClosesBeforeAJump)
{
    ShipClass& folding = ShipClasses[kSideClass];
    folding.baseSetsInUse = 4;
    const uint32_t now = TickCount();
    struct Case {
        const char* what;
        uint16_t animFlags;
        int16_t foldSet;
        int16_t foldState;
        int16_t goal;
        int16_t behaviour;
        float jumpTimer;
        float wait;
        uint32_t fired;
        int16_t after;
    };
    const Case cases[] = {
        {"folded", kAnimFolding, 0, 0, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, 0, 1},
        {"half open", kAnimFolding, 2, 0, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, 0, 1},
        {"open", kAnimFolding, 3, 0, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, 0, 0},
        {"already closing", kAnimFolding, 1, -1, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, 0, -1},
        {"no folding", 0, 0, 0, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, 0, 0},
        {"heading for a stellar", kAnimFolding, 0, 0, kGoalGoStel, kBehaviourFlyStel, 0.0f, 0.0f, 0, 0},
        {"waiting", kAnimFolding, 0, 0, kGoalFightSh, kBehaviourChase, 0.0f, 5.0f, 0, 0},
        {"arriving while waiting", kAnimFolding, 0, 0, kGoalGoStel, kBehaviourFlyStel, -999.0f, 5.0f, 0, 1},
        {"just fired", kAnimFolding | kAnimUnfoldAfterFiring, 0, 0, kGoalFightSh, kBehaviourChase, 0.0f, 0.0f, now, 0},
        {"jumping out", kAnimFolding, 2, 0, kGoalHypOut, kBehaviourHypJmp, 0.0f, 0.0f, 0, -1},
        {"jumping out, folded", kAnimFolding, 0, 0, kGoalHypOut, kBehaviourHypJmp, 0.0f, 0.0f, 0, 0},
        {"jumping out, folds to fire", kAnimFolding | kAnimUnfoldAfterFiring, 2, 0, kGoalHypOut, kBehaviourHypJmp, 0.0f,
         0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        folding.animFlags = c.animFlags;
        ShipObject& ship = Watched(6);
        ship.foldSet = c.foldSet;
        ship.foldState = c.foldState;
        ship.aiGoal = c.goal;
        ship.aiBehaviour = c.behaviour;
        ship.jumpTimer = c.jumpTimer;
        ship.waitTimer = c.wait;
        ship.secondaryFireTick = c.fired;
        HandleShipAI(6, false);
        EXPECT_EQ(ship.foldState, c.after) << c.what;
    }
}

TEST_F(Dispatch, MinerWithoutLeaderAsksForAnAsteroidEvenWhenThinnedOut)
{
    ShipClasses[kSideClass].flags3 = 0x0002;
    AIThinningLevel = 8;
    FrameCounter = 1;
    for (const int16_t leader : {int16_t{-1}, int16_t{0}}) {
        AsteroidSlotZeroRequest = false;
        ShipObject& ship = Watched(6);
        ship.leader = leader;
        HandleShipAI(6, false);
        EXPECT_FALSE(Decided(6));
        EXPECT_EQ(AsteroidSlotZeroRequest, leader == -1) << leader;
    }
    AsteroidSlotZeroRequest = false;
}

TEST_F(Dispatch, SlotOutsideTheTableIsIgnored)
{
    HandleShipAI(-1, true);
    HandleShipAI(kShipSlots, true);
    AIUpdateCloak(-1);
    AIUpdateCloak(kShipSlots);
    EXPECT_EQ(RandomSeed, 12345u);
}

}  // namespace
