// One pass of the flight in a crowded system: the sample universe loaded as
// start-up loads it, 1024 x 768 at 16 bits on SDL's display-less driver, the
// player and 63 ships of the sample classes crewed and fitted in the player's
// system (every fourth an escort of the player, the rest flying their own
// way), 128 shots fired among them, cargo boxes, asteroids and stellars. The
// world moves on by the game's own pass; between passes, outside the timing,
// a ship that died or left and a shot that ran out or hit are put back as
// they began, so that every timed pass starts with the whole crowd: the ships
// and shots a pass starts with are reported ("ships", "shots"), and the shots
// that hit or ran out within it ("shots_ended"). The pass is
// UpdateFrame(true), ProcessSpriteWorld, AnimateSpriteWorld and
// PresentScreen, measured against one memcpy of the 16-bit frame. Goals: the
// pass under 20 x the copy ("x_memcpy"), PresentScreen alone under 4 x
// ("present_x_memcpy"); each stage's share of the pass is reported too.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/ScreenBounds.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"
#include "game/ships/Shots.h"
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
constexpr int16_t kWeapon = 0;  // the sample's pulse cannon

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
    std::array<ShipObject, kShipSlots> ships{};
    std::array<ShotObject, kShotCount> shots{};

    CrowdedSystem()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        Populate();
        for (int16_t slot = 0; slot < kShipSlots; ++slot) ships[static_cast<size_t>(slot)] = Ships[slot];
        for (int16_t i = 0; i < kShotCount; ++i) shots[static_cast<size_t>(i)] = Shots[i];
    }

    static bool InScene(const ShipObject& ship) { return ship.active != 0 && ship.systemIndex == kSystem; }

    // Puts back the ships and shots the last pass lost.
    void Revive()
    {
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            if (!InScene(Ships[slot])) Ships[slot] = ships[static_cast<size_t>(slot)];
        }
        for (int16_t i = 0; i < kShotCount; ++i) {
            if (Shots[i].life <= 0.0f) Shots[i] = shots[static_cast<size_t>(i)];
        }
    }

    static int32_t ShipsInScene()
    {
        int32_t count = 0;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) count += InScene(Ships[slot]) ? 1 : 0;
        return count;
    }

    static int32_t LiveShots()
    {
        int32_t count = 0;
        for (int16_t i = 0; i < kShotCount; ++i) count += Shots[i].life > 0.0f ? 1 : 0;
        return count;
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
        // The last class is the escape pod's, which is no ship to fly.
        std::vector<int16_t> classes;
        for (int16_t c = 0; c < kShipClassCount - 1; ++c) {
            if (ShipMasterSprites[kShipBaseSprite][c] != nullptr) classes.push_back(c);
        }
        for (int16_t slot = 0; slot < kShipSlots; ++slot) {
            ResetShipSlot(slot, kSystem);
            TakeShipClass(slot, classes[static_cast<size_t>(slot) % classes.size()]);
            FitShipFromClass(slot);
            ShipObject& ship = Ships[slot];
            if (slot == 0) continue;
            const bool escort = slot % 4 == 0;
            ship.aiType = escort ? 6 : 1;
            ship.leader = escort ? 0 : -1;
            ship.x = static_cast<float>(Pick(-kWidth / 2, kWidth / 2));
            ship.y = static_cast<float>(Pick(-kHeight / 2, kHeight / 2));
            ship.heading = static_cast<float>(Pick(0, 359));
        }
        // Each ship fires on the next: every shot starts at a ship's mount.
        for (int16_t i = 0; i < kShotCount; ++i) {
            const auto owner = static_cast<int16_t>(1 + i % (kShipSlots - 1));
            const auto target = static_cast<int16_t>(1 + (i + 1) % (kShipSlots - 1));
            FireWeapon(owner, target, kWeapon, false);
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
            SystemAt(kSystem).stellars[i] = static_cast<int16_t>(i);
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
    double ships = 0.0;
    double shots = 0.0;
    double lost = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        crowd->Revive();
        crowd->Move();
        ships += CrowdedSystem::ShipsInScene();
        shots += CrowdedSystem::LiveShots();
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
        state.PauseTiming();
        lost += kShotCount - CrowdedSystem::LiveShots();
        state.ResumeTiming();
        spent[kUpdate] += static_cast<double>(t1 - t0);
        spent[kProcess] += static_cast<double>(t2 - t1);
        spent[kAnimate] += static_cast<double>(t3 - t2);
        spent[kPresent] += static_cast<double>(t4 - t3);
    }
    const double passes = static_cast<double>(state.iterations());
    const double total = spent[kUpdate] + spent[kProcess] + spent[kAnimate] + spent[kPresent];
    state.counters["ships"] = ships / passes;
    state.counters["shots"] = shots / passes;
    state.counters["shots_ended"] = lost / passes;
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
