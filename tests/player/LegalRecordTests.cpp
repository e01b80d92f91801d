// Crimes on the legal records and the levels the main screen names.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Crime.h"
#include "game/player/Governments.h"
#include "game/player/LegalStatus.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kKind = 1;

// Systems 0-1-2-3 on a line, 4-5-6 a triangle, all under government 0 with a
// penalty of 100, unless a test changes them.
class CrimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        for (int16_t s = 0; s < kSystemCount; ++s) {
            StarSystem& sys = SystemAt(s);
            sys.active = s < 8;
            sys.government = 0;
            sys.baseSystem = -1;
            sys.nextEquivalent = -1;
            std::fill(std::begin(sys.links), std::end(sys.links), int16_t{-1});
            PlayerLegalRecord[s] = 0;
        }
        Governments[0].crimePenalty[kKind] = 100;
        Link(0, {1});
        Link(1, {0, 2});
        Link(2, {1, 3});
        Link(3, {2});
        Link(4, {5, 6});
        Link(5, {4, 6});
        Link(6, {4, 5});
    }
    void TearDown() override { DisposeArrays(); }

    static void Link(int16_t s, std::initializer_list<int16_t> links)
    {
        std::copy(links.begin(), links.end(), SystemAt(s).links);
    }
};

TEST_F(CrimeTest, WeightShrinksWithEachJump)
{
    CommitCrime(0, 0, kKind, -1);
    EXPECT_EQ(PlayerLegalRecord[0], -100);
    EXPECT_EQ(PlayerLegalRecord[1], -65);
    EXPECT_EQ(PlayerLegalRecord[2], -42);  // 100 x 0.65 x 0.65 = 42.25
    EXPECT_EQ(PlayerLegalRecord[3], -27);
}

TEST_F(CrimeTest, SpreadGoesDepthFirstAndHandlesEachSystemOnce)
{
    // From 4 the spread reaches 6 through 5 before it looks at 4's own link.
    CommitCrime(4, 0, kKind, -1);
    EXPECT_EQ(PlayerLegalRecord[4], -100);
    EXPECT_EQ(PlayerLegalRecord[5], -65);
    EXPECT_EQ(PlayerLegalRecord[6], -42);
}

TEST_F(CrimeTest, CrimesThatCountForNothing)
{
    struct Case {
        const char* what;
        int16_t offended, kind, missionSlot;
        uint16_t flags;
    };
    const Case cases[] = {
        {"a mission ship", 0, kKind, 3, 0},
        {"a government outside the relations", 0, kKind, -1, kGovtFlagNeutral},
        {"a kind without a penalty", 0, 9, -1, 0},
        {"a penalty below one point", 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Governments[0].flags = c.flags;
        CommitCrime(0, c.offended, c.kind, c.missionSlot);
        for (int16_t s = 0; s < 8; ++s) EXPECT_EQ(PlayerLegalRecord[s], 0) << c.what << ", system " << s;
    }
}

TEST_F(CrimeTest, ChainMovesTogetherInactiveSystemsStayAndRecordsClamp)
{
    // 1 and 2 are one chain based at 1; 3 is inactive.
    SystemAt(1).nextEquivalent = 2;
    SystemAt(2).baseSystem = 1;
    SystemAt(3).active = 0;
    PlayerLegalRecord[1] = -31950;
    CommitCrime(2, 0, kKind, -1);
    EXPECT_EQ(PlayerLegalRecord[1], -32000);
    EXPECT_EQ(PlayerLegalRecord[2], -100);
    EXPECT_EQ(PlayerLegalRecord[3], 0);
    // The spread goes on from the crime's own links only.
    EXPECT_EQ(PlayerLegalRecord[0], 0);
}

TEST_F(CrimeTest, OtherGovernmentsWeighByTheirStanding)
{
    // System 1 under 1, hostile to 0: a crime against 0 there raises the
    // record by half 1's penalty. System 0 has no government: a quarter of
    // the victim's penalty.
    Governments[1].classes[0] = 7;
    Governments[0].classes[0] = 8;
    Governments[1].enemyClasses[0] = 8;
    Governments[1].crimePenalty[kKind] = 40;
    SystemAt(1).government = 1;
    SystemAt(0).government = -1;
    PlayerLegalRecord[1] = 31990;
    CommitCrime(0, 0, kKind, -1);
    EXPECT_EQ(PlayerLegalRecord[0], -25);
    EXPECT_EQ(PlayerLegalRecord[1], 32000);
}

TEST_F(CrimeTest, LegalLevels)
{
    struct Case {
        int16_t record, tolerance;
        int16_t level;
    };
    const Case cases[] = {
        {0, 100, 1},      {1, 100, 10},    {-1, 100, 2},  {-100, 100, 2}, {-101, 100, 3}, {400, 100, 10},
        {401, 100, 11},   {-4097, 1, 9},   {-4096, 1, 8}, {1025, 1, 15},  {32000, 1, 15}, {-32000, 1, 9},
        {-32000, 100, 7}, {1601, 100, 12}, {-400, 0, 9},  // no tolerance: every wanted level holds
    };
    for (const Case& c : cases) {
        Governments[0].tolerance = c.tolerance;
        PlayerLegalRecord[2] = c.record;
        EXPECT_EQ(LegalStatusLevel(2), c.level) << c.record << " at tolerance " << c.tolerance;
    }
    // Without a government the unit is government 0's; one that attacks all
    // names every record alike.
    Governments[0].tolerance = 100;
    SystemAt(2).government = -1;
    PlayerLegalRecord[2] = -101;
    EXPECT_EQ(LegalStatusLevel(2), 3);
    SystemAt(2).government = 3;
    Governments[3].flags = kGovtFlagAttacksAll;
    EXPECT_EQ(LegalStatusLevel(2), 0);
}

TEST(CombatRatingTest, Levels)
{
    const std::pair<int32_t, int16_t> cases[] = {
        {INT32_MIN, 0}, {0, 0},    {1, 1},     {99, 1},     {100, 2},        {199, 2},
        {200, 3},       {6399, 7}, {25599, 9}, {25600, 10}, {INT32_MAX, 10},
    };
    for (const auto& [score, level] : cases) EXPECT_EQ(CombatRatingLevel(score), level) << score;
}

}  // namespace
