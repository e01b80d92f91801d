// A profiler section's ProfileBegin/ProfileEnd pair beside the two clock reads
// it cannot do without. Goal: the pair under 1.5 x the two reads; the counter
// "x_two_reads" gives the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "game/flow/Profiler.h"
#include "platform/PlatformCore.h"

namespace {

void TwoReads()
{
    benchmark::DoNotOptimize(Platform_Microseconds());
    benchmark::DoNotOptimize(Platform_Microseconds());
}

// Nanoseconds of two clock reads, the yardstick of the ratio.
double TwoReadsNanoseconds()
{
    constexpr int32_t kRounds = 1000000;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kRounds; ++i) TwoReads();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kRounds;
}

void BM_ProfilePair(benchmark::State& state)
{
    ProfileReset();
    const double yardstick = TwoReadsNanoseconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ProfileBegin(13);
        ProfileEnd(13);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["x_two_reads"] = spent.count() / static_cast<double>(state.iterations()) / yardstick;
}
BENCHMARK(BM_ProfilePair);

void BM_TwoClockReads(benchmark::State& state)
{
    for (auto _ : state) TwoReads();
}
BENCHMARK(BM_TwoClockReads);

}  // namespace

BENCHMARK_MAIN();
