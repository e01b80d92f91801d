// Float to whole-number conversions that truncate toward zero, as the game's
// rules do, and stay defined for every input: a C++ conversion of NaN or of a
// value out of range is undefined behaviour. Out of range saturates; NaN
// gives 0.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t TruncToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}
