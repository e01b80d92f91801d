// The 60 Hz tick counter, kept by a thread of its own, and the wait for ticks
// that sleeps in the message loop.
#pragma once
#include <cstdint>

// One tick is 4,266/256 ms (16.664 ms): the counter works in 1/256 ms units.
constexpr uint32_t kTickUnits = 4266;

// The tick thread's arithmetic, apart from the thread so that it can be driven
// by a clock under test. All of it is modulo 2^32.
struct TickClock {
    uint32_t base = 0;  // milliseconds x 256 at which the next tick is counted from
    uint32_t ticks = 0;
};
void StartTickClock(TickClock& counter, uint32_t nowMs);
// Adds every whole tick that has passed by nowMs; returns how many were added.
uint32_t AdvanceTickClock(TickClock& counter, uint32_t nowMs);

// The tick count; the first call starts the tick thread.
uint32_t TickCount();
// Pumps, then sleeps in the message loop until n ticks have passed since the
// previous return; returns the character the last pump found waiting.
uint8_t WaitFrameTicks(uint32_t n);
// The one clock's milliseconds (wraps at 2^32).
uint32_t GetMilliseconds();
