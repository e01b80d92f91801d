/*
 * Checks how a leader hands out orders and how escorts replace a leader they have lost.
 * AIUpdateEscortRoles weighs the leader's type, shield, odds, goal and fight, then writes an order
 * into formationLink of its escorts and sets hasOrders. AIReassignLeader is called for one ship at
 * a time; it finds the ships that shared the lost leader through LeaderSnapshot as well as their
 * leader field, and either follows the heaviest or makes the ship its own leader. Both work on the
 * shared Ships and ShipClasses tables, which the fixtures fill.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "game/ai/EscortAI.h"
#include "game/data/AITypes.h"
#include "game/flow/FrameUpdate.h"
#include "game/ships/ShipAttributes.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLeaderClass = 2;
constexpr int16_t kRaiderClass = 3;
constexpr int16_t kFirstEscort = 10;      // slots 10..13, of groups 0..3
constexpr int16_t kFirstGroupClass = 10;  // classes 10..13, of groups 0..3
// The raider and the leader use different guns, so a row can arm one side without the other.
constexpr int16_t kGun = 1;
constexpr int16_t kLeadersGun = 2;

using Orders = std::array<int16_t, 4>;

// The navy warship leads four escorts, one of each group; the pirate, 1000
// away, is the leader's target.
class EscortRolesTest : public AITest {
protected:
    void SetUp() override
    {
        AITest::SetUp();
        // With a maximum of 100 a row's shield reads as a percentage: 65 is a share of 0.65.
        ShipClasses[kLeaderClass].maxShield = 100;
        ShipObject& leader = Ships[kWarship];
        leader.shield = 100.0f;
        leader.x = leader.y = 0.0f;
        leader.target = -1;
        // -1 stands for no odds known; the rows without odds of their own use the same value.
        leader.aiOdds = -1.0f;
        ShipObject& raider = Ships[kPirate];
        raider.shipClass = kRaiderClass;
        // Gives the armour of 1 that a row may set a maximum to be low against, so the raider
        // counts as disabled.
        ShipClasses[kRaiderClass].maxArmour = 100;
        raider.x = 1000.0f;
        raider.y = 0.0f;
        for (const int16_t w : {kGun, kLeadersGun}) {
            Weapons[w].guidance = -1;
            // Well over the 1000 between the two ships, so whether one reaches the other depends
            // only on whether its class carries the gun.
            Weapons[w].range = 2000;
        }
        // Slot, class and group rise together: escort g sits in slot 10 + g with class 10 + g. An
        // index into Orders is therefore the group.
        for (int16_t g = 0; g < 4; ++g) {
            ShipClasses[kFirstGroupClass + g].escortGroup = g;
            ShipObject& escort =
                Place(static_cast<int16_t>(kFirstEscort + g), static_cast<int16_t>(kFirstGroupClass + g));
            escort.leader = kWarship;
            escort.aiType = kAIEscort;
            // No order gives -1 in these tests, so an escort that was passed over can be told from
            // one ordered to defend with 0.
            escort.formationLink = -1;
        }
    }
    static Orders EscortOrders()
    {
        Orders orders{};
        for (int g = 0; g < 4; ++g) orders[g] = Ships[kFirstEscort + g].formationLink;
        return orders;
    }
};

// A: the target attacks the leader and reaches it; B: the leader reaches it
// back; D: it is disabled.
struct RoleRow {
    // One case: the leader's state and the fight around it, then the orders expected for groups 0
    // to 3.
    const char* name;
    int16_t leaderType;
    float shield;
    bool target, a, b, d;
    int16_t goal;
    int16_t behaviour;
    float odds;
    Orders orders;
};

// Runs the leader through its situations and compares the orders of all four groups at once.
TEST_F(EscortRolesTest, OrdersByShieldFightAndGoal)
{
    ASSERT_EQ(GetMaxShield(kWarship), 100.0f);
    // Group 3 defends unless everybody is held back with 3. Without a target, odds of 0.3 raise
    // group 2 from 0 to 2, while 0.5 does not. Being able to hit back turns group 0 from 2 to 1. A
    // shield of 0.65 in a fight gives group 2 order 1; at 0.32 an even fight brings group 1 down
    // to 1 as well. A disabled target does not count as such a fight: at 0.32 groups 0 and 1 stay
    // on 2.
    const std::vector<RoleRow> rows = {
        {"trader", kAITrader, 100, false, false, false, false, kGoalFightSh, 0, -1, {2, 1, 1, 0}},
        {"trader, shield low", kAIBraveTrader, 65, false, false, false, false, kGoalFightSh, 0, -1, {1, 1, 1, 0}},
        {"trader going to a stellar", kAITrader, 100, false, false, false, false, kGoalGoStel, 0, -1, {3, 3, 3, 3}},
        {"no target", kAIWarship, 100, false, false, false, false, kGoalFightSh, 0, -1, {2, 2, 0, 0}},
        {"no target, poor odds", kAIWarship, 100, false, false, false, false, kGoalFightSh, 0, 0.3f, {2, 2, 2, 0}},
        {"no target, odds 0.5", kAIWarship, 100, false, false, false, false, kGoalFightSh, 0, 0.5f, {2, 2, 0, 0}},
        {"target out of reach", kAIWarship, 100, true, false, false, false, kGoalFightSh, 0, -1, {2, 2, 0, 0}},
        {"even fight", kAIWarship, 100, true, true, true, false, kGoalFightSh, 0, -1, {1, 2, 0, 0}},
        {"outgunned, shield 0.65", kAIWarship, 65, true, true, false, false, kGoalFightSh, 0, -1, {2, 2, 1, 0}},
        {"even fight, shield 0.65", kAIWarship, 65, true, true, true, false, kGoalFightSh, 0, -1, {1, 2, 1, 0}},
        {"outgunned, shield 0.32", kAIWarship, 32, true, true, false, false, kGoalFightSh, 0, -1, {2, 2, 1, 0}},
        {"even fight, shield 0.32", kAIWarship, 32, true, true, true, false, kGoalFightSh, 0, -1, {1, 1, 1, 0}},
        {"no target, shield 0.32", kAIWarship, 32, false, false, false, false, kGoalFightSh, 0, -1, {1, 1, 1, 0}},
        {"disabled target, shield 0.32", kAIWarship, 32, true, false, false, true, kGoalFightSh, 0, -1, {2, 2, 1, 0}},
        {"plundering", kAIWarship, 100, true, false, false, true, kGoalPlunder, 0, -1, {3, 3, 3, 0}},
        {"confused", kAIWarship, 100, false, false, false, false, kGoalConfused, 0, -1, {2, 2, 0, 0}},
        {"retreating", kAIWarship, 100, false, false, false, false, kGoalDefRet, kBehaviourRunAwy, -1, {1, 1, 0, 0}},
        {"retreat, jumping",
         kAIWarship,
         100,
         false,
         false,
         false,
         false,
         kGoalDefRet,
         kBehaviourHypJmp,
         -1,
         {3, 3, 3, 3}},
        {"retreat, slowing",
         kAIWarship,
         100,
         false,
         false,
         false,
         false,
         kGoalDefRet,
         kBehaviourKillSpd,
         -1,
         {3, 3, 3, 3}},
        {"flying with its own leader", kAIWarship, 100, true, true, true, false, kGoalFlyPr, 0, -1, {3, 3, 3, 3}},
    };
    for (const RoleRow& r : rows) {
        TearDown();
        SetUp();
        SCOPED_TRACE(r.name);
        ShipObject& leader = Ships[kWarship];
        leader.aiType = r.leaderType;
        leader.shield = r.shield;
        leader.aiGoal = r.goal;
        leader.aiBehaviour = r.behaviour;
        leader.aiOdds = r.odds;
        if (r.target) leader.target = kPirate;
        // Aiming at the trader keeps the raider from being an attacker of the leader.
        Ships[kPirate].target = r.a ? kWarship : kTrader;
        // Reach is worked out from the guns of the class, so both counts are written for each row,
        // 0 included.
        ShipClasses[kRaiderClass].defaultWeaponCounts[kGun] = r.a ? 1 : 0;
        ShipClasses[kLeaderClass].defaultWeaponCounts[kLeadersGun] = r.b ? 1 : 0;
        if (r.d) Ships[kPirate].armour = 1.0f;

        AIUpdateEscortRoles(kWarship);
        EXPECT_EQ(EscortOrders(), r.orders);
        // The flag is set even for order 0. AIThinkEscort uses it to tell a fighter that was sent
        // out from one that never was.
        for (int g = 0; g < 4; ++g) EXPECT_EQ(Ships[kFirstEscort + g].hasOrders, 1) << g;
    }
}

// Both conditions must hold: the ship's leader is the warship, and its type is escort or fighter.
// The interceptor fails the second, the trader's escort the first, and both keep the -1 from
// SetUp.
TEST_F(EscortRolesTest, OnlyItsOwnEscortsAreOrdered)
{
    Ships[kFirstEscort].aiType = kAIInterceptor;
    Ships[kFirstEscort + 1].leader = kTrader;
    Ships[kFirstEscort + 2].aiType = kAIFighter;
    Ships[kWarship].aiGoal = kGoalGoStel;
    AIUpdateEscortRoles(kWarship);
    EXPECT_EQ(EscortOrders(), (Orders{-1, -1, 3, 3}));
    EXPECT_EQ(Ships[kFirstEscort].hasOrders, 0);
    // Slot numbers below and beyond the table must simply be passed over; the test asks only that
    // the calls return.
    AIUpdateEscortRoles(-1);
    AIUpdateEscortRoles(64);
}

// The carrier (slot 20) is lost; its fighters in slots 21..23 were its
// escorts at the start of the frame.
class LeaderReassignTest : public AITest {
protected:
    static constexpr int16_t kCarrier = 20;
    static constexpr int16_t kFighter = 21;

    void SetUp() override
    {
        AITest::SetUp();
        ShipObject& carrier = Ship(kCarrier, kNavy, kAIWarship);
        // Values a fighter does not have by itself, so that a successor taking over the carrier's
        // goal, behaviour, target and destination can be recognised.
        carrier.aiGoal = kGoalFightSh;
        carrier.aiBehaviour = kBehaviourChase;
        carrier.target = kPirate;
        carrier.navTarget = 5;
        // The slot is out of use but its record stays filled, and the successor's orders are taken
        // from it.
        carrier.active = 0;
        // One class for each fighter, so a test can change one mass alone: slots 21, 22 and 23 use
        // classes 3, 4 and 5. Equal masses are the starting point.
        for (int16_t c = 3; c <= 5; ++c) {
            ShipClasses[c].maxArmour = 100;
            ShipClasses[c].mass = 10;
            ShipClasses[c].aiType = kAIWarship;
        }
        for (int16_t slot = kFighter; slot <= 23; ++slot) {
            ShipObject& fighter = Ship(slot, kNavy, kAIFighter);
            fighter.shipClass = static_cast<int16_t>(slot - kFighter + 3);
            fighter.leader = kCarrier;
            fighter.aiGoal = kGoalFlyPr;
            // -1 means no jump under way. An escort in its jump is treated differently, as the
            // first test shows.
            fighter.jumpTimer = -1.0f;
        }
        std::fill(std::begin(LeaderSnapshot), std::end(LeaderSnapshot), int16_t{-1});
        // The snapshot tells who led whom when the frame began. It keeps the group together after
        // some of its members have already changed their leader.
        for (int16_t slot = kFighter; slot <= 23; ++slot) LeaderSnapshot[slot] = kCarrier;
    }
};

// Masses are 10, 30 and 30: the tie between slots 22 and 23 goes to the earlier one. The calls run
// ship by ship, and each must reach the same choice whatever the others have already done.
TEST_F(LeaderReassignTest, TheHeaviestFighterLeads)
{
    ShipClasses[4].mass = 30;
    ShipClasses[5].mass = 30;
    AIReassignLeader(kFighter);
    const ShipObject& fighter = Ships[kFighter];
    EXPECT_EQ(fighter.leader, 22);
    EXPECT_EQ(fighter.aiType, kAIEscort);
    EXPECT_EQ(fighter.aiGoal, kGoalConfused);

    // The new leader found itself chosen: it carries on its carrier's fight.
    Ships[kFighter].leader = 22;
    // The chosen ship gets no leader, returns to the type of its class and copies the carrier's
    // fight.
    AIReassignLeader(22);
    const ShipObject& leader = Ships[22];
    EXPECT_EQ(leader.leader, -1);
    EXPECT_EQ(leader.aiType, kAIWarship);
    EXPECT_EQ(leader.jumpTimer, -1.0f);
    EXPECT_EQ(leader.aiGoal, kGoalFightSh);
    EXPECT_EQ(leader.aiBehaviour, kBehaviourChase);
    EXPECT_EQ(leader.target, kPirate);
    EXPECT_EQ(leader.navTarget, 5);

    // An escort in its jump keeps its goal.
    Ships[23].jumpTimer = 4.0f;
    // Slot 22 has no leader by now, yet slot 23 still finds it, since the snapshot names the
    // carrier for both.
    AIReassignLeader(23);
    EXPECT_EQ(Ships[23].leader, 22);
    EXPECT_EQ(Ships[23].aiGoal, kGoalFlyPr);
}

// Disabled ships cannot lead, and that includes the fighter itself. It then ends without a leader
// and confused, its jump cancelled, and does not take over the carrier's fight.
TEST_F(LeaderReassignTest, NobodyLeftLeavesItConfused)
{
    for (int16_t slot = 22; slot <= 23; ++slot) Ships[slot].armour = 1.0f;
    Ships[kFighter].armour = 1.0f;
    Ships[kFighter].jumpTimer = 3.0f;
    AIReassignLeader(kFighter);
    const ShipObject& fighter = Ships[kFighter];
    EXPECT_EQ(fighter.leader, -1);
    EXPECT_EQ(fighter.aiType, kAIWarship);
    EXPECT_EQ(fighter.aiGoal, kGoalConfused);
    EXPECT_EQ(fighter.aiBehaviour, 0);
    EXPECT_EQ(fighter.jumpTimer, -1.0f);
}

// A lone survivor of another government starts over by its own goal.
TEST_F(LeaderReassignTest, ASurvivorOfAnotherSideStartsOver)
{
    struct Row {
        int16_t goal;
        bool hasTarget;
        int16_t newGoal;
        int16_t newBehaviour;
    };
    // Only two goals lead anywhere but kGoalHiJack: an escort's jump becomes a jump of its own,
    // and a fight goes on if there is still a target.
    for (const Row& r : {Row{kGoalGoHome, true, kGoalHiJack, 0}, Row{kGoalFlyPr, true, kGoalHiJack, 0},
                         Row{kGoalProtect, true, kGoalHiJack, 0}, Row{kGoalHypPr, false, kGoalHypOut, kBehaviourHypJmp},
                         Row{kGoalFightSh, true, kGoalFightSh, 0}, Row{kGoalFightSh, false, kGoalHiJack, 0},
                         Row{kGoalInspect, true, kGoalHiJack, 0}, Row{kGoalRefuel, true, kGoalHiJack, 0}}) {
        TearDown();
        SetUp();
        for (int16_t slot = 22; slot <= 23; ++slot) Ships[slot].active = 0;
        ShipObject& fighter = Ships[kFighter];
        // The carrier was navy; a survivor of another government does not inherit its goal or
        // target.
        fighter.government = -1;
        fighter.aiGoal = r.goal;
        // A behaviour that no row expects back, so both the reset to 0 and the switch to the jump
        // are visible.
        fighter.aiBehaviour = kBehaviourFormFly;
        fighter.target = r.hasTarget ? kTrader : int16_t{-1};
        AIReassignLeader(kFighter);
        EXPECT_EQ(fighter.leader, -1) << r.goal;
        EXPECT_EQ(fighter.aiGoal, r.newGoal) << r.goal;
        EXPECT_EQ(fighter.aiBehaviour, r.newBehaviour) << r.goal;
        // The target is left as it was in every row, even where the goal that used it is given up.
        EXPECT_EQ(fighter.target, r.hasTarget ? kTrader : int16_t{-1}) << r.goal;
    }
}

// Covers who counts as a candidate and when a leader counts as lost.
TEST_F(LeaderReassignTest, ActsOnlyForALostLeader)
{
    // Equal masses: the first; a leader in the snapshot only still counts.
    Ships[kFighter].leader = 22;
    // Slot 21 already follows slot 22, so only the snapshot still ties it to the carrier. It must
    // be considered, and with equal masses the earlier slot wins.
    Ships[22].leader = kCarrier;
    AIReassignLeader(22);
    EXPECT_EQ(Ships[22].leader, kFighter);

    // No leader, a slot beyond the table and a trader still in action: in none of them is a leader
    // lost, so nothing changes.
    for (const int16_t leader : {int16_t{-1}, int16_t{64}, kTrader}) {
        Ships[23].leader = leader;
        Ships[23].aiGoal = kGoalFlyPr;
        AIReassignLeader(23);
        EXPECT_EQ(Ships[23].leader, leader);
        EXPECT_EQ(Ships[23].aiGoal, kGoalFlyPr);
    }
    // A disabled leader is lost too.
    Ships[kTrader].armour = 1.0f;
    Ships[kFighter].leader = kTrader;
    // Slot 23 still has the trader as its leader from the last pass of the loop. The new snapshot
    // puts only slots 21 and 23 under the trader, so slot 22 is no candidate.
    std::fill(std::begin(LeaderSnapshot), std::end(LeaderSnapshot), int16_t{-1});
    LeaderSnapshot[kFighter] = LeaderSnapshot[23] = kTrader;
    AIReassignLeader(23);
    EXPECT_EQ(Ships[23].leader, kFighter);
    // A ship slot beyond the table is ignored; the call only has to return.
    AIReassignLeader(99);
}

}  // namespace
