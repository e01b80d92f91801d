// EnsureActiveSystem over a universe filled to every table's capacity, each
// record carrying a test expression of a few terms: 2,048 systems (in pairs
// at one map position, the second in play while a bit is set), 768 ship
// classes, 1,024 persons, 256 fleets, 1,000 missions and 32 nebulae, 5,128
// tests in all. The player's system is one whose test fails, so the move to
// its equivalent runs too. The time of one refresh is reported against the
// yardstick ("x_copy"), one copy of a 640 x 480 16-bit screen. Goal: under
// 20 x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/BenchFlightWorld.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/StoryState.h"
#include "platform/PlatformCore.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;

void SetExpression(char* field, int size, const std::string& text)
{
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(size - 1)));
}

// A test of the usual shape: a few bits, a negation and a group.
std::string Test(int i)
{
    return "b" + std::to_string(i % 9000) + " & !b" + std::to_string(i % 97 + 9000) + " | (b1 & b2)";
}

void FillUniverse()
{
    InitArrays();
    InitObjects();
    std::memset(ControlBits, 0, 10000);
    for (int16_t s = 0; s < kSystemCount; ++s) {
        StarSystem& sys = SystemAt(s);
        sys.defined = 1;
        sys.x = static_cast<int16_t>(s / 2);
        sys.baseSystem = static_cast<int16_t>(s - s % 2);
        sys.nextEquivalent = static_cast<int16_t>(s % 2 == 0 ? s + 1 : -1);
        std::fill(std::begin(sys.stellars), std::end(sys.stellars), int16_t{-1});
        sys.stellars[0] = static_cast<int16_t>(s - s % 2);
        SetExpression(sys.visibility, kExpressionSize, s % 2 == 0 ? "!b7 & " + Test(s) : "b7 | " + Test(s));
    }
    for (int c = 0; c < kShipClassCount; ++c) {
        ShipClasses[c].techLevel = 1;
        SetExpression(ShipClasses[c].appearanceTest, kExpressionSize, Test(c));
    }
    for (int p = 0; p < kPersonCount; ++p) {
        PersonAt(p).exists = 1;
        SetExpression(PersonAt(p).activation, kExpressionSize, Test(p));
    }
    for (int f = 0; f < kFleetCount; ++f) {
        Fleets[f].leaderClass = 0;
        SetExpression(Fleets[f].activation, kExpressionSize + 1, Test(f));
    }
    for (int m = 0; m < kMissionCount; ++m) {
        MissionDef[m].availStellar = -1;
        SetExpression(MissionDef[m].availabilityTest, kExpressionSize, Test(m));
    }
    for (int n = 0; n < kNebulaCount; ++n) {
        Nebulae[n].mapWidth = Nebulae[n].mapHeight = 10;
        SetExpression(Nebulae[n].activation, kExpressionSize, Test(n));
    }
    ControlBits[7] = 1;
    ControlBits[1] = ControlBits[2] = 1;
}

void BM_EnsureActiveSystem(benchmark::State& state)
{
    FillUniverse();
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    for (auto _ : state) {
        Ships[0].systemIndex = 0;  // out of play while bit 7 is set
        const uint64_t start = Platform_Microseconds();
        EnsureActiveSystem();
        benchmark::ClobberMemory();
        spent += static_cast<double>(Platform_Microseconds() - start);
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    DisposeArrays();
}
BENCHMARK(BM_EnsureActiveSystem)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
