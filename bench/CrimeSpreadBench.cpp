// CommitCrime over a generated map of 2,048 systems, with a penalty large enough for the spread to reach every system,
// beside a plain breadth-first walk over the same links. Goal: within 4 x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Crime.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kKind = 1;
constexpr int kLinks = 4;

// A tree of four branches below every system, each linked back to its
// parent: the spread, depth first, reaches every system within six jumps.
void MakeMap()
{
    InitArrays();
    InitObjects();
    Governments[0].crimePenalty[kKind] = 32000;
    for (int s = 0; s < kSystemCount; ++s) {
        StarSystem& sys = SystemAt(s);
        sys.active = 1;
        sys.government = 0;
        sys.baseSystem = -1;
        sys.nextEquivalent = -1;
        std::fill(std::begin(sys.links), std::end(sys.links), int16_t{-1});
        if (s > 0) sys.links[0] = static_cast<int16_t>((s - 1) / kLinks);
        for (int i = 1; i <= kLinks; ++i)
            if (kLinks * s + i < kSystemCount) sys.links[i] = static_cast<int16_t>(kLinks * s + i);
    }
}

void BM_CommitCrime(benchmark::State& state)
{
    MakeMap();
    for (auto _ : state) {
        std::memset(PlayerLegalRecord, 0, kSystemCount * sizeof PlayerLegalRecord[0]);
        CommitCrime(0, 0, kKind, -1);
        benchmark::DoNotOptimize(PlayerLegalRecord[kSystemCount - 1]);
    }
    state.counters["reached"] = static_cast<double>(
        std::count_if(PlayerLegalRecord, PlayerLegalRecord + kSystemCount, [](int16_t r) { return r != 0; }));
    DisposeArrays();
}
BENCHMARK(BM_CommitCrime);

void BM_BreadthFirstWalk(benchmark::State& state)
{
    MakeMap();
    std::vector<int16_t> queue(kSystemCount);
    std::vector<uint8_t> seen(kSystemCount);
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), uint8_t{0});
        size_t head = 0;
        size_t tail = 0;
        queue[tail++] = 0;
        seen[0] = 1;
        while (head < tail) {
            const int16_t s = queue[head++];
            PlayerLegalRecord[s] = static_cast<int16_t>(PlayerLegalRecord[s] - 1);
            for (int16_t link : SystemAt(s).links) {
                if (link != -1 && seen[static_cast<size_t>(link)] == 0) {
                    seen[static_cast<size_t>(link)] = 1;
                    queue[tail++] = link;
                }
            }
        }
        benchmark::DoNotOptimize(PlayerLegalRecord[kSystemCount - 1]);
    }
    DisposeArrays();
}
BENCHMARK(BM_BreadthFirstWalk);

}  // namespace

BENCHMARK_MAIN();
