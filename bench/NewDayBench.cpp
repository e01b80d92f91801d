// NewDay with every table at capacity (512 crons, 2048 active stellars, 768
// classes, 512 outfits, 256 disasters) beside a plain pass that writes the
// same fields with the same number of draws. Goal: within 4 x the plain pass.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchDailyRules.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/Calendar.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

// A world where every rule has work: crons of every kind (some with date
// windows, holdoffs or requirements), dominated and destroyed stellars,
// running and idle disasters, held ranks with salaries.
void FillWorld()
{
    InitArrays();
    InitObjects();
    RandomSeed = 4242;
    CurrentGameDate = GameDate{2300, 1, 1};
    Ships[0].shipClass = 0;
    Ships[0].credits = 100000;
    FillDailyRules();
    for (int i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        s.active = 1;
        s.dominated = i % 4 == 0 ? 1 : 0;
        s.tribute = 10;
        s.defenceSetting = 1005;
        s.maxStrength = 500;
        s.strength = i % 16 == 0 ? -1 : 500;
        s.regenDays = 10;
        s.regenCountdown = static_cast<int16_t>(i % 16 == 0 ? 30000 : -1);
    }
    for (int i = 0; i < kSystemCount; ++i) {
        SystemAt(i).active = 1;
        SystemAt(i).dailyCounter = 30000;
    }
}

void BM_NewDay(benchmark::State& state)
{
    FillWorld();
    for (auto _ : state) {
        NewDay();
        benchmark::DoNotOptimize(Outfits[kOutfitCount - 1].dailyRoll);
    }
    DisposeArrays();
}
BENCHMARK(BM_NewDay);

// The same fields written and the same draws taken, without the rules.
void BM_PlainDailyWrite(benchmark::State& state)
{
    FillWorld();
    for (auto _ : state) {
        AdvanceDate(&CurrentGameDate);
        for (int i = 0; i < kCronCount; ++i) {
            Cron& c = Crons[i];
            if (!c.active) c.active = RandomInt(101) < 0 ? 1 : 0;
            --c.countdown;
        }
        for (int i = 0; i < kDisasterCount; ++i) {
            Disasters[i].remaining = static_cast<int16_t>(RandomInt(100) - 100);
        }
        for (int i = 0; i < kStellarCount; ++i) {
            Stellar& s = StellarAt(i);
            s.dailyTotal = 0;
            s.dailyCount = 0;
            Ships[0].credits += s.dominated ? s.tribute : 0;
            if (s.dominated && s.defenceCount < 5) s.defenceCount += RandomInt(450) == 0 ? 1 : 0;
            s.strength = s.maxStrength;
        }
        for (int i = 0; i < kSystemCount; ++i) --SystemAt(i).dailyCounter;
        for (int i = 0; i < kShipClassCount; ++i) {
            ShipClasses[i].hireRoll = static_cast<int16_t>(RandomInt(100) + 1);
            ShipClasses[i].shipyardRoll = static_cast<int16_t>(RandomInt(100) + 1);
        }
        for (int i = 0; i < kOutfitCount; ++i) Outfits[i].dailyRoll = static_cast<int16_t>(RandomInt(100) + 1);
        benchmark::DoNotOptimize(Outfits[kOutfitCount - 1].dailyRoll);
    }
    DisposeArrays();
}
BENCHMARK(BM_PlainDailyWrite);

}  // namespace

BENCHMARK_MAIN();
