// The one clock of the program. Every time read outside host/ comes from here:
// the fine clocks, the system millisecond count, the tick thread, the timers
// and every wait for a number of milliseconds. Nothing else reads a running
// clock; only the calendar date (Platform_LocalSeconds) comes from the host.
//
// It is real by default: the host's monotonic counter. A test (or the test
// clock setting) can switch it to a manual clock that stands still until it is
// set or advanced. Switching is seamless: the manual clock starts at the
// reading the clock had, and the real clock resumes from the manual clock's
// last reading, so the clock never steps back unless it is set back.
//
// A thread that waits for a moment on this clock still sleeps on the real host
// sleep, but never for longer than PlatformClock_WaitSliceMs: on the manual
// clock (or a test's own source) that is a few milliseconds, so the thread
// sees an advance soon after it is made and a wait never hangs on a clock that
// has moved past its end.
#pragma once
#include <cstdint>

void PlatformClock_UseManual();
void PlatformClock_UseReal();
bool PlatformClock_IsManual();
// Moves the manual clock to ms (nothing while the clock is real).
void PlatformClock_Set(uint64_t ms);
// Moves either clock on by ms; the real clock keeps running from there, so a
// test can skip a long time-out while real threads go on working.
void PlatformClock_Advance(uint64_t ms);

// The longest real sleep (ms) of a thread that waits remainingMs more on this
// clock before it reads the clock again: remainingMs itself while the clock is
// real.
uint32_t PlatformClock_WaitSliceMs(uint64_t remainingMs);

// The test clock of whole-program runs: the manual clock, started at a fixed
// reading, whose calendar date is dateSeconds (seconds since 1 January 1970,
// the same in every zone) plus the time that has passed on it. Time passes
// only while the thread that started it (the game thread) waits: its sleeps
// and frame waits move the clock on instead of sleeping, and a run of reads
// without a wait between them counts as spinning on the clock and moves it on
// by a millisecond. Other threads' waits sleep for real and see the game
// thread's time.
void PlatformClock_UseTestClock(int64_t dateSeconds);
bool PlatformClock_IsTest();
// A wait of ms by the calling thread: on the test clock's thread the clock
// moves on by ms and the result is true, so the caller does not sleep; false
// everywhere else.
bool PlatformClock_SkipWait(uint64_t ms);
// A look at something that changes only as time passes (a sound playing to
// its end): it counts as a read of the clock, so that a loop that waits for
// the change spins on the test clock and ends.
void PlatformClock_NotePoll();
// The milliseconds the test clock has moved on because its thread spun on it
// (runs of reads without a wait), since it started: a wait that sleeps adds
// none, so a test can tell a wait that sleeps from one that spins.
uint64_t PlatformClock_SpunMilliseconds();
// What keeps pace with the test clock in place of a real device's own pace
// (the sound output): called on the test clock's thread each time the clock
// moves on, with its new reading in milliseconds, but never from within its
// own call. Null removes it.
using PlatformClockMovedProc = void (*)(uint64_t nowMs);
void PlatformClock_SetTestClockMoved(PlatformClockMovedProc proc);

// Test seam below the clock: a counter with its frequency and a system
// millisecond source, read through the fine clocks' drift correction. Setting
// one (or null for the real clock) restarts the drift correction as on a first
// read. The source is copied.
struct PlatformClockSource {
    uint64_t (*counter)();
    uint64_t frequency;
    uint32_t (*milliseconds)();
};
void Platform_SetClockSource(const PlatformClockSource* source);
