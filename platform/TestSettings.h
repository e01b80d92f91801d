// The settings that make a whole-program run repeat exactly (docs/testing.md):
//   HALCYRA_RANDOM_SEED  the number the start-up reseed takes instead of the clock
//   HALCYRA_TEST_CLOCK   the test clock's date, "YYYY-MM-DDTHH:MM:SS"
#pragma once

#include <cstdint>

// True with the seed when HALCYRA_RANDOM_SEED holds a number (decimal, or hex
// after "0x"; taken modulo 2^32); false when it is unset or not a number.
bool TestRandomSeed(uint32_t* seed);

// Starts the test clock (PlatformClock_UseTestClock) on the calling thread
// when HALCYRA_TEST_CLOCK is set; true when it did. A value that is not a
// date is reported on standard error and the clock starts at the default
// date, 2006-06-24T12:00:00.
bool StartTestClockFromSettings();

// "YYYY-MM-DDTHH:MM:SS" as seconds since 1 January 1970; false when the text
// is not such a date.
bool ParseTestClockDate(const char* text, int64_t* seconds);
