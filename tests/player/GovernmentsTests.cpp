// Alliances and hostility between governments, from class lists and flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Governments.h"

#include "platform/Forbidden.h"

namespace {

class GovernmentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        // 0 and 1 share ally class 2; 2 lists class 1 as an enemy; 3 attacks
        // all; 4 stands apart though listed as 0's ally; 5 is both ally and
        // enemy of 0.
        Govt(0, 1, {2}, {});
        Govt(1, 2, {}, {});
        Govt(2, 3, {}, {1});
        Govt(3, 4, {}, {}, kGovtFlagAttacksAll);
        Govt(4, 2, {}, {}, kGovtFlagNeutral);
        Govt(5, 5, {1}, {1});
    }
    void TearDown() override { DisposeArrays(); }

    static void Govt(int g, int16_t cls, std::initializer_list<int16_t> allies, std::initializer_list<int16_t> enemies,
                     uint16_t flags = 0)
    {
        Governments[g].classes[0] = cls;
        std::copy(allies.begin(), allies.end(), Governments[g].allyClasses);
        std::copy(enemies.begin(), enemies.end(), Governments[g].enemyClasses);
        Governments[g].flags = flags;
    }
};

TEST_F(GovernmentsTest, AlliesAndEnemiesInEitherOrder)
{
    struct Case {
        int16_t a, b;
        bool allied, enemies;
    };
    const Case cases[] = {
        {-1, -1, true, false},  // no government is allied with itself
        {-1, 3, false, true},   // one that attacks all is hostile to no government too
        {3, -1, false, true},    {-1, 1, false, false},
        {5, 5, true, false},     {0, 1, true, false},  // 1's class is in 0's ally list
        {1, 0, true, false},     {0, 2, false, true},  // 0's class is in 2's enemy list
        {2, 0, false, true},     {0, 3, false, true},
        {3, 1, false, true},     {0, 4, false, false},  // standing apart cancels the alliance
        {4, 3, false, false},                           // and even the attacks of a government that attacks all
        {0, 5, true, true},                             // listed both ways: hostile
        {0, 300, false, false},                         // outside the table
        {300, 300, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GovtsAllied(c.a, c.b), c.allied) << c.a << " " << c.b;
        EXPECT_EQ(GovtsEnemies(c.a, c.b), c.enemies) << c.a << " " << c.b;
    }
}

}  // namespace

// Classes match only at the same position of the two lists.
TEST_F(GovernmentsTest, SameClassComparesEqualPositions)
{
    Governments[6].classes[1] = 1;  // class 1, where government 0 holds it at position 0
    Governments[7].classes[0] = 1;
    const struct {
        int16_t a, b;
        bool same;
    } cases[] = {{0, 7, true}, {7, 0, true}, {0, 6, false}, {-1, -1, true}, {-1, 0, false}, {0, 256, false}};
    for (const auto& c : cases) EXPECT_EQ(GovtsSameClass(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(GovernmentsTest, RankPrivilegesReadInsideTheTablesOnly)
{
    Governments[2].rankPrivilege[1] = 1;
    EXPECT_TRUE(GetGovtClassFlag(2, 1));
    EXPECT_FALSE(GetGovtClassFlag(2, 0));
    EXPECT_FALSE(GetGovtClassFlag(2, 2));
    EXPECT_FALSE(GetGovtClassFlag(-1, 1));
    EXPECT_FALSE(GetGovtClassFlag(kGovernmentCount, 0));
}
