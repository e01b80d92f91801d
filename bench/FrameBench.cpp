// One pass of the flight in a crowded system: the sample universe loaded as
// start-up loads it, 1024 x 768 at 16 bits on SDL's display-less driver, 63
// ships of the sample classes in the player's system (every fourth an escort
// of the player), 128 live shots, cargo boxes, asteroids and stellars, all
// moved and turned by the benchmark each pass. The pass is UpdateFrame(true),
// ProcessSpriteWorld, AnimateSpriteWorld and PresentScreen, measured against
// one memcpy of the 16-bit frame. Goals: the pass under 20 x the copy
// ("x_memcpy"), PresentScreen alone under 4 x ("present_x_memcpy"); each
// stage's share of the pass is reported too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/ScreenBounds.h"
#include "game/ships/FlightBackground.h"
#include "platform/PlatformCore.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 1024;
constexpr int16_t kHeight = 768;
constexpr int16_t kSystem = 0;
constexpr int kBoxes = 12;
constexpr int kStellars = 4;

std::mt19937 gRandom(1234);

int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(gRandom); }

// A sprite in motion: its place and velocity in the flight view.
struct Mover {
    Sprite* sprite;
    int32_t h;
    int32_t v;
    int32_t dh;
    int32_t dv;
};

struct CrowdedSystem {
    std::vector<Mover> movers;
    int32_t pass = 0;

    CrowdedSystem()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        Populate();
    }

    void Add(Sprite* sprite, int32_t speed)
    {
        if (sprite == nullptr) return;
        const int32_t width = RectWidth(GameWorld->screenRect);
        movers.push_back({sprite, Pick(0, width), Pick(0, kHeight), Pick(-speed, speed), Pick(-speed, speed)});
        SetSpriteShown(sprite, true);
    }

    void Populate()
    {
        std::vector<int16_t> classes;
        for (int16_t c = 0; c < kShipClassCount; ++c) {
            if (ShipMasterSprites[kShipBaseSprite][c] != nullptr) classes.push_back(c);
        }
        Ships[0].active = 1;
        Ships[0].systemIndex = kSystem;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            ShipObject& ship = Ships[slot];
            ship.active = 1;
            ship.systemIndex = kSystem;
            ship.shipClass = classes[static_cast<size_t>(slot) % classes.size()];
            const bool escort = slot % 4 == 0;
            ship.aiType = escort ? 6 : 1;
            ship.leader = escort ? 0 : -1;
            ShareSpriteFrames(ship.baseSprite, ShipMasterSprites[kShipBaseSprite][ship.shipClass]);
            Add(ship.baseSprite, 3);
        }
        for (int i = 0; i < kShotCount; ++i) {
            Shots[i].life = 100.0f;
            Add(Shots[i].sprite, 12);
        }
        for (int i = 0; i < kBoxes; ++i) {
            CargoBoxes[i].life = 100.0f;
            Add(CargoBoxes[i].sprite, 1);
        }
        CargoBoxesPresent = true;
        for (int i = 0; i < kAsteroidCount; ++i) {
            Asteroids[i].inUse = 1;
            Add(Asteroids[i].sprite, 2);
        }
        for (int i = 0; i < kStellars; ++i) {
            Systems[kSystem].stellars[i] = static_cast<int16_t>(i);
            Add(StellarSprites[i], 1);
        }
    }

    // Every sprite moves on, wrapping round the flight view, and shows its
    // next frame.
    void Move()
    {
        const int32_t width = RectWidth(GameWorld->screenRect);
        ++pass;
        for (Mover& m : movers) {
            m.h = (m.h + m.dh + width) % width;
            m.v = (m.v + m.dv + kHeight) % kHeight;
            PlaceSpriteAt(m.sprite, static_cast<int16_t>(m.h), static_cast<int16_t>(m.v));
            if (m.sprite->frameCount > 0) SelectSpriteFrame(m.sprite, pass % m.sprite->frameCount);
        }
    }
};

void BM_FlightPass(benchmark::State& state)
{
    static CrowdedSystem* crowd = new CrowdedSystem;  // lives for the program
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    enum Stage { kUpdate, kProcess, kAnimate, kPresent, kStages };
    double spent[kStages] = {};
    for (auto _ : state) {
        state.PauseTiming();
        crowd->Move();
        state.ResumeTiming();
        const uint64_t t0 = Platform_Microseconds();
        UpdateFrame(true);
        const uint64_t t1 = Platform_Microseconds();
        ProcessSpriteWorld(GameWorld);
        const uint64_t t2 = Platform_Microseconds();
        AnimateSpriteWorld(GameWorld);
        const uint64_t t3 = Platform_Microseconds();
        PresentScreen();
        const uint64_t t4 = Platform_Microseconds();
        benchmark::ClobberMemory();
        spent[kUpdate] += static_cast<double>(t1 - t0);
        spent[kProcess] += static_cast<double>(t2 - t1);
        spent[kAnimate] += static_cast<double>(t3 - t2);
        spent[kPresent] += static_cast<double>(t4 - t3);
    }
    const double passes = static_cast<double>(state.iterations());
    const double total = spent[kUpdate] + spent[kProcess] + spent[kAnimate] + spent[kPresent];
    state.counters["x_memcpy"] = total / passes / yardstick;
    state.counters["present_x_memcpy"] = spent[kPresent] / passes / yardstick;
    state.counters["share_update"] = spent[kUpdate] / total;
    state.counters["share_process"] = spent[kProcess] / total;
    state.counters["share_animate"] = spent[kAnimate] / total;
    state.counters["share_present"] = spent[kPresent] / total;
}
BENCHMARK(BM_FlightPass)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state)
{
    ScreenCopy copy(kWidth, kHeight);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.Bytes()));
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
