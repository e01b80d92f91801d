#include "platform/FixedPoint.h"

#include "platform/Forbidden.h"

int32_t FixedMulSat(int32_t a, int32_t b)
{
    const int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
    // The upper 32 bits, read as signed, decide whether bits 16-47 fit.
    const int64_t high = product >> 32;
    if (high >= 0x8000) return INT32_MAX;
    if (high < -0x8000) return INT32_MIN;
    return static_cast<int32_t>(product >> 16);
}
