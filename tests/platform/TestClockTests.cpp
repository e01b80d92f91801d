// The test clock of whole-program runs and the settings that start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/Events.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/TestSettings.h"
#include "platform/Threads.h"
#include "platform/Ticks.h"
#include "tests/support/TestClock.h"

#include "platform/Forbidden.h"

namespace {

constexpr int64_t kDate = 1151150400;  // 2006-06-24T12:00:00

// Every test here starts on a fresh test clock set to kDate. The real clock comes back afterwards,
// since the clock belongs to the whole program and would otherwise stay switched for later tests.
class TestClock : public ::testing::Test {
protected:
    void SetUp() override { PlatformClock_UseTestClock(kDate); }
    void TearDown() override { PlatformClock_UseReal(); }
};

TEST_F(TestClock, OnlyTheGameThreadsWaitsMoveItAndTheDateFollows)
{
    const uint64_t start = Platform_Milliseconds();
    EXPECT_EQ(Platform_LocalSeconds(), kDate);
    EXPECT_EQ(Platform_UTCSeconds(), kDate);
    // Another thread's wait is a real sleep that leaves the clock alone.
    std::thread other([] { Platform_ThreadSleep(5); });
    // Joined before the clock is read again, so that the other thread's wait is certainly over.
    other.join();
    EXPECT_EQ(Platform_Milliseconds(), start);

    Platform_Sleep(1500);
    EXPECT_EQ(Platform_Milliseconds(), start + 1500);
    Platform_ThreadSleep(700);
    EXPECT_EQ(Platform_Milliseconds(), start + 2200);
    // 1500 + 700 ms make 2200 ms, and the date counts whole seconds, so it stands 2 s on.
    EXPECT_EQ(Platform_LocalSeconds(), kDate + 2);
    EXPECT_EQ(Platform_GetTickCount(), static_cast<uint32_t>(start + 2200));
}

TEST_F(TestClock, SpinningOnTheClockMovesItOn)
{
    const uint64_t start = Platform_Milliseconds();
    uint64_t now = start;
    while (now < start + 3) now = Platform_Milliseconds();
    // The loop does nothing but read the clock, so it ends only if reading moves time on. Landing
    // exactly on start + 3 shows steps of one millisecond; a larger step could overshoot.
    EXPECT_EQ(now, start + 3);
}

TEST_F(TestClock, FrameWaitsCountTicksOfTheClock)
{
    WaitFrameTicks(0);
    const uint32_t ticks = TickCount();
    const uint64_t start = Platform_Milliseconds();
    WaitFrameTicks(3);
    EXPECT_EQ(TickCount(), ticks + 3);
    // Three ticks of 1/60 s, give or take the millisecond steps.
    EXPECT_GE(Platform_Milliseconds() - start, 48u);
    // Three ticks are 3 * 1000 / 60 = 50 ms, so the bounds leave 2 ms on either side.
    EXPECT_LE(Platform_Milliseconds() - start, 52u);
}

// What keeps pace with the clock: every reading it moves to, on the clock's
// thread, never from within its own call.
std::vector<uint64_t> gMoves;
void RecordMove(uint64_t nowMs)
{
    gMoves.push_back(nowMs);
    // A wait inside the callback moves the clock too. If that move were reported as well, the
    // callback would call itself without end.
    Platform_Sleep(1);
}

TEST_F(TestClock, WhatKeepsPaceSeesEveryMoveOnTheClocksThreadOnly)
{
    const uint64_t start = Platform_Milliseconds();
    gMoves.clear();
    PlatformClock_SetTestClockMoved(RecordMove);
    // The record's own sleep moves the clock but is not seen again.
    Platform_Sleep(5);
    EXPECT_EQ(gMoves, std::vector<uint64_t>{start + 5});
    std::thread other([] { Platform_ThreadSleep(3); });
    other.join();
    EXPECT_EQ(gMoves.size(), 1u);
    // A spin on the clock, or on something that changes only as it moves.
    uint64_t now = Platform_Milliseconds();
    while (now < start + 7) now = Platform_Milliseconds();
    // The spin above took the clock from start + 6 to start + 7, and the record's sleep made it
    // start + 8. These polls bring one more move, to start + 9.
    for (int poll = 0; poll < 64; ++poll) PlatformClock_NotePoll();
    PlatformClock_SetTestClockMoved(nullptr);
    // With the callback taken away, this move must not add a fourth entry.
    Platform_Sleep(1);
    EXPECT_EQ(gMoves, (std::vector<uint64_t>{start + 5, start + 7, start + 9}));
}

TEST_F(TestClock, SleepingUntilAMomentMovesTheClockToItsFirstMillisecondWithoutSpinning)
{
    const uint64_t start = Platform_Microseconds();
    // The test clock stands on whole milliseconds, so a moment 2500 us ahead is reached at 3000
    // us, the first millisecond not before it.
    EXPECT_EQ(Platform_SleepUntilMicroseconds(start + 2500), start + 3000);
    EXPECT_EQ(Platform_SleepUntilMicroseconds(start + 1000), start + 3000) << "a moment passed is no wait";
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), 0u);
}

