/*
 * Checks how an escort rates a possible target with AIEscortTargetScore and how AIPickEscortTarget
 * chooses by that score. A score is a squared distance, lowered for certain ship groups, so the
 * smallest wins and 0 means no candidate. With a range the leader's distance counts too; without
 * one only the escort's does. Whose attackers are enemies depends on the leader, so the tests
 * change leader and target fields in the shared Ships table.
 */
#include <cstdint>
#include <functional>
#include <vector>

#include "game/ai/EscortAI.h"
#include "game/data/AITypes.h"
#include "tests/ai/AIFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kEscortingClass = 2;
constexpr int16_t kEnemyClass = 3;
// Used below as a slot number: the AI leader stands in slot 6.
constexpr int16_t kLeaderAIType = 6;
constexpr int32_t kNear = 550;
// A range of 0 means the same, as one of the score rows shows.
constexpr int32_t kAnywhere = -1;

// The player's escort at the origin beside the player; the navy warship,
// which attacks the player, is the candidate.
class EscortTargetTest : public AITest {
protected:
    void SetUp() override
    {
        AITest::SetUp();
        // Escort and leader share one point, so the warship's position gives the same distance to
        // both.
        for (const int16_t slot : {kPlayer, kEscort, kWarship}) Ships[slot].x = Ships[slot].y = 0.0f;
        Ships[kWarship].shipClass = kEnemyClass;
        ShipClasses[kEnemyClass].maxArmour = 100;
        // Equal groups leave the score undivided; rows that test the division set other groups.
        ShipClasses[kEscortingClass].escortGroup = ShipClasses[kEnemyClass].escortGroup = 1;
    }
    static void PutWarship(float x, float y)
    {
        Ships[kWarship].x = x;
        Ships[kWarship].y = y;
    }
};

TEST_F(EscortTargetTest, ScoresByDistanceAndGroup)
{
    struct Row {
        const char* name;
        float x, y;
        int32_t range;
        int16_t enemyGroup, escortGroup;
        int32_t score;
    };
    // At 550 with a range the score is 302500 for the escort plus 302500 for the leader. Another
    // group halves it, and a group-0 enemy of a group-2 escort quarters it: 360000 becomes 90000.
    // The division comes before the upper limit: at 40000, 40000 the sum of squares is 3200000000,
    // held at INT32_MAX when undivided, but 800000000 after division by four.
    const std::vector<Row> rows = {
        {"at the edge of the range", 550, 0, kNear, 1, 1, 2 * 550 * 550},
        {"just beyond the range", 551, 0, kNear, 1, 1, 0},
        {"anywhere: the escort's distance only", 600, 0, kAnywhere, 1, 1, 600 * 600},
        {"a range of 0 is anywhere", 600, 0, 0, 1, 1, 600 * 600},
        {"fractions are dropped", 10.5f, 0, kAnywhere, 1, 1, 110},
        {"alongside counts as 1", 0, 0, kAnywhere, 1, 1, 1},
        {"a group-0 enemy for a group-2 escort", 600, 0, kAnywhere, 0, 2, 600 * 600 / 4},
        {"another group", 600, 0, kAnywhere, 1, 2, 600 * 600 / 2},
        {"group 2 for a group-0 escort", 600, 0, kAnywhere, 2, 0, 600 * 600 / 2},
        {"far apart: held at the largest score", 40000, 40000, kAnywhere, 1, 1, INT32_MAX},
        {"far apart, another group", 40000, 40000, kAnywhere, 0, 2, 800000000},
    };
    for (const Row& r : rows) {
        PutWarship(r.x, r.y);
        ShipClasses[kEnemyClass].escortGroup = r.enemyGroup;
        ShipClasses[kEscortingClass].escortGroup = r.escortGroup;
        EXPECT_EQ(AIEscortTargetScore(kWarship, kEscort, r.range), r.score) << r.name;
    }
}

TEST_F(EscortTargetTest, WhoIsNoCandidate)
{
    struct Row {
        const char* name;
        // Alters the world after SetUp; nullptr leaves it as it is.
        std::function<void()> change;
        int16_t candidate;
        bool counted;
    };
    const std::vector<Row> rows = {
        {"the enemy", nullptr, kWarship, true},
        {"itself", nullptr, kEscort, false},
        {"the leader", nullptr, kPlayer, false},
        {"out of use", [] { Ships[kWarship].active = 0; }, kWarship, false},
        {"beyond the table", nullptr, 64, false},
        {"no attacker of the player", [] { Ships[kWarship].target = kTrader; }, kWarship, false},
        {"emerging from a stellar", [] { Ships[kWarship].aiGoal = kGoalEmerge; }, kWarship, false},
        {"disabled", [] { Ships[kWarship].armour = 1.0f; }, kWarship, false},
        {"its own leader", [] { Ships[kWarship].leader = kWarship; }, kWarship, false},
        // An AI leader's side: whoever attacks it or its escorts.
        {"attacker of an AI leader",
         [] {
             Ship(kLeaderAIType, kNavy, kAIWarship);
             Ships[kEscort].leader = kLeaderAIType;
             // Attacking the leader is enough to make the pirate an enemy, though it does nothing
             // to the player.
             Ships[kPirate].target = kLeaderAIType;
         },
         kPirate, true},
        {"attacker of a fellow escort",
         [] {
             Ship(kLeaderAIType, kNavy, kAIWarship);
             Ships[kEscort].leader = kLeaderAIType;
             Ships[kTrader].leader = kLeaderAIType;
             Ships[kPirate].target = kTrader;
         },
         kPirate, true},
        {"an AI leader's own attacker of the player",
         [] {
             // The warship still aims at the player, but this escort serves another leader, so the
             // player's attackers are not its concern.
             Ship(kLeaderAIType, kNavy, kAIWarship);
             Ships[kEscort].leader = kLeaderAIType;
         },
         kWarship, false},
    };
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        // A std::function made from nullptr is empty and tests false; calling it would throw.
        if (r.change) r.change();
        // Only being counted matters here, and with no range limit distance rules nobody out.
        EXPECT_EQ(AIEscortTargetScore(r.candidate, kEscort, kAnywhere) > 0, r.counted) << r.name;
    }
}

// The nearest wins, the earlier slot on a tie; a score that once wrapped
// below zero made the farthest ship the best.
TEST_F(EscortTargetTest, PicksTheNearest)
{
    ShipObject& second = Ships[kPirate];
    // Same victim and same class as the warship, so the two scores differ by distance alone.
    second.target = kPlayer;
    second.shipClass = kEnemyClass;

    PutWarship(300, 0);
    second.x = 200;
    EXPECT_EQ(AIPickEscortTarget(kEscort, kAnywhere), kPirate);
    second.x = 300;
    EXPECT_EQ(AIPickEscortTarget(kEscort, kAnywhere), kWarship);

    // The warship's score of 1800000000 still fits 32 bits. The pirate's 3200000000 does not; held
    // at the largest score it stays behind the warship.
    PutWarship(30000, 30000);
    second.x = second.y = 40000;
    EXPECT_EQ(AIPickEscortTarget(kEscort, kAnywhere), kWarship);
    EXPECT_EQ(AIPickEscortTarget(kEscort, kNear), -1);

    // Neither ship attacks the player any more, so there is no candidate and the pick is -1. An
    // escort slot beyond the table gives the same answer.
    Ships[kWarship].target = Ships[kPirate].target = kTrader;
    EXPECT_EQ(AIPickEscortTarget(kEscort, kAnywhere), -1);
    EXPECT_EQ(AIPickEscortTarget(99, kAnywhere), -1);
}

}  // namespace
