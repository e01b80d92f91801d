// Platform clocks for network tests: real time plus an offset that a test
// moves on, so that timers of many seconds run out without waiting for them.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/PlatformCore.h"

inline std::atomic<int64_t> gClockOffsetMs{0};

inline int64_t FakeClockRealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
inline uint64_t FakeClockCounter() { return static_cast<uint64_t>(FakeClockRealMs() + gClockOffsetMs.load()) * 1000; }
inline uint32_t FakeClockMilliseconds() { return static_cast<uint32_t>(FakeClockRealMs() + gClockOffsetMs.load()); }

// Puts the clocks in place (before Platform_Open).
inline void UseFakeClock() {
  static const PlatformClockSource source = {FakeClockCounter, 1000000, FakeClockMilliseconds};
  Platform_SetClockSource(&source);
}
