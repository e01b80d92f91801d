// A yardstick for benchmarks that compare a call with another measured in the
// same program.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "platform/PlatformCore.h"

// Microseconds per call of the fastest of 20 batches of calls: the machine is
// shared, and the least disturbed batch is the one to compare.
template <typename Call>
double FastestBatch(int32_t calls, Call call)
{
    double best = 1e300;
    for (int batch = 0; batch < 20; ++batch) {
        const uint64_t start = Platform_Microseconds();
        for (int32_t i = 0; i < calls; ++i) {
            call();
            benchmark::ClobberMemory();
        }
        best = std::min(best, static_cast<double>(Platform_Microseconds() - start) / calls);
    }
    return best;
}
