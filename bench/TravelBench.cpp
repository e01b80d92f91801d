// One arrival from hyperspace in a generated universe with every table at
// capacity: 2048 systems on a 64 x 32 grid, each linked to its neighbours
// and holding one stellar of its own (copied from the sample's ordinary
// stellars), 512 crons of every kind, 256 running disasters, 128 ranks and
// owned outfits, at 800 x 600, 16 bits. The player's class is made heavy
// enough for a trip of three days, so three days of the whole universe pass.
//
// BM_HyperspaceArrival: ArriveFromHyperspace from system 0 to system 1; the
// player and the ship table are put back before each arrival, outside the
// timing. BM_ScreenCopy: one copy of an 800 x 600 16-bit screen, the
// yardstick; the arrival reports its time against it ("x_copy"). Goal: under
// 20 x the copy (a frame or two, never a stall).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bench/BenchDailyRules.h"
#include "bench/BenchFlightWorld.h"
#include "bench/BenchGridGalaxy.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/GameDate.h"
#include "game/player/Hyperspace.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Population.h"
#include "game/ships/ShipEquipment.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr int16_t kSpacing = 24;
constexpr int16_t kHeavyClass = 250;  // mass: two days more than one

std::vector<Stellar> OrdinaryStellars()
{
    std::vector<Stellar> found;
    for (int16_t s = 0; s < kStellarCount; ++s)
        if (StellarAt(s).exists != 0 && !IsGateOrWormhole(StellarAt(s))) found.push_back(StellarAt(s));
    return found;
}

void GenerateSystems()
{
    const StarSystem model = SystemAt(0);
    const std::vector<Stellar> stellars = OrdinaryStellars();
    for (int16_t i = 0; i < kSystemCount; ++i) {
        StarSystem& s = SystemAt(i);
        s = model;
        s.defined = s.active = 1;
        s.x = static_cast<int16_t>((i % kBenchGridWidth) * kSpacing);
        s.y = static_cast<int16_t>((i / kBenchGridWidth) * kSpacing);
        s.baseSystem = i;
        s.nextEquivalent = -1;
        s.explored = 0;
        s.dailyCounter = 30000;
        LinkGridSystem(s, i);
        Stellar& st = StellarAt(i);
        st = stellars[static_cast<size_t>(i) % stellars.size()];
        st.index = i;
        st.exists = st.active = 1;
        st.systemIndex = i;
        st.sprite = nullptr;
        st.dominated = i % 4 == 0 ? 1 : 0;
        st.tribute = 10;
        st.regenCountdown = -1;
    }
}

struct TravelWorld {
    std::array<ShipObject, kShipSlots> ships{};

    TravelWorld()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        FrameStep = 1.0;
        RandomSeed = 4242;
        GenerateSystems();
        FillDailyRules();
        ShipObject& player = Ships[0];
        ShipClasses[player.shipClass].mass = kHeavyClass;
        player.systemIndex = 0;
        player.x = 3000.0f;
        player.y = 0.0f;
        player.navMode = 3;
        player.navTarget = 0;
        player.fuel = 1000.0f;
        player.credits = 100000;
        ClearSystemShips(1, 1);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) ships[static_cast<size_t>(slot)] = Ships[slot];
    }
    void Restore() const
    {
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Ships[slot] = ships[static_cast<size_t>(slot)];
    }
};

void BM_HyperspaceArrival(benchmark::State& state)
{
    static const TravelWorld* world = new TravelWorld;  // lives for the program
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        world->Restore();
        state.ResumeTiming();
        const uint64_t start = Platform_Microseconds();
        ArriveFromHyperspace(Ships[0]);
        benchmark::ClobberMemory();
        spent += static_cast<double>(Platform_Microseconds() - start);
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    state.counters["days"] = GetJumpDays(0);
    state.counters["system"] = Ships[0].systemIndex;
}
BENCHMARK(BM_HyperspaceArrival)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
