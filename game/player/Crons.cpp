// A cron's life: inactive, pre-holdoff countdown, running (contributing its
// bits), post-holdoff countdown, inactive again.
#include "game/player/Crons.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/Parser.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kCronStartRepeats = 0x0001;
constexpr uint16_t kCronEndRepeats = 0x0002;
// Beyond this an expression that keeps its own test true is taken as a loop.
constexpr int32_t kIterationLimit = 10000;

// What differs between running a start and an end expression: the flag that asks for repetition
// and the log texts.
struct CronStep {
    uint16_t repeatFlag;
    const char* once;
    const char* repeated;
    const char* stuck;
    const char* tally;
};
constexpr CronStep kActivation = {kCronStartRepeats, "activating cron", "iteratively activating cron",
                                  "warning: iterative cron activation is stuck in a loop, bailing out",
                                  " on activation\n"};
constexpr CronStep kTermination = {kCronEndRepeats, "terminating cron", "iteratively terminating cron",
                                   "warning: iterative cron termination is stuck in a loop, bailing out",
                                   " on termination\n"};

// Tested before a cron starts and again before each repeated run of its expressions.
bool CronEnabled(const Cron& c)
{
    return RequirementsMet(c.requireBits[0], c.requireBits[1]) && TestControlBits(c.enableOn);
}

void RunCronStep(int16_t i, const char* expression, const CronStep& step)
{
    const Cron& c = Crons[i];
    const int32_t id = i + kFirstRecordID;
    // Without the repeat flag the expression runs exactly once, with no further look at the enable
    // test.
    if ((c.flags & step.repeatFlag) == 0) {
        DebugLogControlBitTest(step.once, nullptr, id, 0, expression);
        SetControlBits(expression);
        return;
    }
    int32_t count = 0;
    // The expression is expected to change the control bits its own test reads, which is what ends
    // the loop. The test comes first, so a repeating step may run zero times.
    while (CronEnabled(c)) {
        DebugLogControlBitTest(step.repeated, nullptr, id, 0, expression);
        SetControlBits(expression);
        if (++count > kIterationLimit) {
            DebugLogLine(step.stuck);
            break;
        }
    }
    DebugLogString("cron ");
    DebugLogNumber(id);
    DebugLogString(" iterated ");
    DebugLogNumber(count);
    DebugLogString(count == 1 ? " time" : " times");
    DebugLogString(step.tally);
}

void FinishCron(int16_t i)
{
    // The end expression runs while the cron is still active with no countdown, so its own
    // contributed bits still count in the requirement test.
    EndCron(i);
    Cron& c = Crons[i];
    // A negative daysLeft marks the holdoff after the run; DailyCronPass reads it to tell the two
    // countdowns apart.
    c.daysLeft = -1;
    if (c.postHoldoff > 0) {
        c.countdown = c.postHoldoff;
    } else {
        c.active = 0;
    }
}

void RunCron(int16_t i)
{
    ActivateCron(i);
    // A duration of 0 starts and ends within the same pass, though a post-holdoff may still
    // follow.
    if (Crons[i].duration == 0) FinishCron(i);
}

void StartCron(int16_t i)
{
    Cron& c = Crons[i];
    c.active = 1;
    // Set before any holdoff, so daysLeft is 0 or more while the cron waits to run. With
    // pre-holdoff 2, duration 3 and post-holdoff 1, a cron picked on day 0 runs its start on day
    // 2, its end on day 5, and goes inactive on day 6.
    c.daysLeft = c.duration;
    if (c.preHoldoff > 0) {
        c.countdown = c.preHoldoff;
        DebugLogString("preparing to activate cron ");
        DebugLogNumber(i + kFirstRecordID);
        DebugLogString(" in ");
        DebugLogNumber(c.preHoldoff);
        DebugLogString(" days\n");
        return;
    }
    // Must be cleared before the run: GetContributeBits skips a cron whose countdown is above 0,
    // and the start expression's requirements may depend on this cron's own bits.
    c.countdown = 0;
    RunCron(i);
}

