/*
 * Checks what one call of AIThinkEscort does to the escort: the goal, target, destination, stored
 * order, government and voice it ends with. A test writes the shared tables (Ships, ShipClasses,
 * Governments, EscortGroupOrder), lets the escort think, and reads the same ship back. An order
 * travels by a different path under the player than under an AI leader, which Lead and the tests
 * set up between them. Several table tests rebuild the world with TearDown and SetUp before a row,
 * since a think changes the state the next row would start from. Random draws are detected by
 * watching RandomSeed.
 */
#include "game/ai/EscortAI.h"

#include <string>
#include <vector>

#include "game/data/AITypes.h"
#include "game/player/EscortPanel.h"
#include "game/ships/VoiceCues.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

// Second class flags: the escort checks its ammunition before an attack
// order; it never speaks; it flies by special motion.
constexpr uint16_t kChecksAmmunition = 0x0080;
constexpr uint16_t kQuiet = 0x0010;
constexpr uint16_t kSpecialMotion = 0x0040;

// The slot that Lead fills with an AI leader, and the escort's index in ShipClasses.
constexpr int16_t kAILeader = 6;
constexpr int16_t kEscortClass = 2;

// The kind decides where an order is read from: EscortGroupOrder for the player, the escort's own
// formationLink for an AI leader, and the leader's formationLink when that leader is itself an
// escort of the player.
enum class LeaderKind { Player, AI, AIEscortingPlayer };

// The escort (slot 1) 100 to the right of its leader; the navy warship, its
// only enemy, at enemyX on the same line. The player and the AI leader both
// sit at the origin.
class EscortAITest : public AITest {
protected:
    void SetUp() override
    {
        AITest::SetUp();
        // -1 means no order given. The table is shared by all tests, so it is cleared here and
        // again in TearDown; an order left behind would steer the next test.
        std::fill(std::begin(EscortGroupOrder), std::end(EscortGroupOrder), int16_t{-1});
        // Group 0 makes EscortGroupOrder[0] the entry that commands this escort.
        ShipClasses[kEscortClass].escortGroup = 0;
        Ships[kEscort].x = 100.0f;
        // A voice of 0 is already settled, so thinking draws no random number for it. The tests
        // that compare RandomSeed depend on this.
        Ships[kEscort].voice = 0;
        Ships[kEscort].navTarget = -1;
    }
    void TearDown() override
    {
        // A cue still playing would make the voice busy for the next row and silence its escort.
        StopVoiceCue();
        std::fill(std::begin(EscortGroupOrder), std::end(EscortGroupOrder), int16_t{-1});
        AITest::TearDown();
    }

    // The escort's leader of the kind, with the warship turned on it.
    static int16_t Lead(LeaderKind kind, int16_t leadersOrder = -1)
    {
        // The order is ignored here: for the player the caller writes it to EscortGroupOrder.
        if (kind == LeaderKind::Player) return kPlayer;
        ShipObject& leader = Ship(kAILeader, kNavy, kAIWarship);
        leader.aiGoal = kGoalFightSh;
        if (kind == LeaderKind::AIEscortingPlayer) {
            leader.leader = 0;
            leader.aiType = kAIEscort;
            // As an escort the leader keeps its own order in this field, and the escort under it
            // takes its order from there.
            leader.formationLink = leadersOrder;
        }
        Ships[kEscort].leader = kAILeader;
        // An AI leader's escort counts only attackers of its own side as enemies, so the warship
        // must aim at this leader and no longer at the player.
        Ships[kWarship].target = kAILeader;
        return kAILeader;
    }
};

// One case: the situation before the think, from leader to enemyX, then the state expected after
// it.
struct OrderRow {
    const char* name;
    LeaderKind leader;
    int16_t order;  // the player's group order, or the AI leader's (or its leader's) order
    int16_t aiType;
    // Whether an order was taken before. It matters for order 3 to a player's fighter: with it the
    // fighter goes home, without it the fighter defends and stores 0.
    bool hasOrders;
    bool outOfAmmunition;
    float enemyX;
    int16_t goal;
    int16_t target;
    bool navToLeader;  // else navTarget -1
    int16_t stored;    // the order the escort keeps
};

