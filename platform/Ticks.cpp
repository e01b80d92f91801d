// The tick thread and the wait for ticks.
#include "platform/Ticks.h"

#include "host/HostWindow.h"
#include "platform/Events.h"

#include <atomic>
#include <chrono>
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

void TickThreadMain() {
  TickClock clock;
  StartTickClock(clock, GetMilliseconds());
  while (!gStopping) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    if (AdvanceTickClock(clock, GetMilliseconds()) == 0) continue;
    gTicks = clock.ticks;
    // The focus flag is false while there is no window.
    if (gWaiting && HostWindowHasFocus()) HostPostWake(clock.ticks);
  }
}

// Runs until the process ends; joined by the exit handlers. Real-time priority
// is not asked for: the thread wakes every 16 ms and catches up on late wakes.
struct TickThread {
  std::thread thread;
  ~TickThread() {
    gStopping = true;
    if (thread.joinable()) thread.join();
  }
};
TickThread gTickThread;

}  // namespace

void StartTickClock(TickClock& clock, uint32_t nowMs) {
  clock.base = nowMs * 256u;
  clock.ticks = 0;
}

uint32_t AdvanceTickClock(TickClock& clock, uint32_t nowMs) {
  uint32_t added = 0;
  while (nowMs * 256u - clock.base >= kTickUnits) {
    ++clock.ticks;
    clock.base += kTickUnits;
    ++added;
  }
  return added;
}

uint32_t TickCount() {
  std::call_once(gStarted, [] { gTickThread.thread = std::thread(TickThreadMain); });
  return gTicks;
}

uint8_t WaitFrameTicks(uint32_t n) {
  TickCount();
  uint8_t character = PeekKeyDown();
  while (TickCount() - gWaitBase < n) {
    gWaiting = true;
    HostWaitEvent(kLongestSleepMs);
    gWaiting = false;
    character = PeekKeyDown();
  }
  gWaitBase = TickCount();
  return character;
}

uint32_t GetMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
