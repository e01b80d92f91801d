// Crons starting, holding off, running and ending; their date windows; the
// iterative expressions; the contribute and require bits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/player/Crons.h"
#include "tests/player/DailyWorldFixture.h"

#include "platform/Forbidden.h"

namespace {

// Drives cron records through their life and reads the outcome from two places: the fields of the
// shared Crons table and the debug log. Define resets a table entry, then a test either calls
// DailyCronPass once per simulated day or calls ActivateCron and EndCron directly to skip the
// scheduling. The log grows throughout a test, so expected counts are running totals. Rolls and
// date windows depend on the globals RandomSeed and CurrentGameDate, which must be set before the
// call under test.
class CronTest : public DailyWorldTest {
protected:
    // The whole record is cleared first, so active, countdown and daysLeft from an earlier case
    // cannot carry over. The result refers to the table entry itself, which lets a test watch the
    // fields change after each pass.
    static Cron& Define(int i, int16_t chance, int16_t duration, int16_t pre = 0, int16_t post = 0)
    {
        Cron& c = Crons[i];
        c = Cron{};
        c.defined = 1;
        c.chance = chance;
        c.duration = duration;
        c.preHoldoff = pre;
        c.postHoldoff = post;
        // These two expressions are quoted in the log lines the tests search for, so they must
        // stay in step with kStartLine and kEndLine.
        std::strcpy(c.onStart, "b1");
        std::strcpy(c.onEnd, "!b1");
        return c;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Table index 0 is logged as cron 128, so these lines match only a cron defined at index 0.
const char kStartLine[] = "evaluating ncb set string 'b1' (activating cron 128)\n";
const char kEndLine[] = "evaluating ncb set string '!b1' (terminating cron 128)\n";

// Holdoffs 3 and 4 around a duration of 2: started on day 0, activated on
// day 3, ended on day 5, inactive again on day 9, each expression once.
TEST_F(CronTest, HoldoffsFrameTheRunningDays)
{
    Cron& c = Define(0, 100, 2, 3, 4);
    struct Day {
        bool active;
        int16_t countdown, daysLeft;
        int starts, ends;
    };
    // A cron counts as active from the first day of its holdoff, before its start expression has
    // run. One countdown serves both holdoffs: 3 to 0 before the run, then 4 to 0 after it. The
    // day of activation leaves daysLeft at 2; it reads 1 the next day, and -1 once the end
    // expression has run.
    const Day days[] = {
        {true, 3, 2, 0, 0},  {true, 2, 2, 0, 0},  {true, 1, 2, 0, 0},  {true, 0, 2, 1, 0},  {true, 0, 1, 1, 0},
        {true, 4, -1, 1, 1}, {true, 3, -1, 1, 1}, {true, 2, -1, 1, 1}, {true, 1, -1, 1, 1}, {false, 0, -1, 1, 1},
    };
    for (int d = 0; d < 10; ++d) {
        DailyCronPass();
        const std::string log = Log();
        EXPECT_EQ(c.active != 0, days[d].active) << "day " << d;
        EXPECT_EQ(c.countdown, days[d].countdown) << "day " << d;
        EXPECT_EQ(c.daysLeft, days[d].daysLeft) << "day " << d;
        EXPECT_EQ(Count(log, kStartLine), days[d].starts) << "day " << d;
        EXPECT_EQ(Count(log, kEndLine), days[d].ends) << "day " << d;
    }
    // Searching backwards from position 0 can match only at the very start, so this requires the
    // holdoff notice to be the first thing logged.
    EXPECT_EQ(Log().rfind("preparing to activate cron 128 in 3 days\n", 0), 0u) << Log();
}

TEST_F(CronTest, ZeroDurationStartsAndEndsTheSameDayAndAgainTheNext)
{
    // With no holdoffs either, a single pass goes through both expressions and leaves the cron
    // inactive, which is why the next pass can start it again.
    Cron& c = Define(0, 100, 0);
    DailyCronPass();
    EXPECT_EQ(Log(), std::string(kStartLine) + kEndLine);
    EXPECT_EQ(c.active, 0);
    DailyCronPass();
    EXPECT_EQ(Log(), std::string(kStartLine) + kEndLine + kStartLine + kEndLine);
}

TEST_F(CronTest, ChanceComparesARollOfZeroToHundred)
{
    struct Case {
        int16_t chance, roll;
        bool starts;
    };
    // A cron starts when the roll is at or below its chance: 50 starts on 50 but not on 51. Chance
    // 0 therefore still starts on a roll of 0, and only a negative chance rules out every roll.
    const Case cases[] = {
        {0, 0, true}, {0, 1, false}, {100, 100, true}, {50, 50, true}, {50, 51, false}, {-1, 0, false},
    };
    for (const Case& k : cases) {
        Cron& c = Define(0, k.chance, 3);
        // SeedGiving leaves RandomSeed advanced by its own search, so the assignment is needed to
        // put the found seed back. The chance roll has to be the first draw of the pass for this
        // to work.
        RandomSeed = SeedGiving(101, k.roll);
        DailyCronPass();
        EXPECT_EQ(c.active != 0, k.starts) << k.chance << " " << k.roll;
    }
    // A negative duration never starts and draws nothing.
    Define(0, 100, -1);
    const uint32_t seed = RandomSeed;
    DailyCronPass();
    EXPECT_EQ(Crons[0].active, 0);
    EXPECT_EQ(RandomSeed, seed);
}

TEST_F(CronTest, DateWindowComparesEachFieldOnItsOwn)
{
    struct Case {
        int16_t firstYear, firstMonth, firstDay, lastYear, lastMonth, lastDay;
        GameDate date;
        bool inside;
    };
    // A zero field sets no bound. Month and day are compared as a pair when both are given, so
    // April 1 falls outside March 15 to 20 because of its month, while a month bound without a day
    // takes in the whole month, as August 31 shows.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, {2300, 7, 7}, true},
        // May to August of every year from 2301 on.
        {2301, 5, 0, 0, 8, 0, {2301, 4, 30}, false},
        {2301, 5, 0, 0, 8, 0, {2301, 5, 1}, true},
        {2301, 5, 0, 0, 8, 0, {2305, 8, 31}, true},
        {2301, 5, 0, 0, 8, 0, {2305, 9, 1}, false},
        {2301, 5, 0, 0, 8, 0, {2300, 6, 1}, false},
        // A day alone bounds the day of any month.
        {0, 0, 10, 0, 0, 20, {2300, 3, 9}, false},
        {0, 0, 10, 0, 0, 20, {2300, 11, 10}, true},
        {0, 0, 10, 0, 0, 20, {2300, 11, 21}, false},
        // Month and day together.
        {0, 3, 15, 0, 3, 20, {2300, 3, 14}, false},
        {0, 3, 15, 0, 3, 20, {2300, 3, 15}, true},
        {0, 3, 15, 0, 3, 20, {2300, 3, 20}, true},
        {0, 3, 15, 0, 3, 20, {2300, 4, 1}, false},
        // The year is not combined: a later year still tests the month.
        {2300, 6, 0, 0, 0, 0, {2301, 1, 1}, false},
        {0, 0, 0, 2300, 0, 0, {2301, 1, 1}, false},
        {0, 0, 0, 2300, 0, 0, {2300, 12, 31}, true},
    };
    for (const Case& k : cases) {
        Cron c{};
        c.firstYear = k.firstYear;
        c.firstMonth = k.firstMonth;
        c.firstDay = k.firstDay;
        c.lastYear = k.lastYear;
        c.lastMonth = k.lastMonth;
        c.lastDay = k.lastDay;
        CurrentGameDate = k.date;
        EXPECT_EQ(CronInDateWindow(c), k.inside) << k.date.year << "-" << k.date.month << "-" << k.date.day;
    }
}

TEST_F(CronTest, IterativeExpressionsStopAtTheirLimit)
{
    Cron& c = Define(0, 100, 5);
    // Bit 0x0001 repeats the start expression and 0x0002 the end expression. With no require bits
    // set nothing else stops the repetition, so the built-in limit has to.
    c.flags = 0x0001;
    ActivateCron(0);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "evaluating ncb set string 'b1' (iteratively activating cron 128)\n"), 10001u);
    const std::string tail =
        "warning: iterative cron activation is stuck in a loop, bailing out\ncron 128 iterated 10001 times on "
        "activation\n";
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);

    // Requirements no one contributes end it before the first run; the end
    // expression repeats only with its own flag.
    const size_t before = Log().size();
    c.requireBits[1] = 0x4;
    ActivateCron(0);
    c.flags = 0x0002;
    EndCron(0);
    // Without 0x0002 the end expression runs once, unmet requirements or not, and no iteration
    // count is logged.
    c.flags = 0x0001;
    EndCron(0);
    EXPECT_EQ(Log().substr(before), std::string("cron 128 iterated 0 times on activation\n") +
                                        "cron 128 iterated 0 times on termination\n" + kEndLine);
}

