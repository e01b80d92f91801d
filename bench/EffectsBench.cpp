// The flight's effects in a crowded frame: full explosion, smoke and pod
// pools, a full particle pool, and the message line and both panels over
// the view, on the sample universe at 800 x 600, 16 bits. The effect passes
// (DrawExplosions, DrawSparks, DrawTrails), then ProcessSpriteWorld,
// AnimateSpriteWorld (whose hooks erase and lay the overlays and particles)
// and PostAnimate, measured against one 800 x 600 16-bit screen copy between
// two off-screen ports. Goals: the effect passes under 1 x the copy
// ("passes_x_copy"), the whole frame under 15 x ("frame_x_copy").
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/player/Pending.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Effects.h"
#include "game/ships/Overlays.h"
#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "sprites/Particles.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr int32_t kParticles = 1024;

// Every pool entry taken again, spread around the player, and every panel
// shown.
void FillPools(int32_t pass)
{
    for (int i = 0; i < kExplosionEntries; ++i) {
        const float x = static_cast<float>((i * 37 + pass) % 500 - 250);
        const float y = static_cast<float>((i * 53) % 400 - 200);
        if (Explosions[i].framePosition < 0.0f) AddExplosionEffect(x, y, -1, static_cast<int16_t>(i % 2), 0);
    }
    for (int i = 0; i < kSmokeEntries; ++i) {
        if (SmokeEntries[i].framePosition < 0.0f)
            AddSmokeEffect(static_cast<float>(i * 7 - 220), static_cast<float>(i * 5 - 160), 2, 0);
    }
    for (int i = 0; i < kPodEntries; ++i) {
        if (Pods[i].life < 0.0f) AddPodEffect(Ships[0]);
    }
    for (int32_t n = LiveParticleCount(); n < kParticles; n += 32)
        SpawnDebris(0, 0, 1.5f, 40, 60, 120, 0x7FE0, 32, 32, 40);
    StatusMessageLine.frames = 100;
    NavMapPanelCounter = 10;
    NavMapShownTick = TickCount();
    EscortPanelTime = 20;
}

double ScreenCopyMicroseconds()
{
    const Rect screen{0, 0, kHeight, kWidth};
    GrafPort* source = nullptr;
    GrafPort* destination = nullptr;
    if (NewGWorld(&source, 16, &screen) != kNoErr || NewGWorld(&destination, 16, &screen) != kNoErr) return 0.0;
    constexpr int32_t kRounds = 500;
    const uint64_t start = Platform_Microseconds();
    for (int32_t i = 0; i < kRounds; ++i) {
        CopyBits(GetGWorldPixMap(source), GetGWorldPixMap(destination), &screen, &screen, kModeCopy);
        benchmark::ClobberMemory();
    }
    const double each = static_cast<double>(Platform_Microseconds() - start) / kRounds;
    DisposeGWorld(source);
    DisposeGWorld(destination);
    return each;
}

void BM_EffectsFrame(benchmark::State& state)
{
    static const bool opened = (OpenBenchFlightWorld(kWidth, kHeight), true);
    benchmark::DoNotOptimize(opened);
    Ships[0].active = 1;
    const double yardstick = ScreenCopyMicroseconds();
    if (yardstick <= 0.0) {
        state.SkipWithError("no off-screen port");
        return;
    }
    double passes = 0.0, frame = 0.0;
    int32_t pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillPools(pass++);
        state.ResumeTiming();
        const uint64_t t0 = Platform_Microseconds();
        DrawExplosions();
        DrawSparks();
        DrawTrails();
        const uint64_t t1 = Platform_Microseconds();
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
        PostAnimate();
        const uint64_t t2 = Platform_Microseconds();
        benchmark::ClobberMemory();
        passes += static_cast<double>(t1 - t0);
        frame += static_cast<double>(t2 - t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["passes_x_copy"] = passes / n / yardstick;
    state.counters["frame_x_copy"] = frame / n / yardstick;
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
