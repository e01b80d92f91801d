#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "platform/Platform.h"
#include "tests/support/SystemDate.h"
#include "platform/Forbidden.h"

namespace {

// --- Hooks

int gReentrantCalls = 0;
int gReentrantDepth = 0;
int gReentrantMaxDepth = 0;
void ReentrantIdleHook()
{
    ++gReentrantCalls;
    gReentrantMaxDepth = std::max(gReentrantMaxDepth, ++gReentrantDepth);
    Platform_Sleep(5);  // runs the idle hooks again: this one must be skipped
    --gReentrantDepth;
}

int gNeighbourCalls = 0;
void NeighbourIdleHook() { ++gNeighbourCalls; }

template <int N>
void NumberedHook()
{}

template <int... N>
constexpr std::array<PlatformHookProc, sizeof...(N)> MakeHooks(std::integer_sequence<int, N...>)
{
    return {NumberedHook<N>...};
}

TEST(PlatformHooks, IdleHookKeepsItsSlotAndIsNotReenteredFromItsOwnSleep)
{
    int32_t reentrant = Platform_AddIdleHook(ReentrantIdleHook);
    int32_t neighbour = Platform_AddIdleHook(NeighbourIdleHook);
    ASSERT_GE(reentrant, 0);
    EXPECT_EQ(neighbour, reentrant + 1);
    EXPECT_EQ(Platform_AddIdleHook(ReentrantIdleHook), reentrant);

    Platform_RunIdleHooks();
    EXPECT_EQ(gReentrantCalls, 1);
    EXPECT_EQ(gReentrantMaxDepth, 1);
    // The neighbour ran from inside the sleep and again after the first hook.
    EXPECT_GE(gNeighbourCalls, 2);
}

std::string gShutdownOrder;
void ShutdownA() { gShutdownOrder += 'A'; }
void ShutdownB() { gShutdownOrder += 'B'; }

int ThreadsOfProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

// --- Open and close

TEST(PlatformOpen, OpensOnceRunsShutdownHooksInReverseAndLeavesNoThreadBehind)
{
    // A first thread lets any sanitizer start its own helper thread beforehand.
    std::thread([] {}).join();
    int threadsBefore = ThreadsOfProcess();
    ASSERT_EQ(Platform_Open(), 0);
    EXPECT_TRUE(Platform_IsOpen());
    EXPECT_EQ(Platform_Seconds(), 1u);
    EXPECT_FALSE(Platform_HasThreadState());
    uint32_t mainId = ThreadTable_CurrentId();
    EXPECT_EQ(mainId, 1u);

    EXPECT_EQ(Platform_Open(), 0);
    EXPECT_EQ(ThreadTable_CurrentId(), mainId);

    int32_t a = Platform_AddShutdownHook(ShutdownA);
    ASSERT_GE(a, 0);
    EXPECT_EQ(Platform_AddShutdownHook(ShutdownB), a + 1);
    EXPECT_EQ(Platform_AddShutdownHook(ShutdownA), a);

    // Close with the global lock still held: the close steps release it.
    Platform_EnterGlobalLock();
    Platform_EnterGlobalLock();
    Platform_Close();
    EXPECT_FALSE(Platform_OwnsGlobalLock());
    EXPECT_FALSE(Platform_IsOpen());
    EXPECT_EQ(gShutdownOrder, "BA");
    EXPECT_EQ(ThreadTable_CurrentId(), 0u);
    EXPECT_EQ(ThreadsOfProcess(), threadsBefore);

    // The hooks ran once and were removed; a second open starts afresh.
    ASSERT_EQ(Platform_Open(), 0);
    EXPECT_EQ(ThreadTable_CurrentId(), 1u);
    Platform_Close();
    EXPECT_EQ(gShutdownOrder, "BA");
    EXPECT_EQ(ThreadsOfProcess(), threadsBefore);
}

// --- Signals: run in a child process each

void SayClosed() { std::fputs("close steps ran\n", stderr); }

[[noreturn]] void OpenAndRaise(int signal)
{
    if (Platform_Open() == 0) {
        Platform_AddShutdownHook(SayClosed);
        std::raise(signal);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int gEndOffers = 0;
// Taken at the second offer, as by a game still starting up at the first.
bool TakeEndAtSecondOffer() { return ++gEndOffers == 2; }

// The first signal only asks the game to end, through the pump; the second,
// once it was taken, ends the process.
[[noreturn]] void SignalTwice(int signal)
{
    if (Platform_Open() == 0) {
        Platform_AddShutdownHook(SayClosed);
        GameWindowHooks hooks;
        hooks.end = TakeEndAtSecondOffer;
        SetGameWindowHooks(hooks);
        PumpMessages();
        std::fprintf(stderr, "offered %d times before\n", gEndOffers);
        std::raise(signal);
        for (int i = 0; i < 4; ++i) PumpMessages();
        std::fprintf(stderr, "offered %d times after\n", gEndOffers);
        std::raise(signal);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(PlatformSignalsDeathTest, TheFirstConsoleSignalAsksTheGameToEndAndTheSecondEndsTheProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // No close steps: the process ends by the signal itself.
        EXPECT_EXIT(SignalTwice(signal), ::testing::KilledBySignal(signal),
                    "^offered 0 times before\noffered 2 times after\n$")
            << signal;
    }
}

TEST(PlatformSignalsDeathTest, CrashSignalWritesItsLineAndStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGILL: the address sanitizer leaves it to us, unlike SIGSEGV.
    EXPECT_EXIT(OpenAndRaise(SIGILL), ::testing::KilledBySignal(SIGILL), "fatal signal: illegal instruction");
}

// --- Dates

struct DateCase {
    int32_t year, month, day, hour, minute, second;
    int64_t seconds;
};

TEST(PlatformDates, CalendarDatesGiveSecondsSince1970)
{
    const DateCase cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {1969, 12, 31, 23, 59, 59, -1},
        {1972, 2, 29, 23, 59, 59, 68255999},
        {1972, 3, 1, 0, 0, 0, 68256000},
        {1973, 1, 1, 0, 0, 0, 94694400},
        {2000, 2, 29, 12, 0, 0, 951825600},  // a century year that is a leap year
        {2000, 3, 1, 0, 0, 0, 951868800},
        {2038, 1, 19, 3, 14, 8, 2147483648},  // past 32 bits
        {2100, 2, 28, 0, 0, 0, 4107456000},
        {2100, 3, 1, 0, 0, 0, 4107542400},  // a century year that is not
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(Platform_DateToSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(PlatformDates, UTCSecondsFollowTheSystemClock)
{
    EXPECT_NEAR(static_cast<double>(Platform_UTCSeconds()), static_cast<double>(SystemSecondsSince1970()), 2.0);
    // The local zone is at most 14 hours away.
    EXPECT_NEAR(static_cast<double>(GetDateTimeSeconds()), static_cast<double>(Platform_UTCSeconds()), 14 * 3600.0 + 2);
}

// --- Fine clocks with an injected counter and system count

uint64_t gFakeCounter = 0;
uint32_t gFakeTicks = 0;
uint64_t FakeCounter() { return gFakeCounter; }
uint32_t FakeTicks() { return gFakeTicks; }

class FakeClock : public ::testing::Test {
protected:
    void Use(uint64_t frequency, uint64_t counter, uint32_t ticks)
    {
        gFakeCounter = counter;
        gFakeTicks = ticks;
        PlatformClockSource source{FakeCounter, frequency, FakeTicks};
        Platform_SetClockSource(&source);
    }
    void TearDown() override { Platform_SetClockSource(nullptr); }
};

struct DriftStep {
    uint64_t counterMs;  // how far the counter moves
    uint32_t ticksMs;    // how far the system count moves
    uint64_t expectedMs;
};

TEST_F(FakeClock, DriftBeyondHalfASecondIsCorrectedAndTheCorrectionKept)
{
    constexpr uint64_t kNs = 1000000;  // counter units per millisecond at 1 GHz
    Use(1000000000, 10000 * kNs, 5000);
    ASSERT_EQ(Platform_Milliseconds(), 10000u);
    const DriftStep steps[] = {
        {100, 100, 10100},  // in step
        {100, 600, 10200},  // 500 ms apart: left alone
        {100, 701, 10901},  // 601 ms apart: pulled to the system count
        {100, 100, 11001},  // the correction stays, without swinging back
        {1000, 0, 11001},   // the counter races ahead: pulled back
        {50, 50, 11051},
    };
    for (const DriftStep& step : steps) {
        gFakeCounter += step.counterMs * kNs;
        gFakeTicks += step.ticksMs;
        EXPECT_EQ(Platform_Milliseconds(), step.expectedMs) << "after counter +" << step.counterMs;
    }
    gFakeCounter += 7 * kNs / 2;  // 3.5 ms more
    EXPECT_EQ(Platform_Microseconds(), 11054500u);
}

TEST_F(FakeClock, SystemCountWrapsWithoutACorrection)
{
    Use(1000, 500, 0xFFFFFF00u);
    EXPECT_EQ(Platform_Milliseconds(), 500u);
    gFakeCounter += 0x200;
    gFakeTicks += 0x200;  // wraps past 2^32
    EXPECT_EQ(Platform_Milliseconds(), 500u + 0x200);
    EXPECT_EQ(Platform_Microseconds(), (500u + 0x200) * 1000);
}

TEST_F(FakeClock, LongUptimeDoesNotOverflowTheConversion)
{
    constexpr uint64_t kTenDaysNs = 10ull * 24 * 3600 * 1000000000;
    Use(1000000000, kTenDaysNs, 0);
    EXPECT_EQ(Platform_Microseconds(), kTenDaysNs / 1000);
    EXPECT_EQ(Platform_Milliseconds(), kTenDaysNs / 1000000);
}

int gSleepHookCalls = 0;
void AdvancingIdleHook()
{
    ++gSleepHookCalls;
    gFakeCounter += 30;
    gFakeTicks += 30;
}

TEST_F(FakeClock, SleepRunsIdleHooksUntilTheTimeHasPassed)
{
    Use(1000, 1000, 1000);
    ASSERT_GE(Platform_AddIdleHook(AdvancingIdleHook), 0);
    Platform_Sleep(0);
    EXPECT_EQ(gSleepHookCalls, 0);
    Platform_Sleep(100);  // 30 ms of fake time pass per slice
    EXPECT_EQ(gSleepHookCalls, 4);
}

// --- Alerts

TEST(PlatformAlert, WithoutADisplayTheTextGoesToStandardError)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowAlert("Halcyra", "Halcyra Music.mp3 is missing"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Halcyra Music.mp3 is missing"), std::string::npos);
}

TEST(PlatformWindow, OwnerWindowIsWhatTheGameWindowSet)
{
    EXPECT_EQ(Platform_GetWindow(), nullptr);
    int window = 0;
    Platform_SetWindow(&window);
    EXPECT_EQ(Platform_GetWindow(), &window);
    Platform_SetWindow(nullptr);
}

// Last in the file: the idle list keeps its hooks for the life of the process.
TEST(PlatformHookCapacity, FiftyHooksFillTheListAndTheNextIsRefused)
{
    auto hooks = MakeHooks(std::make_integer_sequence<int, kPlatformMaxHooks + 1>());
    int32_t lastSlot = -1;
    size_t used = 0;
    while (used < hooks.size()) {
        int32_t slot = Platform_AddIdleHook(hooks[used]);
        if (slot < 0) break;
        lastSlot = slot;
        ++used;
    }
    ASSERT_LT(used, hooks.size());
    EXPECT_EQ(lastSlot, kPlatformMaxHooks - 1);
    EXPECT_EQ(Platform_AddIdleHook(hooks[used]), -7001);
    EXPECT_EQ(Platform_AddIdleHook(hooks[0]), lastSlot - static_cast<int32_t>(used) + 1);
    EXPECT_GE(Platform_AddShutdownHook(hooks[0]), 0);  // the other list is separate
}

}  // namespace
