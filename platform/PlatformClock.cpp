// The one clock and the clocks of the platform tool. The fine clocks follow
// the clock's counter but are pulled back to its system millisecond count
// whenever the two have drifted apart by more than half a second between two
// reads.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "host/HostClock.h"
#include "host/HostThreads.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformClockTimer.h"
#include "platform/PlatformCore.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr int64_t kDriftLimitMs = 500;
constexpr int32_t kPlatformTimerMs = 4000;
constexpr int64_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// How often a thread waiting on a clock that is not real looks at it again.
constexpr uint32_t kManualPollMs = 2;

// The test clock's first reading: the same in every run.
constexpr uint64_t kTestClockStartMs = 10000;
// Reads of the test clock in a row without a wait after which the reading
// thread counts as spinning on the clock, and the clock moves on 1 ms.
constexpr uint32_t kSpinReads = 64;

// The real clock runs this many counter units ahead of the host's, so that it
// resumes where a manual clock left it.
std::atomic<int64_t> gRealOffset{0};
std::atomic<uint64_t> gManualMicroseconds{0};

uint64_t RealCounter() { return HostClock_Counter() + static_cast<uint64_t>(gRealOffset.load()); }

uint32_t RealMilliseconds()
{
    const int64_t unitsPerMs = static_cast<int64_t>(HostClock_CounterFrequency() / 1000);
    return HostClock_Milliseconds() + static_cast<uint32_t>(gRealOffset.load() / unitsPerMs);
}

PlatformClockSource RealSource()
{
    return PlatformClockSource{RealCounter, HostClock_CounterFrequency(), RealMilliseconds};
}

uint64_t ManualCounter() { return gManualMicroseconds.load(); }

uint32_t ManualMilliseconds() { return static_cast<uint32_t>(gManualMicroseconds.load() / 1000); }

// The source in place. Each part is atomic so that a switch while other
// threads read the clock is no data race; a read during the switch itself may
// mix the two sources once, which the drift correction's restart absorbs.
struct SourceSlot {
    std::atomic<uint64_t (*)()> counter{RealCounter};
    std::atomic<uint64_t> frequency{HostClock_CounterFrequency()};
    std::atomic<uint32_t (*)()> milliseconds{RealMilliseconds};
};
SourceSlot gSource;

enum class ClockKind { kReal, kManual, kTestSource };
std::atomic<ClockKind> gKind{ClockKind::kReal};

// The test clock: its date at its first reading, and the thread whose waits
// move it on.
std::atomic<bool> gTestClock{false};
int64_t gTestDateSeconds = 0;
thread_local bool tTestClockThread = false;
thread_local uint32_t tReadsWithoutWait = 0;
std::atomic<uint64_t> gSpunMs{0};

bool OnTestClockThread() { return gTestClock.load() && tTestClockThread; }

std::atomic<PlatformClockMovedProc> gTestClockMoved{nullptr};
thread_local bool tInTestClockMoved = false;

// Moves the test clock on; on its thread only.
void MoveTestClock(uint64_t ms)
{
    const uint64_t now = (gManualMicroseconds.fetch_add(ms * 1000) + ms * 1000) / 1000;
    const PlatformClockMovedProc moved = gTestClockMoved.load();
    if (moved == nullptr || tInTestClockMoved) return;
    tInTestClockMoved = true;
    moved(now);
    tInTestClockMoved = false;
}

// A read on the test clock's thread: too many in a row are a spin.
void NoteRead()
{
    if (!OnTestClockThread()) return;
    if (++tReadsWithoutWait < kSpinReads) return;
    tReadsWithoutWait = 0;
    ++gSpunMs;
    MoveTestClock(1);
}

int64_t TestClockDate()
{
    return gTestDateSeconds + static_cast<int64_t>(gManualMicroseconds.load() / 1000000 - kTestClockStartMs / 1000);
}

// Read from any thread without a lock: each value on its own is atomic.
struct DriftState {
    std::atomic<bool> started{false};
    std::atomic<uint32_t> lastTicks{0};
    std::atomic<uint64_t> lastMs{0};
    std::atomic<int32_t> correction{0};
};
DriftState gDrift;

uint64_t gClockBase = 0;

// The platform timer, re-armed by every fine-clock read while it runs. The guard
// keeps a read from re-arming it while close disposes it.
std::mutex gTimerGuard;
bool gTimerRuns = false;
PlatformTimer gPlatformTimer;

// counter x unit / frequency without overflowing 64 bits.
uint64_t ScaleCounter(uint64_t counter, uint64_t frequency, uint64_t unit)
{
    if (frequency == unit) return counter;
    return counter / frequency * unit + counter % frequency * unit / frequency;
}

