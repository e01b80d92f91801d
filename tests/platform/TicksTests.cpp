#include "platform/Ticks.h"

#include "platform/Events.h"
#include "tests/platform/SdlTestWindow.h"
#include "tests/support/TestClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(TickClock, CountsWholeTicksOf4266Units)
{
    struct Case {
        uint32_t startMs;
        uint32_t laterMs;
        uint32_t ticks;
    };
    const Case cases[] = {
        {1000, 1016, 0},              // 4,096 units: not yet a tick
        {1000, 1017, 1},              // 4,352 units
        {1000, 2000, 60},             // 256,000 units
        {0, 60000, 3600},             // a minute: 60.009 ticks a second, rounded down
        {0x00FFFFFA, 0x01000006, 0},  // milliseconds x 256 wraps past 2^32 here
        {0x00FFFFFA, 0x0100000B, 1},
        {0xFFFFFFF0, 0x00000010, 1},  // the millisecond count itself wraps
    };
    for (const Case& c : cases) {
        TickClock clock;
        StartTickClock(clock, c.startMs);
        EXPECT_EQ(AdvanceTickClock(clock, c.laterMs), c.ticks) << c.startMs << " -> " << c.laterMs;
        EXPECT_EQ(clock.ticks, c.ticks);
    }
}

TEST(TickClock, LateReadsCatchUpExactly)
{
    // A thread that wakes late must count the same ticks as one that never slept late.
    TickClock steady;
    TickClock late;
    StartTickClock(steady, 5);
    StartTickClock(late, 5);
    for (uint32_t ms = 6; ms <= 10005; ++ms) AdvanceTickClock(steady, ms);
    AdvanceTickClock(late, 3000);
    AdvanceTickClock(late, 10005);
    EXPECT_EQ(steady.ticks, 600u);
    EXPECT_EQ(late.ticks, steady.ticks);
    EXPECT_EQ(late.base, steady.base);
}

// The tick count once the tick thread has counted n ticks from `from`.
uint32_t WaitForTicks(uint32_t from, uint32_t n)
{
    WaitUntil([&] { return TickCount() - from >= n; });
    return TickCount();
}

TEST(TickThread, AdvancesNearSixtyPerSecond)
{
    ManualClock manual;
    const uint32_t first = TickCount();
    manual.Advance(17);
    const uint32_t start = WaitForTicks(first, 1);
    ASSERT_NE(start, first) << "the tick thread does not run";
    manual.Advance(500);
    const uint32_t end = WaitForTicks(start, 30);
    // The counter follows the clock, so only a wrong rate is far off.
    const double rate = (end - start) / 0.5;
    EXPECT_GT(rate, 40.0);
    EXPECT_LT(rate, 80.0);
}

TEST(WaitFrameTicks, LateFramesAreNotMadeUp)
{
    ManualClock manual;
    WaitFrameTicks(0);  // sets the wait base
    const uint32_t base = TickCount();
    manual.Advance(84);  // 5 ticks
    const uint32_t late = WaitForTicks(base, 5);
    WaitFrameTicks(2);  // 5 ticks after the previous return: one pump, no sleep
    EXPECT_LE(TickCount() - late, 1u);
    const uint32_t start = TickCount();
    ClockDriver driver;
    WaitFrameTicks(2);
    EXPECT_GE(TickCount() - start, 2u);
}

// The tick thread wakes the wait only while the window has the focus; without
// it the wait must still end.
TEST(WaitFrameTicks, EndsWhileTheWindowIsInTheBackground)
{
    OpenTestWindow();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    PumpMessages();
    ASSERT_FALSE(HostWindow_HasFocus());
    ASSERT_FALSE(AppActive);
    ManualClock manual;
    WaitFrameTicks(0);
    const uint32_t start = TickCount();
    ClockDriver driver;
    WaitFrameTicks(3);
    EXPECT_GE(TickCount() - start, 3u);
}

TEST(WaitFrameTicks, ReturnsTheWaitingCharacter)
{
    InitEvents();
    QueueKeyEvent(0x9E41);
    QueueKeyEvent(0x1E61);
    EXPECT_EQ(WaitFrameTicks(1), 0x61);
    EXPECT_EQ(GetKeyEvent(), 0x9E41) << "nothing is removed";
}

}  // namespace
