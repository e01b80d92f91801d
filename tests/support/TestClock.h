// Time in tests: the one clock under the test's hand, and waits for real
// threads that end on a condition with a generous limit, never on a window of
// milliseconds. Tests read no real clock.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/PlatformClock.h"

// Polls every real millisecond until the condition holds or about `seconds`
// have passed (counted in polls, so a loaded machine only waits longer);
// gives the condition's last value.
inline bool WaitUntil(const std::function<bool()>& condition, int seconds = 10)
{
    for (int polls = 0; polls < seconds * 1000; ++polls) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Gives other threads a moment to do what they should not: only for checks
// that something does not happen, which a slow machine cannot make fail.
inline void LetThreadsRun() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The manual clock for one test: the clock stands still until the test moves
// it, and is real again afterwards.
class ManualClock {
public:
    ManualClock() { PlatformClock_UseManual(); }
    ~ManualClock() { PlatformClock_UseReal(); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    void Advance(uint64_t ms) { PlatformClock_Advance(ms); }
};

// Moves the manual clock on by stepMs every real millisecond while it lives,
// for a test that blocks in a wait only the clock can end.
class ClockDriver {
public:
    explicit ClockDriver(uint64_t stepMs = 1)
        : thread_([this, stepMs] {
              while (!stop_.load()) {
                  PlatformClock_Advance(stepMs);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {}
    ~ClockDriver()
    {
        stop_.store(true);
        thread_.join();
    }
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
