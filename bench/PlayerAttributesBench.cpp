// UpdatePlayerAttributes with all 512 outfits owned beside a plain sum of
// the same outfits' effects. Goal: within 4 x the plain pass.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/player/OutfitEffects.h"

#include "platform/Forbidden.h"

namespace {

// Every outfit owned, each with four effects of kinds that the recomputation
// looks at and kinds it passes over.
void OwnAllOutfits()
{
    InitArrays();
    InitObjects();
    const int16_t kinds[] = {1, 31, 24, 48, 6, 28, 2, 44};
    for (int o = 0; o < kOutfitCount; ++o) {
        PlayerOutfitCounts[o] = static_cast<int16_t>(1 + o % 3);
        for (int k = 0; k < 4; ++k) {
            Outfits[o].modifierType[k] = kinds[(o + k) % 8];
            Outfits[o].modifierValue[k] = static_cast<int16_t>(o % 200);
        }
    }
    for (int g = 0; g < kGovernmentCount; ++g) Governments[g].classes[0] = static_cast<int16_t>(g % 200);
    Ships[0].active = 1;
}

void BM_UpdatePlayerAttributes(benchmark::State& state)
{
    OwnAllOutfits();
    for (auto _ : state) {
        UpdatePlayerAttributes();
        benchmark::DoNotOptimize(PlayerAttributes.cachedFogLevel);
    }
    DisposeArrays();
}
BENCHMARK(BM_UpdatePlayerAttributes);

void BM_PlainEffectSum(benchmark::State& state)
{
    OwnAllOutfits();
    for (auto _ : state) {
        int32_t sum = 0;
        for (int o = 0; o < kOutfitCount; ++o) {
            if (PlayerOutfitCounts[o] <= 0) continue;
            for (int k = 0; k < 4; ++k) sum += Outfits[o].modifierType[k] * Outfits[o].modifierValue[k];
        }
        benchmark::DoNotOptimize(sum);
    }
    DisposeArrays();
}
BENCHMARK(BM_PlainEffectSum);

}  // namespace

BENCHMARK_MAIN();
