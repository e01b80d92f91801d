// The place pickers on the fixture's two chains: which stellars and systems
// each code may give, in what order the draws come, and the lines written
// when a code finds nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/missions/MissionPlaces.h"
#include "tests/missions/MissionEngineFixture.h"

#include "platform/Forbidden.h"

namespace {

class PlacesTest : public MissionEngineTest {
protected:
    void SetUp() override
    {
        MissionEngineTest::SetUp();
        // Stellars 1..4 lie in systems 2, 3, 4 and 6, of governments 1, 2, 3 and none; 3 is uninhabited.
        SystemAt(2).government = StellarAt(1).government = 1;
        SystemAt(3).government = StellarAt(2).government = 2;
        SystemAt(4).government = StellarAt(3).government = 3;
        StellarAt(3).flags = 0x21;
    }
    // Every stellar the code gives over many draws.
    static std::set<int16_t> Picks(int16_t code, int16_t reference)
    {
        std::set<int16_t> picks;
        for (int k = 0; k < 200; ++k) picks.insert(PickMissionStellar(code, reference, -1, 5));
        return picks;
    }
};

TEST_F(PlacesTest, StellarCodesGiveTheirStellars)
{
    struct Case {
        int16_t code;
        int16_t reference;
        std::set<int16_t> picks;
    };
    const Case cases[] = {
        {-1, 0, {0}},           {-4, 0, {0}},
        {128, 0, {0}},          {1000 + 128, 0, {1000}},  // a fixed ID needs no test
        {-2, 0, {1, 4}},  // not the player's system nor its neighbour 3; not uninhabited
        {-2, -1, {0, 1, 2, 4}}, {-3, -1, {3}},
        {10001, -1, {1}},       {10003, -1, {3}},  // government 3 lets its uninhabited stellars count
        {9999, -1, {0, 4}},     {15000, -1, {1}},  // allied with 0, not 0 itself
        {20001, -1, {0, 2, 4}}, {25000, -1, {2}},
        {30001, -1, {1}},       {31001, -1, {2}},
        {3000, 0, {0}},  // no code: the reference
    };
    for (const Case& c : cases) EXPECT_EQ(Picks(c.code, c.reference), c.picks) << c.code;
}

TEST_F(PlacesTest, TheExcludedStellarAndInactiveSystemsAreNeverPicked)
{
    std::set<int16_t> picks;
    for (int k = 0; k < 200; ++k) picks.insert(PickMissionStellar(-2, -1, 1, 5));
    EXPECT_EQ(picks, (std::set<int16_t>{0, 2, 4}));
    SystemAt(6).active = 0;
    SystemAt(5).active = 1;  // the chain's other variant is in play; stellar 4 is not in it
    EXPECT_EQ(Picks(-2, 0), (std::set<int16_t>{1}));
}

TEST_F(PlacesTest, ARandomPickScansThenDrawsUntilOneQualifies)
{
    RandomSeed = 99;
    int draws = 0;
    while (RandomInt(2048) != 2) ++draws;
    const int16_t next = RandomInt(1000);
    ASSERT_GT(draws, 0);

    RandomSeed = 99;
    EXPECT_EQ(PickMissionStellar(25000, -1, -1, 5), 2);
    EXPECT_EQ(RandomInt(1000), next);  // the draws stopped at the first that qualified
}

TEST_F(PlacesTest, CodesThatFindNothingSaySoAndGiveTheReference)
{
    struct Case {
        int16_t code;
        int16_t reference;
        const char* line;
    };
    const Case cases[] = {
        {-3, 0,
         "warning: mission 133 failed to find a valid nontransient random uninhabited stellar, using P0 instead\n"},
        {10002, 0,
         "warning: mission 133 failed to find a valid nontransient random stellar of govt 130, using P0 instead\n"},
        {30200, -1,
         "warning: mission 133 failed to find a valid nontransient random stellar of govt 328 or a govt of same "
         "class\n"},
        {15002, -1, "warning: mission 133 failed to find a valid nontransient random stellar allied with govt 130\n"},
        {25001, -1,
         "warning: mission 133 failed to find a valid nontransient random stellar that is enemy of govt 129\n"},
        {14000, -1, "warning: mission 133 failed to find a valid nontransient random stellar of govt 4128\n"},
        {77, 0, "warning: mission 133 failed to find stellar with ID of 77\n"},
    };
    StellarAt(3).flags = 0;
    StellarAt(3).active = 0;
    for (const Case& c : cases) {
        Warnings().clear();
        EXPECT_EQ(PickMissionStellar(c.code, c.reference, -1, 5), c.reference) << c.code;
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.line}) << c.code;
    }
}

TEST_F(PlacesTest, SystemCodes)
{
    SystemAt(0).links[1] = 1;  // a link into the chain reaches its variant in play
    struct Case {
        int16_t code;
        int16_t from;
        std::set<int16_t> picks;
    };
    const Case cases[] = {
        {-5, 0, {2, 3}},       {-5, 4, {-1}},   {50, 4, {4}},          {130, 0, {2}},
        {-2, 0, {2, 3, 4, 6}}, {10002, 0, {3}}, {9999, 0, {6}},        {15000, 0, {2}},
        {25000, 0, {3}},       {30003, 0, {4}}, {31003, 0, {2, 3, 6}}, {20000, 0, {2, 3, 4, 6}},
        {10000, 0, {-1}},  // only the player's own system
    };
    for (const Case& c : cases) {
        std::set<int16_t> picks;
        for (int k = 0; k < 200; ++k) picks.insert(PickMissionSystem(c.code, c.from));
        EXPECT_EQ(picks, c.picks) << c.code;
    }
}

}  // namespace
