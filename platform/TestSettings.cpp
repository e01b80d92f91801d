/*
 * Reads the environment settings that fix the random seed and the clock for repeatable runs. The
 * seed is only parsed and handed back, while the clock setting is parsed field by field and then
 * starts the test clock.
 */
#include "platform/TestSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/Process.h"

#include "platform/Forbidden.h"

namespace {

constexpr const char* kDefaultDate = "2006-06-24T12:00:00";

// Reads exactly `digits` decimal digits within [low, high] and the separator after them.
bool ReadField(const char*& at, int digits, int32_t low, int32_t high, char separator, int32_t* value)
{
    int32_t number = 0;
    for (int i = 0; i < digits; ++i, ++at) {
        // The terminator is no digit either, so a short text fails here before anything past its
        // end is read.
        if (*at < '0' || *at > '9') return false;
        number = number * 10 + (*at - '0');
    }
    if (*at != separator || number < low || number > high) return false;
    // For the last field the separator is the terminator itself, which rejects trailing text, and
    // the position stays on it.
    if (separator != '\0') ++at;
    *value = number;
    return true;
}

}  // namespace

bool TestRandomSeed(uint32_t* seed)
{
    const char* text = Platform_GetEnvironment("HALCYRA_RANDOM_SEED");
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    // strtoull accepts a minus sign and negates, so "-1" would otherwise pass as a huge number.
    if (*end != '\0' || *text == '-') return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

bool ParseTestClockDate(const char* text, int64_t* seconds)
{
    int32_t year, month, day, hour, minute, second;
    const char* at = text;
    // Each call moves the position past its separator, so the fields must be read in this order,
    // and the first failure ends the chain.
    if (!ReadField(at, 4, 1970, 9999, '-', &year) || !ReadField(at, 2, 1, 12, '-', &month) ||
        !ReadField(at, 2, 1, 31, 'T', &day) || !ReadField(at, 2, 0, 23, ':', &hour) ||
        !ReadField(at, 2, 0, 59, ':', &minute) || !ReadField(at, 2, 0, 59, '\0', &second)) {
        return false;
    }
    *seconds = Platform_DateToSeconds(year, month, day, hour, minute, second);
    return true;
}

bool StartTestClockFromSettings()
{
    const char* text = Platform_GetEnvironment("HALCYRA_TEST_CLOCK");
    // Only an unset variable leaves the clock alone; an empty one counts as a bad date and gets
    // the default.
    if (text == nullptr) return false;
    int64_t date = 0;
    if (!ParseTestClockDate(text, &date)) {
        std::fprintf(stderr, "HALCYRA_TEST_CLOCK=%s is not a date; the test clock starts at %s\n", text, kDefaultDate);
        ParseTestClockDate(kDefaultDate, &date);
    }
    PlatformClock_UseTestClock(date);
    return true;
}