// A key that the pump finds waiting when the clock reaches keyAtMs.
uint64_t gKeyAtMs = 0;
// Runs as a pump callback and queues one key at most: clearing gKeyAtMs keeps later pumps from
// queueing it again. Zero means that no key is due.
void QueueKeyWhenDue(void*)
{
    if (gKeyAtMs != 0 && Platform_Milliseconds() >= gKeyAtMs) {
        QueueKeyEvent(0x1E61);
        gKeyAtMs = 0;
    }
}

TEST_F(TestClock, AWaitForInputEndsWhenInputComesOrAtItsDeadline)
{
    struct Case {
        const char* what;
        uint32_t keyAfterMs;  // 0: none comes
        bool came;
        uint32_t waitedMs;
    } const cases[] = {
        {"nothing comes", 0, false, 17},
        {"a key comes", 5, true, 5},
        {"a key after the deadline", 30, false, 17},
    };
    AddPumpCallback(QueueKeyWhenDue, nullptr);
    for (const Case& c : cases) {
        // Empties the ring, so that a key left from the case before cannot end this wait at once.
        InitEvents();
        const uint32_t start = GetMilliseconds();
        gKeyAtMs = c.keyAfterMs == 0 ? 0 : start + c.keyAfterMs;
        // With the deadline at start + 17, a key due at start + 5 ends the wait after 5 ms. One
        // due at start + 30 is too late, and the wait gives up after 17 ms.
        EXPECT_EQ(WaitForInput(start + 17), c.came) << c.what;
        EXPECT_EQ(GetMilliseconds() - start, c.waitedMs) << c.what;
    }
    // The last case leaves gKeyAtMs set, so a callback still registered could queue that key in a
    // later test's pump.
    RemovePumpCallback(QueueKeyWhenDue, nullptr);
    InitEvents();
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), 0u);
}

TEST_F(TestClock, TheNextTickIsWhereTheTickCountMovesOn)
{
    const uint32_t ticks = TickCount();
    const uint32_t next = NextTickMilliseconds();
    // Must hold before the next step: the subtraction there is unsigned and would wrap to a huge
    // wait if the tick were not ahead.
    ASSERT_GT(next, GetMilliseconds());
    // Stops one millisecond short of the tick, where the count must still be the old one.
    Platform_ThreadSleep(next - GetMilliseconds() - 1);
    EXPECT_EQ(TickCount(), ticks);
    Platform_ThreadSleep(1);
    EXPECT_EQ(TickCount(), ticks + 1);
}

// A manual clock moves only at its test's hand: a wait on it would never end.
TEST(ManualClockWaits, AWaitForInputReturnsAtOnce)
{
    ManualClock manual;
    const uint32_t start = GetMilliseconds();
    EXPECT_FALSE(WaitForInput(start + 1000));
    EXPECT_EQ(GetMilliseconds(), start);
}

TEST(TestSettings, TheSeedIsANumber)
{
    struct Case {
        const char* value;  // null: unset
        bool taken;
        uint32_t seed;
    };
    // Decimal and 0x forms are taken, and 4294967297, which is 2^32 + 1, wraps to 1. Empty text, a
    // sign or trailing letters refuse the whole value.
    const Case cases[] = {
        {nullptr, false, 0},     {"", false, 0},     {"42", true, 42}, {"0x1F", true, 31},
        {"4294967297", true, 1}, {"12ab", false, 0}, {"-3", false, 0}, {"seed", false, 0},
    };
    for (const Case& c : cases) {
        if (c.value == nullptr) {
            unsetenv("HALCYRA_RANDOM_SEED");
        } else {
            setenv("HALCYRA_RANDOM_SEED", c.value, 1);
        }
        uint32_t seed = 0;
        EXPECT_EQ(TestRandomSeed(&seed), c.taken) << (c.value ? c.value : "unset");
        if (c.taken) {
            EXPECT_EQ(seed, c.seed) << c.value;
        }
    }
    unsetenv("HALCYRA_RANDOM_SEED");
}

TEST(TestSettings, TheClocksDateIsAFullDateAndTime)
{
    struct Case {
        const char* text;
        bool valid;
        int64_t seconds;
    };
    // Only the full form with both date and time is taken, without a zone letter. 1709251199 is
    // the last second of a leap day.
    const Case cases[] = {
        {"2006-06-24T12:00:00", true, kDate},
        {"1970-01-01T00:00:00", true, 0},
        {"2024-02-29T23:59:59", true, 1709251199},
        {"2006-06-24", false, 0},
        {"2006-13-01T00:00:00", false, 0},
        {"2006-06-24T24:00:00", false, 0},
        {"2006-06-24T12:00:00Z", false, 0},
        {"1151150400", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 1970 case, whose right answer is 0, passes only if the result
        // was really written.
        int64_t seconds = -1;
        EXPECT_EQ(ParseTestClockDate(c.text, &seconds), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(TestSettings, AnUnreadableDateStartsTheClockAtTheDefault)
{
    setenv("HALCYRA_TEST_CLOCK", "yesterday", 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(StartTestClockFromSettings());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a date"), std::string::npos);
    EXPECT_EQ(Platform_LocalSeconds(), kDate);
    // The real clock must be back before the last two checks, or the test clock started above
    // would still be running when they ask.
    PlatformClock_UseReal();
    unsetenv("HALCYRA_TEST_CLOCK");
    EXPECT_FALSE(StartTestClockFromSettings());
    EXPECT_FALSE(PlatformClock_IsTest());
}

}  // namespace
