// The tick thread and the wait for ticks.
#include "platform/Ticks.h"

#include "host/HostThreads.h"
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/Forbidden.h"

namespace {

std::atomic<uint32_t> gTicks{0};
// Set only while WaitFrameTicks sleeps, so that the tick thread wakes it.
std::atomic<bool> gWaiting{false};
std::atomic<bool> gStopping{false};
std::once_flag gStarted;
uint32_t gWaitBase = 0;

// The longest single sleep of WaitFrameTicks. The tick thread wakes the wait
// only while the window has the focus; in the background the wait must still
// end on time (and the title music keeps being serviced by the pump).
constexpr uint32_t kLongestSleepMs = 8;

constexpr uint32_t kTickSleepMs = 16;

// Started by the first TickCount, before the thread runs, so that the count
// starts from that call whenever the thread gets going.
TickClock gClock;
// The same start for the counts taken from the clock on the calling thread:
// the test clock's ticks (a count kept by the tick thread would change at
// moments the game thread does not choose, and a run would not repeat) and
// the moment of the next tick.
TickClock gStart;

void TickThreadMain()
{
    while (!gStopping) {
        HostThread_Sleep(kTickSleepMs);
        if (AdvanceTickClock(gClock, GetMilliseconds()) == 0) continue;
        gTicks = gClock.ticks;
        // The focus flag is false while there is no window.
        if (gWaiting && HostWindow_HasFocus()) HostWindow_PostWake(gClock.ticks);
    }
}

// Runs until the process ends; joined by the exit handlers. Real-time priority
// is not asked for: the thread wakes every 16 ms and catches up on late wakes.
struct TickThread {
    std::thread thread;
    ~TickThread()
    {
        gStopping = true;
        if (thread.joinable()) thread.join();
    }
};
TickThread gTickThread;

}  // namespace

void StartTickClock(TickClock& counter, uint32_t nowMs)
{
    counter.base = nowMs * 256u;
    counter.ticks = 0;
}

uint32_t AdvanceTickClock(TickClock& counter, uint32_t nowMs)
{
    uint32_t added = 0;
    while (nowMs * 256u - counter.base >= kTickUnits) {
        ++counter.ticks;
        counter.base += kTickUnits;
        ++added;
    }
    return added;
}

uint32_t TickCount()
{
    std::call_once(gStarted, [] {
        StartTickClock(gClock, GetMilliseconds());
        gStart = gClock;
        gTickThread.thread = std::thread(TickThreadMain);
    });
    if (PlatformClock_IsTest()) return (GetMilliseconds() * 256u - gStart.base) / kTickUnits;
    return gTicks;
}

uint8_t WaitFrameTicks(uint32_t n)
{
    TickCount();
    uint8_t character = PeekKeyDown();
    while (TickCount() - gWaitBase < n) {
        if (PlatformClock_SkipWait(1)) {
            character = PeekKeyDown();
            continue;
        }
        gWaiting = true;
        HostWindow_WaitEvent(kLongestSleepMs);
        gWaiting = false;
        character = PeekKeyDown();
    }
    gWaitBase = TickCount();
    return character;
}

uint32_t NextTickMilliseconds()
{
    TickCount();
    const uint32_t now = GetMilliseconds();
    const uint32_t sinceTick = (now * 256u - gStart.base) % kTickUnits;
    return now + (kTickUnits - sinceTick + 255) / 256;
}

bool WaitForInput(uint32_t deadlineMs)
{
    // Only its test moves a manual clock: a wait on it would never end.
    if (PlatformClock_IsManual() && !PlatformClock_IsTest()) return false;
    const uint32_t taken = MessagesTaken();
    for (;;) {
        PumpMessages();
        if (MessagesTaken() != taken || InputWaiting()) return true;
        const int32_t remaining = static_cast<int32_t>(deadlineMs - GetMilliseconds());
        if (remaining <= 0) return false;
        if (PlatformClock_SkipWait(1)) continue;
        HostWindow_WaitEvent(static_cast<uint32_t>(remaining));
    }
}

uint32_t GetMilliseconds() { return Platform_GetTickCount(); }
