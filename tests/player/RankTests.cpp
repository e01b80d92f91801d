// Gaining and losing ranks: which other ranks of the government go with them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player/Ranks.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

class RankTest : public DailyWorldTest {
protected:
    // Ranks 0-2 of government 1 (weights 5, 20 and a kept one of 1), rank 3
    // of government 2, all held; rank 4 of government 1, weight 10.
    void SetUp() override
    {
        DailyWorldTest::SetUp();
        SetRanks();
    }
    static void SetRanks()
    {
        const struct {
            int16_t government, weight;
            uint16_t flags;
        } ranks[] = {{1, 5, 0}, {1, 20, 0}, {1, 1, 0x0008}, {2, 1, 0}, {1, 10, 0}};
        for (int16_t i = 0; i < 5; ++i) {
            Rank& r = Ranks[i];
            r = Rank{};
            r.defined = 1;
            r.active = i < 4 ? 1 : 0;
            r.index = i;
            r.government = ranks[i].government;
            r.weight = ranks[i].weight;
            r.flags = ranks[i].flags;
            std::strcpy(r.name, ("Rank " + std::to_string(i)).c_str());
        }
    }
    static std::string Held()
    {
        std::string held;
        for (int i = 0; i < 5; ++i) held += Ranks[i].active ? '1' : '0';
        return held;
    }
};

TEST_F(RankTest, GainingDropsTheGovernmentsOtherRanksByItsFlags)
{
    struct Case {
        uint16_t flags;
        int16_t current;
        const char* held;
        int16_t currentAfter;
    };
    const Case cases[] = {
        {0x0000, 1, "11111", 4},
        {0x0001, 1, "00111", 4},  // all of government 1 but the kept one
        {0x0010, 0, "01111", 4},  // only those of lower weight
    };
    for (const Case& c : cases) {
        SetRanks();
        Ranks[4].flags = c.flags;
        CurrentRank = c.current;
        const size_t before = Log().size();
        ActivateRank(4);
        EXPECT_EQ(Held(), c.held) << c.flags;
        EXPECT_EQ(CurrentRank, c.currentAfter);
        EXPECT_EQ(Log().substr(before), "activating rank Rank 4\n");
    }
}

TEST_F(RankTest, GainingAHeldRankOnlyMakesItCurrent)
{
    Ranks[4].active = 1;
    Ranks[4].flags = 0x0001;
    ActivateRank(4);
    EXPECT_EQ(Held(), "11111");
    EXPECT_EQ(CurrentRank, 4);
    EXPECT_EQ(Log(), "");
}

TEST_F(RankTest, LosingDropsByItsOwnFlags)
{
    struct Case {
        uint16_t flags;
        int16_t current;
        const char* held;
        int16_t currentAfter;
    };
    const Case cases[] = {
        {0x0000, 0, "11110", 0},
        {0x0002, 3, "00110", 3},   // government 2's rank stays current
        {0x0020, 0, "01110", -1},  // the current rank went with it
        {0x0000, 4, "11110", -1},  // the lost rank was the current one
    };
    for (const Case& c : cases) {
        SetRanks();
        Ranks[4].active = 1;
        Ranks[4].flags = c.flags;
        CurrentRank = c.current;
        const size_t before = Log().size();
        DeactivateRank(4);
        EXPECT_EQ(Held(), c.held) << c.flags;
        EXPECT_EQ(CurrentRank, c.currentAfter) << c.flags;
        EXPECT_EQ(Log().substr(before), "deactivating rank Rank 4\n");
    }
    // A rank not held is not lost again; outside the table nothing happens.
    SetRanks();
    CurrentRank = 4;
    const size_t before = Log().size();
    DeactivateRank(4);
    DeactivateRank(-1);
    DeactivateRank(kRankCount);
    ActivateRank(kRankCount);
    EXPECT_EQ(Log().substr(before), "");
    EXPECT_EQ(CurrentRank, -1);
}

}  // namespace