int32_t SaturatedAdd32(int32_t a, int64_t b)
{
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

void RearmPlatformTimer()
{
    std::lock_guard<std::mutex> guard(gTimerGuard);
    if (gTimerRuns) PlatformTimer_Set(&gPlatformTimer, kPlatformTimerMs);
}

PlatformClockSource CurrentSource()
{
    return PlatformClockSource{gSource.counter.load(), gSource.frequency.load(), gSource.milliseconds.load()};
}

void Install(const PlatformClockSource& source, ClockKind kind)
{
    gSource.counter.store(source.counter);
    gSource.frequency.store(source.frequency);
    gSource.milliseconds.store(source.milliseconds);
    gKind.store(kind);
    gTestClock.store(false);
    gDrift.started.store(false, std::memory_order_release);
}

uint64_t ReadingMicroseconds()
{
    const PlatformClockSource source = CurrentSource();
    return ScaleCounter(source.counter(), source.frequency, 1000000);
}

void ReadFineClocks(uint64_t* microseconds, uint64_t* milliseconds)
{
    // The manual clock's two counts are one reading: nothing can drift, and
    // a correction made from two reads between which another thread moved
    // the clock would be wrong.
    if (gKind.load() == ClockKind::kManual) {
        *microseconds = gManualMicroseconds.load();
        *milliseconds = *microseconds / 1000;
        return;
    }
    const PlatformClockSource source = CurrentSource();
    if (!gDrift.started.load(std::memory_order_acquire)) {
        gDrift.lastTicks.store(source.milliseconds(), std::memory_order_relaxed);
        gDrift.lastMs.store(ScaleCounter(source.counter(), source.frequency, 1000), std::memory_order_relaxed);
        gDrift.correction.store(0, std::memory_order_relaxed);
        gDrift.started.store(true, std::memory_order_release);
    }
    uint32_t ticks = source.milliseconds();
    uint64_t counter = source.counter();
    int64_t correction = gDrift.correction.load(std::memory_order_relaxed);
    uint64_t us = ScaleCounter(counter, source.frequency, 1000000) + static_cast<uint64_t>(correction * 1000);
    uint64_t ms = ScaleCounter(counter, source.frequency, 1000) + static_cast<uint64_t>(correction);

    // The system count wraps at 32 bits; its step is taken modulo 2^32.
    int64_t tickStep = static_cast<uint32_t>(ticks - gDrift.lastTicks.load(std::memory_order_relaxed));
    int64_t msStep = static_cast<int64_t>(ms - gDrift.lastMs.load(std::memory_order_relaxed));
    int64_t drift = tickStep - msStep;
    if (drift < -kDriftLimitMs || drift > kDriftLimitMs) {
        gDrift.correction.store(SaturatedAdd32(static_cast<int32_t>(correction), drift), std::memory_order_relaxed);
        us += static_cast<uint64_t>(drift * 1000);
        ms += static_cast<uint64_t>(drift);
    }
    gDrift.lastTicks.store(ticks, std::memory_order_relaxed);
    gDrift.lastMs.store(ms, std::memory_order_relaxed);
    RearmPlatformTimer();
    *microseconds = us;
    *milliseconds = ms;
}

void OnPlatformTimer(PlatformTimer*, void*) { Platform_Microseconds(); }

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Leap years from year 1 up to and including the given (positive) year.
int64_t LeapYearsThrough(int64_t year) { return year / 4 - year / 100 + year / 400; }

int64_t DateToSeconds(const HostDate& date)
{
    return Platform_DateToSeconds(date.year, date.month, date.day, date.hour, date.minute, date.second);
}

}  // namespace

void PlatformClock_UseManual()
{
    gManualMicroseconds.store(ReadingMicroseconds());
    Install(PlatformClockSource{ManualCounter, 1000000, ManualMilliseconds}, ClockKind::kManual);
}

void PlatformClock_UseReal()
{
    const uint64_t target = ScaleCounter(ReadingMicroseconds(), 1000000, HostClock_CounterFrequency());
    gRealOffset.store(static_cast<int64_t>(target - HostClock_Counter()));
    Install(RealSource(), ClockKind::kReal);
}

bool PlatformClock_IsManual() { return gKind.load() == ClockKind::kManual; }

void PlatformClock_UseTestClock(int64_t dateSeconds)
{
    PlatformClock_UseManual();
    gManualMicroseconds.store(kTestClockStartMs * 1000);
    gTestDateSeconds = dateSeconds;
    tTestClockThread = true;
    tReadsWithoutWait = 0;
    gSpunMs = 0;
    gTestClock.store(true);
}