TEST_F(EscortAITest, OrdersGiveGoalAndTargets)
{
    constexpr int16_t W = kWarship;
    // Orders seen here: 0 defend, 1 near enemies, 2 any enemy, 3 hold back, 4 wait. With the
    // player, -1, 9, and 3 for a ship that is no fighter all end up stored as 0. Lack of
    // ammunition changes the goal but not the stored order: a fighter goes home, another escort
    // defends. At enemyX 600 the enemy is only 500 from the escort, yet order 1 refuses it because
    // it is 600 from the leader.
    const std::vector<OrderRow> rows = {
        {"no order defends", LeaderKind::Player, -1, kAIEscort, false, false, 500, kGoalFlyPr, W, true, 0},
        {"near enemy", LeaderKind::Player, 1, kAIEscort, false, false, 500, kGoalFightSh, W, false, 1},
        {"enemy 600 from the leader", LeaderKind::Player, 1, kAIEscort, false, false, 600, kGoalFlyPr, -1, true, 1},
        {"any enemy", LeaderKind::Player, 2, kAIEscort, false, false, 5000, kGoalFightSh, W, false, 2},
        {"hold back: escort defends", LeaderKind::Player, 3, kAIEscort, true, false, 500, kGoalFlyPr, W, true, 0},
        {"hold back: fighter never ordered", LeaderKind::Player, 3, kAIFighter, false, false, 500, kGoalFlyPr, W, true,
         0},
        {"hold back: fighter goes home", LeaderKind::Player, 3, kAIFighter, true, false, 500, kGoalGoHome, -1, true, 3},
        {"wait", LeaderKind::Player, 4, kAIEscort, false, false, 500, kGoalWait, -1, false, 4},
        {"damaged order", LeaderKind::Player, 9, kAIEscort, false, false, 500, kGoalFlyPr, W, true, 0},
        {"no ammunition: fighter", LeaderKind::Player, 2, kAIFighter, false, true, 500, kGoalGoHome, -1, true, 2},
        {"no ammunition: any enemy", LeaderKind::Player, 2, kAIEscort, false, true, 500, kGoalFlyPr, W, true, 2},
        {"no ammunition: near enemy", LeaderKind::Player, 1, kAIEscort, false, true, 500, kGoalFlyPr, W, true, 1},
        {"AI: near enemy", LeaderKind::AI, 1, kAIEscort, false, false, 500, kGoalFightSh, W, false, 1},
        {"AI: enemy far", LeaderKind::AI, 1, kAIEscort, false, false, 700, kGoalFlyPr, -1, true, 1},
        {"AI: fighter held back", LeaderKind::AI, 3, kAIFighter, false, false, 500, kGoalGoHome, -1, true, 3},
        {"AI: defend", LeaderKind::AI, 0, kAIEscort, false, false, 500, kGoalFlyPr, W, true, 0},
        {"AI escort's order", LeaderKind::AIEscortingPlayer, 2, kAIEscort, false, false, 5000, kGoalFightSh, W, false,
         2},
        {"AI escort defends: held back", LeaderKind::AIEscortingPlayer, 0, kAIFighter, false, false, 500, kGoalGoHome,
         -1, true, 3},
    };
    for (const OrderRow& r : rows) {
        // TearDown comes first because the framework has already run SetUp; the last SetUp is then
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        SCOPED_TRACE(r.name);
        ShipObject& escort = Ships[kEscort];
        const int16_t leader = Lead(r.leader, r.order);
        if (r.leader == LeaderKind::Player) EscortGroupOrder[0] = r.order;
        // Under a plain AI leader the order lies in the escort's own field, the same one that is
        // read back as the stored order.
        if (r.leader == LeaderKind::AI) escort.formationLink = r.order;
        escort.aiType = r.aiType;
        escort.hasOrders = r.hasOrders ? 1 : 0;
        // Without a weapon of any kind the escort has nothing left to fire.
        if (r.outOfAmmunition) ShipClasses[kEscortClass].flags2 |= kChecksAmmunition;
        Ships[kWarship].x = r.enemyX;

        AIThinkEscort(kEscort);
        EXPECT_EQ(escort.aiGoal, r.goal);
        EXPECT_EQ(escort.target, r.target);
        // navTarget holds a ship slot here: flying with the leader means steering for the slot
        // that Lead returned.
        EXPECT_EQ(escort.navTarget, r.navToLeader ? leader : int16_t{-1});
        EXPECT_EQ(escort.formationLink, r.stored);
        EXPECT_EQ(escort.leader, leader);
    }
}

