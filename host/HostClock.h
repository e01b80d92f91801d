// Clocks of the host system: a monotonic high-resolution counter, the system
// millisecond count and the calendar date in local time and in UTC.
#pragma once
#include <cstdint>

// The performance counter: monotonic, counting HostClock_CounterFrequency() per second.
uint64_t HostClock_Counter();
uint64_t HostClock_CounterFrequency();
// The system millisecond count; wraps at 32 bits.
uint32_t HostClock_Milliseconds();

struct HostDate {
    int32_t year;    // e.g. 2026
    int32_t month;   // 1-12
    int32_t day;     // 1-31
    int32_t hour;    // 0-23
    int32_t minute;  // 0-59
    int32_t second;  // 0-60
};
// The current date and time in the local zone and in UTC.
void HostClock_LocalDate(HostDate* date);
void HostClock_UTCDate(HostDate* date);
