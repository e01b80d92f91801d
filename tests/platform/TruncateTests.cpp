/*
 * Checks that TruncToInt32 drops the fraction toward zero, clamps values outside the int32_t range
 * and turns NaN into 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

TEST(TruncToInt32, TowardZeroSaturatingAndNaNZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int32_t result;
    };
    // 2147483647.5 and -2147483648.7 pass the limits only by their fraction, so plain truncation
    // already lands on INT32_MAX and INT32_MIN.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483646.9, 2147483646},
        {2147483647.5, INT32_MAX},
        {3e9, INT32_MAX},
        {inf, INT32_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.7, INT32_MIN},
        {-3e9, INT32_MIN},
        {-inf, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncToInt32(c.value), c.result) << c.value;
}

}  // namespace