bool PlatformClock_IsTest() { return gTestClock.load(); }

bool PlatformClock_SkipWait(uint64_t ms)
{
    if (!OnTestClockThread()) return false;
    tReadsWithoutWait = 0;
    MoveTestClock(ms);
    return true;
}

void PlatformClock_NotePoll() { NoteRead(); }

uint64_t PlatformClock_SpunMilliseconds() { return gSpunMs.load(); }

void PlatformClock_SetTestClockMoved(PlatformClockMovedProc proc) { gTestClockMoved = proc; }

void PlatformClock_Set(uint64_t ms)
{
    if (PlatformClock_IsManual()) gManualMicroseconds.store(ms * 1000);
}

void PlatformClock_Advance(uint64_t ms)
{
    switch (gKind.load()) {
        case ClockKind::kManual: gManualMicroseconds.fetch_add(ms * 1000); break;
        case ClockKind::kReal:
            gRealOffset.fetch_add(static_cast<int64_t>(ms * (HostClock_CounterFrequency() / 1000)));
            break;
        case ClockKind::kTestSource: break;
    }
}

uint32_t PlatformClock_WaitSliceMs(uint64_t remainingMs)
{
    const uint64_t longest = gKind.load() == ClockKind::kReal ? UINT32_MAX : kManualPollMs;
    return static_cast<uint32_t>(remainingMs < longest ? remainingMs : longest);
}

void Platform_SetClockSource(const PlatformClockSource* source)
{
    if (source == nullptr) {
        Install(RealSource(), ClockKind::kReal);
    } else {
        Install(*source, ClockKind::kTestSource);
    }
}

uint64_t Platform_Microseconds()
{
    NoteRead();
    uint64_t us, ms;
    ReadFineClocks(&us, &ms);
    return us;
}

uint64_t Platform_SleepUntilMicroseconds(uint64_t deadline)
{
    if (OnTestClockThread()) {
        const uint64_t now = gManualMicroseconds.load();
        if (now < deadline) PlatformClock_SkipWait((deadline - now + 999) / 1000);
        return gManualMicroseconds.load();
    }
    for (;;) {
        const uint64_t now = Platform_Microseconds();
        if (now >= deadline) return now;
        const uint64_t remainingMs = (deadline - now + 999) / 1000;
        const uint64_t sliceUs = std::min<uint64_t>(deadline - now, PlatformClock_WaitSliceMs(remainingMs) * 1000ull);
        HostThread_SleepMicroseconds(static_cast<uint32_t>(sliceUs));
    }
}

uint64_t Platform_Milliseconds()
{
    NoteRead();
    uint64_t us, ms;
    ReadFineClocks(&us, &ms);
    return ms;
}

uint32_t Platform_Seconds() { return static_cast<uint32_t>((Platform_Milliseconds() - gClockBase) / 1000); }

uint32_t Platform_GetTickCount()
{
    NoteRead();
    return gSource.milliseconds.load()();
}

uint32_t Platform_TicksPerSecond() { return 1000; }

int64_t Platform_DateToSeconds(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    int32_t monthIndex = month < 1 ? 0 : (month > 12 ? 11 : month - 1);
    int64_t days = 365 * (static_cast<int64_t>(year) - 1970) + LeapYearsThrough(year - 1) - LeapYearsThrough(1969) +
                   kDaysBeforeMonth[monthIndex] + (month > 2 && IsLeapYear(year) ? 1 : 0) + day - 1;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

int64_t Platform_LocalSeconds()
{
    if (PlatformClock_IsTest()) return TestClockDate();
    HostDate date{};
    HostClock_LocalDate(&date);
    return DateToSeconds(date);
}

int64_t GetDateTimeSeconds() { return Platform_LocalSeconds(); }

int64_t Platform_UTCSeconds()
{
    if (PlatformClock_IsTest()) return TestClockDate();
    HostDate date{};
    HostClock_UTCDate(&date);
    return DateToSeconds(date);
}

int32_t PlatformClock_Open()
{
    gClockBase = Platform_Milliseconds() - 1000;
    int32_t result = PlatformTimer_New(&gPlatformTimer, nullptr, OnPlatformTimer);
    if (result != 0) return result;
    PlatformTimer_Set(&gPlatformTimer, kPlatformTimerMs);
    std::lock_guard<std::mutex> guard(gTimerGuard);
    gTimerRuns = true;
    return 0;
}

void PlatformClock_Close()
{
    {
        std::lock_guard<std::mutex> guard(gTimerGuard);
        gTimerRuns = false;
    }
    PlatformTimer_Dispose(&gPlatformTimer);
}