// One of the two bounds of a window within the year: after is +1 for the
// first day (the date may not lie before it), -1 for the last.
bool WithinBound(int16_t month, int16_t day, int16_t boundMonth, int16_t boundDay, int after)
{
    // With neither month nor day set both values stay 0, and the bound holds for any date.
    int32_t have = 0;
    int32_t bound = 0;
    if (boundMonth == 0 && boundDay > 0) {
        have = day;
        bound = boundDay;
    } else if (boundMonth > 0 && boundDay == 0) {
        have = month;
        bound = boundMonth;
    } else if (boundMonth > 0 && boundDay > 0) {
        // A factor of 32 exceeds any day number, so the month always decides first: March 5
        // becomes 101 and February 28 becomes 92. As a first bound February 28 admits March 5 (9
        // >= 0); as a last bound it does not (-9).
        have = month * 32 + day;
        bound = boundMonth * 32 + boundDay;
    }
    return (have - bound) * after >= 0;
}

void AddBits(const uint32_t* bits, uint32_t* c0, uint32_t* c1)
{
    *c0 |= bits[0];
    *c1 |= bits[1];
}

}  // namespace

void DailyCronPass()
{
    for (int16_t i = 0; i < kCronCount; ++i) {
        Cron& c = Crons[i];
        if (!c.defined || c.duration < 0) continue;
        if (!c.active) {
            // Drawn before the other tests, so each idle cron uses up one random number a day even
            // outside its window. A chance of 50 passes on the rolls 0 to 50.
            const int16_t roll = RandomInt(101);
            if (roll <= c.chance && CronInDateWindow(c) && CronEnabled(c)) StartCron(i);
        } else if (c.countdown > 0) {
            if (--c.countdown > 0) continue;
            // The countdown just reached 0. Negative daysLeft means it was the holdoff after the
            // run, so the cron is done; otherwise its run begins now.
            if (c.daysLeft < 0) {
                c.active = 0;
            } else {
                RunCron(i);
            }
        } else if (--c.daysLeft <= 0) {
            FinishCron(i);
        }
    }
}

void ActivateCron(int16_t cron)
{
    if (cron < 0 || cron >= kCronCount) return;
    RunCronStep(cron, Crons[cron].onStart, kActivation);
}

void EndCron(int16_t cron)
{
    if (cron < 0 || cron >= kCronCount) return;
    RunCronStep(cron, Crons[cron].onEnd, kTermination);
}

bool CronInDateWindow(const Cron& c)
{
    const GameDate& d = CurrentGameDate;
    if (c.firstYear > 0 && d.year < c.firstYear) return false;
    if (!WithinBound(d.month, d.day, c.firstMonth, c.firstDay, 1)) return false;
    if (c.lastYear > 0 && d.year > c.lastYear) return false;
    return WithinBound(d.month, d.day, c.lastMonth, c.lastDay, -1);
}

void GetContributeBits(uint32_t* bits0, uint32_t* bits1)
{
    uint32_t c0 = 0;
    uint32_t c1 = 0;
    const int16_t playerClass = Ships[0].shipClass;
    if (playerClass >= 0 && playerClass < kShipClassCount) AddBits(ShipClasses[playerClass].contributeBits, &c0, &c1);
    for (int i = 0; i < kRankCount; ++i) {
        const Rank& r = Ranks[i];
        if (r.defined && r.active) AddBits(r.contributeBits, &c0, &c1);
    }
    for (int i = 0; i < kCronCount; ++i) {
        const Cron& c = Crons[i];
        // An active cron in either holdoff has a countdown above 0 and contributes nothing.
        if (c.defined && c.active && c.countdown <= 0) AddBits(c.contributeBits, &c0, &c1);
    }
    for (int i = 0; i < kOutfitCount; ++i) {
        if (PlayerOutfitCounts[i] > 0) AddBits(Outfits[i].contributeBits, &c0, &c1);
    }
    *bits0 = c0;
    *bits1 = c1;
}

bool RequirementsMet(uint32_t require0, uint32_t require1)
{
    // Nothing required is met whatever is contributed: no need to gather it.
    if (require0 == 0 && require1 == 0) return true;
    uint32_t c0 = 0;
    uint32_t c1 = 0;
    GetContributeBits(&c0, &c1);
    // Extra contributed bits do no harm; a single missing one fails the test. Requiring 5 is met
    // by 7 but not by 4.
    return (require0 & c0) == require0 && (require1 & c1) == require1;
}
