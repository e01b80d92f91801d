// Tribute from dominated stellars and disasters starting and running down.
#include <gtest/gtest.h>

#include <climits>

#include "game/player/Disasters.h"
#include "game/player/StatusBar.h"
#include "game/player/Tribute.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

using DailyEventsTest = DailyWorldTest;

// The day count follows the paying stellar's own flags, also while the
// player has no navigation target (the days of a jump).
TEST_F(DailyEventsTest, TributeIsPaidAndCountedByThePayersOwnFlags)
{
    Ships[0].navTarget = -1;
    Ships[0].credits = 1000;
    const struct {
        uint8_t active, dominated;
        uint16_t flags2;
        int16_t tribute, days, daysAfter;
    } stellars[] = {
        {1, 1, 0x0000, 300, 4, 5},
        {1, 1, 0x0020, 200, 0, 0},  // dominated from the start: keeps no count
        {1, 0, 0x0000, 900, 0, 0},  // not dominated
        {0, 1, 0x0000, 900, 0, 0},  // not present now
        {1, 1, 0x0000, 10, INT16_MAX, INT16_MAX},
    };
    for (int i = 0; i < 5; ++i) {
        StellarAt(i).active = stellars[i].active;
        StellarAt(i).dominated = stellars[i].dominated;
        StellarAt(i).flags2 = stellars[i].flags2;
        StellarAt(i).tribute = stellars[i].tribute;
        StellarAt(i).dominatedDays = stellars[i].days;
    }
    CollectTribute();
    EXPECT_EQ(Ships[0].credits, 1510);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StellarAt(i).dominatedDays, stellars[i].daysAfter) << i;
    EXPECT_TRUE(CargoPanelDirty);

    Ships[0].credits = INT32_MAX - 100;
    CollectTribute();
    EXPECT_EQ(Ships[0].credits, INT32_MAX);
}

TEST_F(DailyEventsTest, DisastersStartAtTheirStellarOrNone)
{
    StellarAt(40).active = 1;
    struct Case {
        int16_t configured, chance, roll;
        int16_t stellarAfter, remainingAfter;
    };
    const Case cases[] = {
        {130, 100, 99, 2, 6},                                        // the configured stellar
        {130, 50, 50, -7, 0},                                        // the roll (1..100) above the chance
        {130, 50, 49, 2, 6},  {128 + kStellarCount, 100, 0, -7, 0},  // beyond the table: nothing starts
        {5, 100, 0, -7, 0},                                          // not a stellar ID
    };
    for (const Case& c : cases) {
        Disaster& d = Disasters[0];
        d = Disaster{};
        d.active = 1;
        d.configuredStellar = c.configured;
        d.chance = c.chance;
        d.duration = 6;
        d.stellar = -7;
        RandomSeed = SeedGiving(100, c.roll);
        DailyDisasterPass();
        EXPECT_EQ(d.stellar, c.stellarAfter) << c.configured << " " << c.chance;
        EXPECT_EQ(d.remaining, c.remainingAfter) << c.configured << " " << c.chance;
    }
    // A running disaster counts down without a draw.
    Disasters[0].remaining = 2;
    const uint32_t seed = RandomSeed;
    DailyDisasterPass();
    EXPECT_EQ(Disasters[0].remaining, 1);
    EXPECT_EQ(RandomSeed, seed);
}

TEST_F(DailyEventsTest, RandomDisasterDrawsOnlyWhenAStellarCanTakeIt)
{
    Disaster& d = Disasters[3];
    d.active = 1;
    d.configuredStellar = -1;
    d.chance = 100;
    d.duration = 4;
    d.remaining = 0;
    // Nothing present, or only stellars that never host one: one roll for
    // the chance, no search, no start.
    StellarAt(9).active = 1;
    StellarAt(9).flags = 0x20;
    StellarAt(10).flags = 0;  // not present
    RandomSeed = 99;
    RandomInt(100);
    const uint32_t afterChance = RandomSeed;
    RandomSeed = 99;
    DailyDisasterPass();
    EXPECT_EQ(RandomSeed, afterChance);
    EXPECT_EQ(d.remaining, 0);

    // With one host the search ends there.
    StellarAt(10).active = 1;
    DailyDisasterPass();
    EXPECT_EQ(d.stellar, 10);
    EXPECT_EQ(d.remaining, 4);
}

}  // namespace
