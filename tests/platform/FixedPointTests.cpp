/*
 * Checks 16.16 fixed-point multiplication against a table of exact, floored and clamped products.
 */
#include "platform/FixedPoint.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedMulSat, ProductsAndBothSaturationEdges)
{
    struct Case {
        int32_t a;
        int32_t b;
        int32_t product;
    };
    // 0x8000 is 0.5, so its square 0x40000000 shifted right by 16 gives 0x4000, or 0.25. Doubling
    // -0x40000001 gives -0x80000002, below INT32_MIN, so it clamps.
    const Case cases[] = {
        {0x00020000, 0x00030000, 0x00060000},
        {0x00008000, 0x00008000, 0x00004000},
        {-0x00020000, 0x00030000, -0x00060000},
        {-1, 1, -1},  // bits 16-47 of -1: the product is floored
        {0x3FFFFFFF, 0x00020000, 0x7FFFFFFE},
        {0x40000000, 0x00020000, INT32_MAX},
        {0x7FFF0000, 0x00020000, INT32_MAX},
        {-0x40000000, 0x00020000, INT32_MIN},  // high word exactly -0x8000 still fits
        {-0x40000001, 0x00020000, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedMulSat(c.a, c.b), c.product) << std::hex << c.a << " * " << c.b;
    }
}

}  // namespace
