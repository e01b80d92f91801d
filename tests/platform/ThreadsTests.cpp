/*
 * Exercises the platform's locks, atomics, thread suspension, thread table and timers with real
 * threads. Flags and counters shared with the other threads are atomic, and short real sleeps give
 * a thread the chance to do what it must not do yet. The timer tests run on a manual clock
 * instead: they move time themselves, then wait for the timer's thread to catch up. A timer's
 * callback works on a probe owned by the fixture, so that thread must have ended before the
 * fixture goes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "host/HostThreads.h"
#include "platform/Platform.h"
#include "tests/support/TestClock.h"
#include "platform/Forbidden.h"

namespace {

using std::chrono::milliseconds;

// Real time, which passes even while the manual clock stands still.
void SleepFor(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

// --- Global lock

TEST(GlobalLock, NestedEntriesHoldItUntilTheLastLeave)
{
    Platform_EnterGlobalLock();
    Platform_EnterGlobalLock();
    EXPECT_TRUE(Platform_OwnsGlobalLock());

    std::atomic<bool> entered{false};
    std::thread other([&] {
        EXPECT_FALSE(Platform_OwnsGlobalLock());
        Platform_EnterGlobalLock();
        entered = true;
        Platform_LeaveGlobalLock();
    });
    // One leave against two entries: the lock is still held, and the other thread must stay
    // outside.
    Platform_LeaveGlobalLock();
    // Gives the other thread time to get in wrongly; without it the next check could pass just
    // because that thread had not started.
    SleepFor(50);
    EXPECT_FALSE(entered);
    EXPECT_TRUE(Platform_OwnsGlobalLock());
    Platform_LeaveGlobalLock();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_FALSE(Platform_OwnsGlobalLock());
}

TEST(GlobalLock, DropReleasesEveryLevelAndAStrayLeaveIsIgnored)
{
    Platform_LeaveGlobalLock();  // not held: nothing happens
    Platform_EnterGlobalLock();
    Platform_EnterGlobalLock();
    Platform_EnterGlobalLock();
    Platform_DropGlobalLock();
    EXPECT_FALSE(Platform_OwnsGlobalLock());
    // Another thread taking the lock proves that all three entries are gone. If one were left, the
    // join would never return.
    std::thread other([] {
        Platform_EnterGlobalLock();
        Platform_LeaveGlobalLock();
    });
    other.join();
}

// --- Atomics, on an aligned word and on one that is not

class Atomics : public ::testing::TestWithParam<size_t> {
protected:
    // Offset 0 is 4-byte aligned, offset 1 is not.
    alignas(8) unsigned char storage_[16] = {};
    uint32_t* Word() { return reinterpret_cast<uint32_t*>(storage_ + GetParam()); }
    int32_t* SignedWord() { return reinterpret_cast<int32_t*>(storage_ + GetParam()); }
    // Copies the bytes out, because a plain load through a pointer at offset 1 would be
    // misaligned.
    uint32_t Read()
    {
        uint32_t value;
        std::memcpy(&value, storage_ + GetParam(), sizeof value);
        return value;
    }
};

TEST_P(Atomics, BitsReportTheirOldValue)
{
    EXPECT_FALSE(Platform_AtomicSetBit(Word(), 5));
    EXPECT_TRUE(Platform_AtomicSetBit(Word(), 5));
    EXPECT_FALSE(Platform_AtomicSetBit(Word(), 31));
    // Bit 31 is 0x80000000 and bit 5 is 0x20.
    EXPECT_EQ(Read(), 0x80000020u);
    EXPECT_TRUE(Platform_TestBit(Read(), 31));
    EXPECT_TRUE(Platform_AtomicClearBit(Word(), 5));
    EXPECT_FALSE(Platform_AtomicClearBit(Word(), 5));
    EXPECT_FALSE(Platform_TestBit(Read(), 5));
    EXPECT_EQ(Read(), 0x80000000u);
}

TEST_P(Atomics, AddGivesTheOldValueAndWrapsAt32Bits)
{
    EXPECT_EQ(Platform_AtomicAdd(SignedWord(), INT32_MAX), 0);
    EXPECT_EQ(Platform_AtomicAdd(SignedWord(), 1), INT32_MAX);
    EXPECT_EQ(static_cast<int32_t>(Read()), INT32_MIN);
    EXPECT_EQ(Platform_AtomicAdd(SignedWord(), -1), INT32_MIN);
    EXPECT_EQ(static_cast<int32_t>(Read()), INT32_MAX);
}

TEST_P(Atomics, ConcurrentChangesAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kAdds = 20000;
    std::vector<std::thread> threads;
    std::atomic<int> firstSetters{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kAdds; ++i) Platform_AtomicAdd(SignedWord(), 1);
            // Each thread sets its own bit and all race for a shared one.
            Platform_AtomicSetBit(reinterpret_cast<uint32_t*>(storage_ + 8 + GetParam()), t);
            // The bits lie 8 bytes further on, clear of the counter that the same threads are
            // adding to. The old value tells each thread whether it was first.
            if (!Platform_AtomicSetBit(reinterpret_cast<uint32_t*>(storage_ + 8 + GetParam()), 20)) ++firstSetters;
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 4 threads with 20000 additions each make 80000; a lost update would leave less.
    EXPECT_EQ(static_cast<int32_t>(Read()), kThreads * kAdds);
    uint32_t bits;
    std::memcpy(&bits, storage_ + 8 + GetParam(), sizeof bits);
    // Bits 0 to 3, one from each thread, give 0xF, and the shared bit 20 gives 0x100000.
    EXPECT_EQ(bits, 0x10000Fu);
    EXPECT_EQ(firstSetters, 1);  // exactly one thread saw the shared bit clear
}

// Runs each test above twice, on the aligned word and on the one a byte further.
INSTANTIATE_TEST_SUITE_P(AlignedAndNot, Atomics, ::testing::Values(size_t{0}, size_t{1}));

// --- Platform locks

TEST(PlatformLocks, NestingIsCountedPerThread)
{
    PlatformLock a, b;
    ASSERT_EQ(Platform_NewLock(&a), 0);
    ASSERT_EQ(Platform_NewLock(&b), 0);
    EXPECT_EQ(a.check, kPlatformLockCheck);
    EXPECT_FALSE(Platform_HoldsAnyLock());

    Platform_EnterLock(&a);
    Platform_EnterLock(&a);  // recursive for its holder
    Platform_EnterLock(&b);
    EXPECT_TRUE(Platform_HoldsAnyLock());
    std::atomic<bool> otherEntered{false};
    std::thread other([&] {
        // False although the main thread holds both locks at this point: the count belongs to the
        // asking thread.
        EXPECT_FALSE(Platform_HoldsAnyLock());
        Platform_EnterLock(&a);
        otherEntered = true;
        Platform_LeaveLock(&a);
    });
    Platform_LeaveLock(&b);
    // The first of two leaves for a, so the other thread remains shut out until the second one
    // below.
    Platform_LeaveLock(&a);
    EXPECT_TRUE(Platform_HoldsAnyLock());
    SleepFor(30);
    EXPECT_FALSE(otherEntered);
    Platform_LeaveLock(&a);
    EXPECT_FALSE(Platform_HoldsAnyLock());
    other.join();
    EXPECT_TRUE(otherEntered);

    EXPECT_EQ(Platform_DisposeLock(&a), 0);
    // Disposal clears the check value and the section, which marks the lock as unusable for the
    // calls that follow.
    EXPECT_EQ(a.check, 0u);
    EXPECT_EQ(a.section, nullptr);
    Platform_EnterLock(&a);  // a disposed lock is refused, not entered
    EXPECT_FALSE(Platform_HoldsAnyLock());
    EXPECT_EQ(Platform_DisposeLock(&a), 0);
    Platform_DisposeLock(&b);
}

// --- Suspending and resuming

struct Suspender {
    HostThread* self = nullptr;
    std::atomic<int> stage{0};
};

// Stage 1 is set before the thread suspends itself, so seeing it does not yet mean that the thread
// is suspended.
void SuspendingThread(void* raw)
{
    auto* s = static_cast<Suspender*>(raw);
    s->stage = 1;
    Platform_SuspendThread(s->self);
    s->stage = 2;
}

TEST(ThreadSuspension, AThreadSuspendsItselfUntilResumed)
{
    Suspender s;
    // Created suspended, so that self is stored before the thread runs and reads it.
    s.self = HostThread_Create(SuspendingThread, &s, 0, false, true);
    ASSERT_NE(s.self, nullptr);
    SleepFor(30);
    EXPECT_EQ(s.stage, 0);                          // created suspended
    EXPECT_EQ(Platform_SuspendThread(s.self), -1);  // not from outside
    // The result 1 says that a suspended thread was resumed; 0 means there was none to resume,
    // which the loop below relies on.
    EXPECT_EQ(Platform_ResumeThread(s.self), 1);
    while (s.stage != 1) SleepFor(1);
    // Resuming before it suspended itself again may be lost; wait until it is.
    while (Platform_ResumeThread(s.self) == 0) SleepFor(1);
    HostThread_Join(s.self);
    EXPECT_EQ(s.stage, 2);
}

// --- Thread table

TEST(ThreadTable, KilledIdsTurnStaleAndShutdownRetiresAll)
{
    ASSERT_EQ(ThreadTable_Start(2, 0), 0);
    EXPECT_EQ(ThreadTable_CurrentId(), 1u);  // index 0, generation 1
    uint32_t otherThreadsId = 99;
    std::thread([&] { otherThreadsId = ThreadTable_CurrentId(); }).join();
    // A thread that is not in the table has the id 0.
    EXPECT_EQ(otherThreadsId, 0u);

    struct {
        uint32_t id;
        int32_t result;
    } const steps[] = {
        {0x00010000u, 0},      // idle record 1, generation 0
        {0x00010000u, -7005},  // now stale
        {0x00010001u, 0},      // the same record under its next generation
        {0x00020000u, 0},
        {0x00030000u, -7005},  // no such record
        {1, 0},                // the main thread's
        {1, -7005},
    };
    // An id holds the record's index in its upper half and the generation in its lower half. Each
    // successful kill moves the generation on, so 0x00010000 works once, then fails with -7005,
    // and 0x00010001 names the same record. The order of the steps matters.
    for (const auto& step : steps) EXPECT_EQ(ThreadTable_Kill(step.id), step.result) << std::hex << step.id;
    EXPECT_EQ(ThreadTable_CurrentId(), 0u);

    ThreadTable_Shutdown();
    // This would have been record 1's next valid id, so it is refused because the table is gone
    // and not because the id is stale.
    EXPECT_EQ(ThreadTable_Kill(0x00010002u), -7005);
    ThreadTable_Shutdown();  // a second shut-down does nothing

    // Starting again builds a fresh table.
    ASSERT_EQ(ThreadTable_Start(0, 0), 0);
    EXPECT_EQ(ThreadTable_CurrentId(), 1u);
    ThreadTable_Shutdown();
}

// --- Timers

struct TimerProbe {
    std::atomic<int> fired{0};
    std::atomic<int64_t> lastFireMs{0};
    int rearms = 0;  // touched only by the timer's thread
    int rearmMs = 0;
    bool disposeInside = false;
    // Real milliseconds, not the manual clock's.
    int callbackSleepMs = 0;
    std::atomic<bool> callbackStarted{false};
    std::atomic<bool> callbackDone{false};
    // Read when the probe is made, so the clock that the test runs on must already be in place.
    uint32_t start = Platform_GetTickCount();
};

// On the manual clock the timers run on in the tests below.
int64_t SinceStart(const TimerProbe& probe) { return Platform_GetTickCount() - probe.start; }

// Runs on the timer's thread and does what the probe asks for. The count of firings goes up only
// after any re-arming or disposal, so a test that has seen the count can rely on those being
// finished.
void ProbeCallback(PlatformTimer* timer, void* user)
{
    auto* probe = static_cast<TimerProbe*>(user);
    probe->callbackStarted = true;
    probe->lastFireMs = SinceStart(*probe);
    if (probe->callbackSleepMs > 0) SleepFor(probe->callbackSleepMs);
    if (probe->rearms > 0) {
        --probe->rearms;
        // Only recorded while the callback runs.
        EXPECT_EQ(PlatformTimer_Set(timer, probe->rearmMs), 0);
        // The new time reads back undiminished, as it does not run until the callback has
        // returned.
        EXPECT_EQ(PlatformTimer_Set(timer, -1), probe->rearmMs);
    }
    // From here on only the probe is touched, not the timer.
    if (probe->disposeInside) PlatformTimer_Dispose(timer);
    ++probe->fired;
    probe->callbackDone = true;
}

void WaitFor(const std::atomic<int>& value, int wanted)
{
    WaitUntil([&] { return value >= wanted; });
}

// The clock moves on a millisecond at a time, each step seen by the timer's
// thread before the next, so that a firing is recorded when it falls due.
void StepClock(int ms)
{
    for (int i = 0; i < ms; ++i) {
        PlatformClock_Advance(1);
        SleepFor(1);
    }
}

class Timer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PlatformTimer_New(&timer_, &probe_, ProbeCallback), 0); }
    void TearDown() override
    {
        // Some tests have disposed of the timer already, so a second disposal has to be harmless.
        PlatformTimer_Dispose(&timer_);
        // Waits for the timer's thread to end, as it may still be using probe_.
        PlatformTimer_JoinDisposed();
    }
    // Must stay the first member: members are built in order, and probe_ reads its start time from
    // this clock.
    ManualClock manual_;
    PlatformTimer timer_{};
    TimerProbe probe_;
};

TEST_F(Timer, ReArmingPushesTheSingleFiringBack)
{
    EXPECT_EQ(PlatformTimer_Set(&timer_, 100), 0);
    manual_.Advance(50);
    int64_t secondSet = SinceStart(probe_);
    // Setting a timer again returns what was left of the old time, here at most 100 - 50 = 50 ms.
    int32_t left = PlatformTimer_Set(&timer_, 100);
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 50);
    StepClock(100);
    WaitFor(probe_.fired, 1);
    // Well past both due times, so a second firing would show.
    manual_.Advance(150);
    LetThreadsRun();
    EXPECT_EQ(probe_.fired, 1);
    // Had the first setting stayed in force, the firing would have come only 50 ms after the
    // second one.
    EXPECT_GE(probe_.lastFireMs - secondSet, 99);
}

TEST_F(Timer, AskingReportsTheTimeLeftAndChangesNothing)
{
    PlatformTimer_Set(&timer_, 300);
    // A time of -1 only asks and leaves the timer armed as it was.
    int32_t left = PlatformTimer_Set(&timer_, -1);
    EXPECT_GT(left, 200);
    EXPECT_LE(left, 300);
    StepClock(300);
    WaitFor(probe_.fired, 1);
    EXPECT_EQ(probe_.fired, 1);
    EXPECT_GE(probe_.lastFireMs, 299);
    EXPECT_EQ(PlatformTimer_Set(&timer_, -1), 0);  // fired: no longer armed
}

TEST_F(Timer, CancelledTimerDoesNotFire)
{
    PlatformTimer_Set(&timer_, 80);
    // A time of 0 cancels, and still returns the time that was left.
    EXPECT_GT(PlatformTimer_Set(&timer_, 0), 0);
    EXPECT_EQ(PlatformTimer_Set(&timer_, -1), 0);
    manual_.Advance(200);
    LetThreadsRun();
    EXPECT_EQ(probe_.fired, 0);
}

TEST_F(Timer, CallbackReArmsItsOwnTimer)
{
    // The first firing and two re-armings make three firings in all.
    probe_.rearms = 2;
    probe_.rearmMs = 20;
    PlatformTimer_Set(&timer_, 20);
    {
        // Each re-arming waits for time to pass again, so the clock has to keep moving for as long
        // as the firings are awaited.
        ClockDriver driver;
        WaitFor(probe_.fired, 3);
    }
    // Five times the re-arming interval, enough for a fourth firing to show.
    manual_.Advance(100);
    LetThreadsRun();
    EXPECT_EQ(probe_.fired, 3);
}

TEST_F(Timer, DisposeWhilePendingNeverFires)
{
    PlatformTimer_Set(&timer_, 50);
    // Disposal returns the time that was left, as cancelling does, and clears the state.
    int32_t left = PlatformTimer_Dispose(&timer_);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 50);
    EXPECT_EQ(timer_.state, nullptr);
    manual_.Advance(120);
    LetThreadsRun();
    EXPECT_EQ(probe_.fired, 0);
    EXPECT_EQ(PlatformTimer_Set(&timer_, 10), 0);  // a disposed timer is inert
}

TEST_F(Timer, DisposeWaitsForARunningCallback)
{
    probe_.callbackSleepMs = 100;
    PlatformTimer_Set(&timer_, 1);
    manual_.Advance(1);
    while (!probe_.callbackStarted) SleepFor(1);
    // The callback has started and sleeps for 100 ms of real time, so it is still running here.
    // Disposal may return only once it is done; otherwise the callback could use data that its
    // owner has already freed.
    PlatformTimer_Dispose(&timer_);
    EXPECT_TRUE(probe_.callbackDone);
}

TEST_F(Timer, CallbackMayDisposeItsOwnTimer)
{
    probe_.disposeInside = true;
    PlatformTimer_Set(&timer_, 10);
    manual_.Advance(10);
    WaitFor(probe_.fired, 1);
    EXPECT_EQ(probe_.fired, 1);
    // Read only after the firing has been counted, which the callback does after its disposal.
    EXPECT_EQ(timer_.state, nullptr);
    // The thread is waited for here (ASan reports a leak otherwise).
    PlatformTimer_JoinDisposed();
}

}  // namespace
