/*
 * Checks the memory budget worked out from a physical size, and that this machine's own budget
 * respects the lower bound.
 */
#include <gtest/gtest.h>

#include "host/HostMemory.h"

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

TEST(HostMemory, BudgetIsHalfThePhysicalMemoryWithinItsBounds)
{
    struct Case {
        uint64_t physical;
        size_t budget;
    };
    // Half of 2048 MiB + 2 is one byte over the cap, which tests the upper bound closely.
    const Case cases[] = {
        {0, 128 * kMiB},           // unknown
        {200 * kMiB, 128 * kMiB},  // at least 128 MiB
        {1024 * kMiB, 512 * kMiB},
        {2048 * kMiB + 2, 1024 * kMiB},
        {24576 * kMiB, 1024 * kMiB},  // would not fit 32 bits: capped
        {UINT64_MAX, 1024 * kMiB},
    };
    for (const Case& c : cases) EXPECT_EQ(HostMemory_BudgetForPhysicalMemory(c.physical), c.budget) << c.physical;
    EXPECT_GE(HostMemory_Budget(), 128 * kMiB);
}

}  // namespace
