/*
 * Takes elapsed time from the monotonic clock and dates from the calendar clock, so setting the
 * system date never moves the counter or the millisecond count.
 */
#include "host/HostClock.h"

#include <time.h>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;

uint64_t ReadNanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

void FillDate(const tm& fields, HostDate* date)
{
    // tm counts years from 1900 and months from 0: 126 and 0 become 2026 and 1.
    date->year = fields.tm_year + 1900;
    date->month = fields.tm_mon + 1;
    date->day = fields.tm_mday;
    date->hour = fields.tm_hour;
    date->minute = fields.tm_min;
    date->second = fields.tm_sec;
}

}  // namespace

uint64_t HostClock_Counter() { return ReadNanoseconds(CLOCK_MONOTONIC); }

uint64_t HostClock_CounterFrequency() { return kNanosecondsPerSecond; }

// The cast keeps the low 32 bits, so the count returns to 0 after about 49.7 days; unsigned
// differences stay right across one wrap.
uint32_t HostClock_Milliseconds() { return static_cast<uint32_t>(ReadNanoseconds(CLOCK_MONOTONIC) / 1000000u); }

void HostClock_LocalDate(HostDate* date)
{
    time_t now = time(nullptr);
    tm fields{};
    localtime_r(&now, &fields);
    FillDate(fields, date);
}

void HostClock_UTCDate(HostDate* date)
{
    time_t now = time(nullptr);
    tm fields{};
    gmtime_r(&now, &fields);
    FillDate(fields, date);
}