TEST_F(CronTest, ContributeBitsGatherWhatThePlayerHolds)
{
    // Each source gets a bit of its own: class 0x1 and running cron 0x4 make 0x5 in the first
    // word, rank 0x2 and outfit 0x8 make 0xA in the second. The sources that must not count use
    // 0x100, 0x200 and 0x400, so a wrong total shows which one leaked in.
    Ships[0].shipClass = 3;
    ShipClasses[3].contributeBits[0] = 0x1;
    Ranks[5].defined = Ranks[5].active = 1;
    Ranks[5].contributeBits[1] = 0x2;
    Ranks[6].defined = 1;  // not held
    Ranks[6].contributeBits[0] = 0x100;
    Crons[7].defined = Crons[7].active = 1;  // running
    Crons[7].contributeBits[0] = 0x4;
    Crons[8].defined = Crons[8].active = 1;  // holding off
    Crons[8].countdown = 2;
    Crons[8].contributeBits[0] = 0x200;
    Outfits[9].contributeBits[1] = 0x8;
    PlayerOutfitCounts[9] = 1;
    Outfits[10].contributeBits[1] = 0x400;  // not owned

    uint32_t c0 = 0;
    uint32_t c1 = 0;
    GetContributeBits(&c0, &c1);
    EXPECT_EQ(c0, 0x5u);
    EXPECT_EQ(c1, 0xAu);

    struct Case {
        uint32_t r0, r1;
        bool met;
    };
    // Every required bit must be present in its own word; the last row meets the first word and
    // still fails on the second.
    const Case cases[] = {{0, 0, true}, {0x5, 0x8, true}, {0x1, 0xA, true}, {0x100, 0, false}, {0x5, 0x400, false}};
    for (const Case& k : cases) EXPECT_EQ(RequirementsMet(k.r0, k.r1), k.met) << k.r0 << " " << k.r1;

    // A class index outside the table contributes nothing.
    Ships[0].shipClass = -1;
    // c0 still holds 0x5 from the earlier call, so getting 0x4 also shows that the outputs are set
    // afresh and not added to.
    GetContributeBits(&c0, &c1);
    EXPECT_EQ(c0, 0x4u);
}

}  // namespace
