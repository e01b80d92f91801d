/*
 * Checks the conversion of seconds counted from 1970 into calendar fields, on both sides of zero,
 * and that a delay lasts at least the ticks asked for on a clock the test drives itself.
 */
#include "toolbox/EventServices.h"

#include <gtest/gtest.h>

#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "tests/support/TestClock.h"

namespace {

TEST(EventServices, SecondsBecomeTheLocalDate)
{
    struct Case {
        int64_t seconds;
        DateTimeRec date;
    };
    // The last field counts weekdays from 1 for Sunday: second 0 falls on a Thursday, 5, and
    // second -1 on the Wednesday before it, 4.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 5}},
        {Platform_DateToSeconds(2026, 12, 13, 23, 59, 58), {2026, 12, 13, 23, 59, 58, 1}},  // a Sunday
        {Platform_DateToSeconds(2024, 2, 29, 12, 30, 15), {2024, 2, 29, 12, 30, 15, 5}},
        {Platform_DateToSeconds(2000, 3, 1, 0, 0, 0), {2000, 3, 1, 0, 0, 0, 4}},
        {-1, {1969, 12, 31, 23, 59, 59, 4}},
    };
    for (const Case& c : cases) {
        DateTimeRec date{};
        SecondsToDate(c.seconds, &date);
        EXPECT_EQ(date.year, c.date.year) << c.seconds;
        EXPECT_EQ(date.month, c.date.month) << c.seconds;
        EXPECT_EQ(date.day, c.date.day) << c.seconds;
        EXPECT_EQ(date.hour, c.date.hour) << c.seconds;
        EXPECT_EQ(date.minute, c.date.minute) << c.seconds;
        EXPECT_EQ(date.second, c.date.second) << c.seconds;
        EXPECT_EQ(date.dayOfWeek, c.date.dayOfWeek) << c.seconds;
    }
}

TEST(EventServices, DelayLastsTheTicksItIsGiven)
{
    ManualClock manual;
    const uint32_t start = TickCount();
    ClockDriver driver;
    Delay(3, nullptr);
    // The unsigned subtraction gives the right distance even if the tick count wraps in between.
    EXPECT_GE(TickCount() - start, 3u);
    Delay(0, nullptr);
}

}  // namespace