// Keeping a target follows a wider limit than picking one. The escort starts with the warship as
// its target; at 639 a new pick on order 1 would refuse it, being beyond 550, so finding it there
// shows that it was kept.
TEST_F(EscortAITest, KeepsOrDropsItsTarget)
{
    struct Row {
        const char* name;
        int16_t order;
        float enemyX;
        bool disabled;
        bool kept;
    };
    // Order 1 measures from the leader: 639 is inside 408375 squared, 640 not.
    for (const Row& r : {Row{"near", 1, 639, false, true}, Row{"far from the leader", 1, 640, false, false},
                         Row{"disabled", 1, 500, true, false}, Row{"disabled on order 2", 2, 500, true, true}}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(r.name);
        EscortGroupOrder[0] = r.order;
        // Stored order and group order agree, so no change of order can be what drops the target.
        Ships[kEscort].formationLink = r.order;
        Ships[kEscort].target = kWarship;
        Ships[kWarship].x = r.enemyX;
        // Armour this low disables the warship. Order 1 drops a disabled target, while order 2
        // holds on to it.
        if (r.disabled) Ships[kWarship].armour = 1.0f;
        AIThinkEscort(kEscort);
        EXPECT_EQ(Ships[kEscort].target == kWarship, r.kept);
    }
}

// No leader, a leader out of use and a slot beyond the table are treated alike: the escort takes
// its class's own behaviour and a new goal, and its jump timer is cleared to -1.
TEST_F(EscortAITest, GoesItsOwnWayWithoutALeader)
{
    ShipClasses[kEscortClass].aiType = kAIWarship;
    for (const int16_t leader : {int16_t{-1}, kLoner, int16_t{99}}) {
        // The rows share one world, so the fields that the previous think overwrote are set again
        // before the next.
        ShipObject& escort = Ships[kEscort];
        escort.leader = leader;
        escort.aiType = kAIEscort;
        escort.aiGoal = kGoalFlyPr;
        escort.jumpTimer = 5.0f;
        Ships[kLoner].active = 0;
        AIThinkEscort(kEscort);
        EXPECT_EQ(escort.leader, -1) << leader;
        EXPECT_EQ(escort.aiType, kAIWarship) << leader;
        EXPECT_EQ(escort.aiGoal, kGoalHiJack) << leader;
        EXPECT_EQ(escort.jumpTimer, -1.0f) << leader;
    }
}

TEST_F(EscortAITest, LeavesServiceAndCountdownAlone)
{
    struct Row {
        bool aiLeader;
        int16_t goal;
    };
    // The countdown goal is left alone under either kind of leader, refuelling and repair under an
    // AI leader.
    for (const Row& r :
         {Row{false, kGoalCountWait}, Row{true, kGoalCountWait}, Row{true, kGoalRefuel}, Row{true, kGoalRepair}}) {
        TearDown();
        SetUp();
        if (r.aiLeader) Lead(LeaderKind::AI);
        Ships[kEscort].aiGoal = r.goal;
        // The government works as a marker: a think that goes on to handle the player's escort
        // resets it to -1, as the end of this test shows, so kNavy surviving means the think
        // stopped early.
        Ships[kEscort].government = kNavy;
        AIThinkEscort(kEscort);
        EXPECT_EQ(Ships[kEscort].aiGoal, r.goal);
        EXPECT_EQ(Ships[kEscort].government, kNavy);
    }
    // The player's refuelling escort is still his.
    TearDown();
    SetUp();
    Ships[kEscort].aiGoal = kGoalRefuel;
    Ships[kEscort].government = kNavy;
    AIThinkEscort(kEscort);
    EXPECT_EQ(Ships[kEscort].government, -1);
}

