// The system's calendar clock, read directly: only for the test that checks
// the platform's dates follow it.
#pragma once
#include <chrono>
#include <cstdint>

inline int64_t SystemSecondsSince1970()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}
