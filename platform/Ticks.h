// The 60 Hz tick counter, kept by a thread of its own, and the waits for
// ticks and for input that sleep in the message loop.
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
// The one clock's millisecond at which the tick count next moves on, the
// count taken from the clock as the test clock takes it.
uint32_t NextTickMilliseconds();
// Pumps, then sleeps in the message loop until input comes (the pump takes a
// message, or a key or a click waits to be read) or the one clock reaches
// deadlineMs; true when input came. On the test clock it moves the clock on a
// millisecond at a time, pumping between steps, as WaitFrameTicks does. On
// another manual clock it returns false at once, without pumping: only its
// test moves that clock, so the deadline would never come.
bool WaitForInput(uint32_t deadlineMs);
// The one clock's milliseconds (wraps at 2^32).
uint32_t GetMilliseconds();