// A voice other than 0 or 1 is drawn once; the comm government's modifier,
// where there is one, replaces the draw.
TEST_F(EscortAITest, SettlesItsVoice)
{
    struct Row {
        const char* name;
        int16_t voice;
        int16_t comm;
        int16_t modifier;
        int16_t expected;  // -2: the draw's value
        bool draws;
    };
    // Waiting draws nothing more.
    EscortGroupOrder[0] = 4;
    // The kept voice is 1 while the modifier is 0, so a modifier applied to a settled voice would
    // show. A modifier of -1 means none, and a comm government outside the table is passed over
    // like none at all.
    for (const Row& r : {Row{"kept", 1, kNavy, 0, 1, false}, Row{"no comm government", 7, -1, 0, -2, true},
                         Row{"modifier", 7, kNavy, 1, 1, true}, Row{"no modifier", -1, kNavy, -1, -2, true},
                         Row{"comm government beyond the table", 3, 999, 0, -2, true}}) {
        SCOPED_TRACE(r.name);
        ShipClasses[kEscortClass].commGovernment = r.comm;
        Governments[kNavy].voiceModifier = r.modifier;
        Ships[kEscort].voice = r.voice;
        // The draw is made once in advance to learn its value, then the seed is put back so that
        // the think draws the same number.
        const uint32_t seed = RandomSeed;
        const int16_t drawn = RandomInt(2);
        RandomSeed = seed;
        AIThinkEscort(kEscort);
        EXPECT_EQ(Ships[kEscort].voice, r.expected == -2 ? drawn : r.expected);
        // An unchanged seed proves that nothing was drawn. Where a modifier replaces the value,
        // the draw still has to happen.
        EXPECT_EQ(RandomSeed == seed, !r.draws);
        RandomSeed = seed;
    }
}

TEST_F(EscortAITest, FollowsItsLeadersJump)
{
    // The player's jump: the escort takes his destination and no order.
    Ships[kPlayer].jumpTimer = 3.0f;
    Ships[kPlayer].navTarget = 12;
    // Order 4 would make the escort wait, so the jump goal below shows that the leader's jump goes
    // before the order.
    EscortGroupOrder[0] = 4;
    Ships[kEscort].target = kWarship;
    AIThinkEscort(kEscort);
    EXPECT_EQ(Ships[kEscort].aiGoal, kGoalHypPr);
    EXPECT_EQ(Ships[kEscort].navTarget, 12);
    EXPECT_EQ(Ships[kEscort].target, -1);

    // The player's behaviour is no jump; an AI leader's is.
    Ships[kPlayer].jumpTimer = 0.0f;
    // With the timer at 0 the wait order applies again: for the player only the jump timer tells
    // of a jump.
    Ships[kPlayer].aiBehaviour = kBehaviourHypJmp;
    AIThinkEscort(kEscort);
    EXPECT_EQ(Ships[kEscort].aiGoal, kGoalWait);

    struct Row {
        int16_t goal, behaviour;
        bool jumping;
    };
    // Either jump behaviour is enough whatever the goal. kGoalHypOut counts only once the leader
    // is slowing down with kBehaviourKillSpd, and neither half of that pair is enough alone.
    for (const Row& r : {Row{kGoalFightSh, kBehaviourHypJmp, true}, Row{kGoalFightSh, kBehaviourJmpPar, true},
                         Row{kGoalHypOut, kBehaviourKillSpd, true}, Row{kGoalFightSh, kBehaviourKillSpd, false},
                         Row{kGoalHypOut, kBehaviourFlyHypD, false}}) {
        TearDown();
        SetUp();
        Lead(LeaderKind::AI);
        // Order 0 has the escort defend, so kGoalHypPr can come only from the leader's jump.
        Ships[kEscort].formationLink = 0;
        Ships[kAILeader].aiGoal = r.goal;
        Ships[kAILeader].aiBehaviour = r.behaviour;
        AIThinkEscort(kEscort);
        EXPECT_EQ(Ships[kEscort].aiGoal == kGoalHypPr, r.jumping) << r.goal << " " << r.behaviour;
    }
}

