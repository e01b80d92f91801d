// The date step and the daily passes of NewDay: their order of draws, the
// stellars' regrowth and regeneration, systems and salaries.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "game/player/Calendar.h"
#include "game/player/Ranks.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

using CalendarTest = DailyWorldTest;

TEST_F(CalendarTest, AdvanceDateKeepsLeapYearsWithoutTheCenturyRule)
{
    struct Case {
        GameDate from, to;
        int16_t length;
    };
    const Case cases[] = {
        {{4, 2, 28}, {4, 2, 29}, 29},         {{4, 2, 29}, {4, 3, 1}, 29},        {{5, 2, 28}, {5, 3, 1}, 28},
        {{100, 2, 28}, {100, 2, 29}, 29},     {{2300, 12, 31}, {2301, 1, 1}, 31}, {{2300, 4, 30}, {2300, 5, 1}, 30},
        {{2300, 11, 29}, {2300, 11, 30}, 30}, {{2300, 1, 31}, {2300, 2, 1}, 31},
    };
    for (const Case& c : cases) {
        GameDate d = c.from;
        EXPECT_EQ(AdvanceDate(&d), c.length) << c.from.year << "-" << c.from.month << "-" << c.from.day;
        EXPECT_EQ(d.year, c.to.year);
        EXPECT_EQ(d.month, c.to.month);
        EXPECT_EQ(d.day, c.to.day);
    }
}

// The day draws, in this order: a roll per inactive cron that may start, a
// roll per idle disaster, a regrowth roll per dominated stellar below its
// limit, two rolls per class, one per outfit. Records that cannot draw
// (undefined, a negative duration, unloaded, at the limit) draw nothing.
TEST_F(CalendarTest, NewDayDrawsInItsFixedOrder)
{
    Crons[3].defined = 1;
    Crons[3].duration = 5;
    Crons[3].chance = -1;  // rolls, never starts
    Crons[4].defined = 1;
    Crons[4].duration = -1;
    Disasters[7].active = 1;
    Disasters[7].chance = 0;
    Disasters[8].active = 0;
    for (int i : {10, 11}) {
        StellarAt(i).active = 1;
        StellarAt(i).dominated = 1;
        StellarAt(i).defenceSetting = 1003;  // taken modulo 1000: a limit of 3
    }
    StellarAt(10).defenceCount = 2;
    StellarAt(11).defenceCount = 3;

    RandomSeed = 777;
    std::vector<int16_t> expected;
    expected.push_back(RandomInt(101));
    expected.push_back(RandomInt(100));
    const int16_t regrowth = RandomInt(450);
    for (int i = 0; i < 2 * kShipClassCount + kOutfitCount; ++i) expected.push_back(RandomInt(100) + 1);
    const uint32_t seedAfter = RandomSeed;

    RandomSeed = 777;
    NewDay();
    EXPECT_EQ(RandomSeed, seedAfter);
    EXPECT_EQ(StellarAt(10).defenceCount, regrowth == 0 ? 3 : 2);
    EXPECT_EQ(StellarAt(11).defenceCount, 3);
    EXPECT_EQ(ShipClasses[0].hireRoll, expected[2]);
    EXPECT_EQ(ShipClasses[0].shipyardRoll, expected[3]);
    EXPECT_EQ(ShipClasses[kShipClassCount - 1].shipyardRoll, expected[2 + 2 * kShipClassCount - 1]);
    EXPECT_EQ(Outfits[0].dailyRoll, expected[2 + 2 * kShipClassCount]);
    EXPECT_EQ(Outfits[kOutfitCount - 1].dailyRoll, expected.back());
    EXPECT_EQ(Crons[3].active, 0);
    EXPECT_EQ(Disasters[8].remaining, -1);
    EXPECT_EQ(Disasters[8].stellar, -1);
}

TEST_F(CalendarTest, StellarsRegenerateOrStayDestroyed)
{
    struct Case {
        int16_t regenDays, regenCountdown;
        int32_t strength;
        int16_t countdownAfter;
        int32_t strengthAfter;
        bool logged;
    };
    const Case cases[] = {
        {5, 1, -1, -1, 800, true},     // the last day: back at full strength
        {5, 3, -1, 2, -1, false},      // a day nearer
        {-1, 7, -1, 1, -1, false},     // never regenerates
        {5, -1, 300, -1, 800, false},  // not destroyed: repaired
    };
    for (const Case& c : cases) {
        Stellar& s = StellarAt(4);
        s.active = 1;
        s.maxStrength = 800;
        s.strength = c.strength;
        s.regenDays = c.regenDays;
        s.regenCountdown = c.regenCountdown;
        s.dailyCount = 9;
        s.dailyTotal = 90;
        s.name[0] = 5;
        std::memcpy(s.name + 1, "Vesta", 5);
        std::strcpy(s.onRegenerate, "b12");
        const size_t before = Log().size();
        NewDay();
        EXPECT_EQ(s.regenCountdown, c.countdownAfter) << c.regenCountdown;
        EXPECT_EQ(s.strength, c.strengthAfter) << c.regenCountdown;
        EXPECT_EQ(s.dailyCount, 0);
        EXPECT_EQ(s.dailyTotal, 0);
        const std::string line = "evaluating ncb set string 'b12' (regenerating stellar Vesta (132))\n";
        EXPECT_EQ(Log().substr(before), c.logged ? line : "") << c.regenCountdown;
    }
    // A stellar not present now is left as it is.
    StellarAt(5).maxStrength = 800;
    StellarAt(5).strength = 10;
    StellarAt(5).dailyCount = 4;
    NewDay();
    EXPECT_EQ(StellarAt(5).strength, 10);
    EXPECT_EQ(StellarAt(5).dailyCount, 4);
}

TEST_F(CalendarTest, SystemCountersRunDownToZero)
{
    const int16_t counters[] = {3, 1, 0, -4};
    for (int i = 0; i < 4; ++i) {
        SystemAt(i).active = 1;
        SystemAt(i).dailyCounter = counters[i];
    }
    SystemAt(4).dailyCounter = 3;  // not active
    NewDay();
    EXPECT_EQ(SystemAt(0).dailyCounter, 2);
    EXPECT_EQ(SystemAt(1).dailyCounter, 0);
    EXPECT_EQ(SystemAt(2).dailyCounter, 0);
    EXPECT_EQ(SystemAt(3).dailyCounter, -4);
    EXPECT_EQ(SystemAt(4).dailyCounter, 3);
}

TEST_F(CalendarTest, SalariesRespectTheCapAndNeverLeaveTheCashNegative)
{
    struct Case {
        int32_t cash, salary, cap, after;
    };
    const Case cases[] = {
        {100, 50, 0, 150},                                         // a cap of 0 pays every day
        {100, 50, -5, 150},                                        // so does a negative one
        {99, 50, 100, 149},                                        // below the cap
        {100, 50, 100, 100},                                       // at the cap: no pay
        {30, -50, 0, 0},                                           // a negative salary stops at 0
        {80, -50, 0, 30},    {INT32_MAX - 10, 100, 0, INT32_MAX},  // held at the largest cash
    };
    for (const Case& c : cases) {
        Ranks[2] = Rank{};
        Ranks[2].defined = Ranks[2].active = 1;
        Ranks[2].salary = c.salary;
        Ranks[2].salaryCap = c.cap;
        Ranks[3] = Ranks[2];
        Ranks[3].active = 0;  // not held: pays nothing
        Ships[0].credits = c.cash;
        PayRankSalaries();
        EXPECT_EQ(Ships[0].credits, c.after) << c.cash << " " << c.salary << " " << c.cap;
    }
}

}  // namespace
