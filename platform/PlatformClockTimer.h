// Between the platform tool's open and close steps and its clocks: the clock
// base and the platform timer that every fine-clock read re-arms.
#pragma once
#include <cstdint>

// Takes the clock base, creates the platform timer and arms it: 0 or the
// timer's code.
int32_t PlatformClock_Open();
// Stops re-arming and disposes the platform timer (its thread has ended on return).
void PlatformClock_Close();