// Ships that fly by their own motion leave an AI leader's jump on their own.
TEST_F(EscortAITest, SpecialMotionEscortJumpsAlone)
{
    for (const LeaderKind kind : {LeaderKind::AI, LeaderKind::Player}) {
        TearDown();
        SetUp();
        ShipClasses[kEscortClass].aiType = kAIWarship;
        ShipClasses[kEscortClass].flags2 = kSpecialMotion;
        const int16_t leader = Lead(kind);
        Ships[leader].jumpTimer = 2.0f;
        AIThinkEscort(kEscort);
        const ShipObject& escort = Ships[kEscort];
        // With the player the same ship stays an escort and joins the jump in the usual way.
        if (kind == LeaderKind::Player) {
            EXPECT_EQ(escort.aiGoal, kGoalHypPr);
            EXPECT_EQ(escort.leader, 0);
            continue;
        }
        EXPECT_EQ(escort.leader, -1);
        EXPECT_EQ(escort.aiType, kAIWarship);
        EXPECT_EQ(escort.aiGoal, kGoalHypOut);
        EXPECT_EQ(escort.aiBehaviour, kBehaviourHypJmp);
        // The timer starts at 0 for a jump of its own, unlike the -1 left when an escort merely
        // loses its leader.
        EXPECT_EQ(escort.jumpTimer, 0.0f);
    }
}

// An escort of the player that has just found a target calls out one time
// in three, and only when it may speak and no voice is busy.
TEST_F(EscortAITest, CallsOutOnANewTarget)
{
    struct Row {
        const char* name;
        int16_t group;
        uint16_t flags2;
        bool busy;
        bool hadTarget;
        bool draws;
    };
    for (const Row& r : {Row{"fighter", 0, 0, false, false, true}, Row{"group 1", 1, 0, false, false, true},
                         Row{"group 2", 2, 0, false, false, false}, Row{"quiet", 0, kQuiet, false, false, false},
                         Row{"voice busy", 0, 0, true, false, false}, Row{"old target", 0, 0, false, true, false}}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(r.name);
        ShipClasses[kEscortClass].escortGroup = r.group;
        ShipClasses[kEscortClass].flags2 = r.flags2;
        ShipClasses[kEscortClass].commGovernment = kNavy;
        // Order 2 accepts an enemy at any distance, so rows without an old target find the warship
        // during this think.
        EscortGroupOrder[r.group] = 2;
        if (r.busy) SetVoiceCue(2, kNavy, 0);
        if (r.hadTarget) Ships[kEscort].target = kWarship;
        // Foretells the one-in-three draw, and the seed it leaves behind, before the seed is
        // restored for the think.
        const uint32_t seed = RandomSeed;
        const bool speaks = RandomInt(3) == 0;
        const uint32_t afterDraw = RandomSeed;
        RandomSeed = seed;
        AIThinkEscort(kEscort);
        EXPECT_EQ(Ships[kEscort].target, kWarship);
        // Both seeds are exact: one draw where the escort may speak, none otherwise. Any further
        // draw during the think would fail here.
        EXPECT_EQ(RandomSeed, r.draws ? afterDraw : seed);
        // In the busy row the test's own cue is still playing, so a busy voice would say nothing
        // about the escort.
        if (!r.busy) {
            EXPECT_EQ(VoiceCueBusy(), r.draws && speaks);
        }
    }
}

}  // namespace
