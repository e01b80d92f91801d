// AngleBetween (the arctangent table) beside atan2f and the conversion to the
// game's whole degrees (0 up, clockwise, 0..359), over the same 4096 pairs of
// points in play. Goal: the table no slower than atan2f.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/ships/Geometry.h"

#include "platform/Forbidden.h"

namespace {

struct Pair {
    FloatPoint from, to;
};

// A fixed spread of points within 4000 units of the centre, from a small
// linear congruential sequence so that both sides see the same pairs.
std::vector<Pair> Pairs()
{
    std::vector<Pair> pairs(4096);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(seed >> 8) % 8000 - 4000);
    };
    for (Pair& p : pairs) p = {{next(), next()}, {next(), next()}};
    return pairs;
}

void BM_AngleBetween(benchmark::State& state)
{
    MakeTrigTables();
    const std::vector<Pair> pairs = Pairs();
    for (auto _ : state) {
        int32_t sum = 0;
        for (const Pair& p : pairs) sum += AngleBetween(p.from, p.to);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs.size()));
}
BENCHMARK(BM_AngleBetween);

int16_t Atan2Degrees(FloatPoint from, FloatPoint to)
{
    const float radians = atan2f(to.x - from.x, from.y - to.y);
    const auto degrees = static_cast<int32_t>(radians * 57.2957795f);
    return static_cast<int16_t>(degrees < 0 ? degrees + 360 : degrees);
}

void BM_Atan2f(benchmark::State& state)
{
    const std::vector<Pair> pairs = Pairs();
    for (auto _ : state) {
        int32_t sum = 0;
        for (const Pair& p : pairs) sum += Atan2Degrees(p.from, p.to);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs.size()));
}
BENCHMARK(BM_Atan2f);

}  // namespace

BENCHMARK_MAIN();
