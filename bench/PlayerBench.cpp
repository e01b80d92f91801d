// The player's ship on the sample universe at 800 x 600, 16 bits, among 63
// other ships of the sample classes spread over the view.
//
// BM_HandlePlayer: one frame of the player's handler with Space held and one
// unit of every primary weapon of the sample mounted (ammunition where the
// weapon takes it, every reload done), so that each fires on the frame. The
// ships, shots and beams are put back before every iteration, outside the
// timed region.
//
// BM_RecenterCoordinates: one re-centring with every pool full (64 ships, 128
// shots, 32 explosions, 64 boxes, 64 sparks, 32 trails, 64 beams) and the
// player past 15,000 units on both axes, half the objects near him and half
// far away; everything is put back before every iteration.
//
// BM_ScreenCopy: one copy of an 800 x 600 16-bit screen, the yardstick; both
// report their time against it ("x_copy"). Goal: each under 0.25 x the copy.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/KeyBindings.h"
#include "game/player/PlayerControl.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSlots.h"
#include "tests/support/KeyEvents.h"
#include "game/player/Recentring.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr int16_t kSystem = 0;
constexpr int16_t kSpaceKey = 57;
constexpr int16_t kUnloadedGuidance = -9999;
constexpr int16_t kBayGuidance = 99;
constexpr uint16_t kSecondaryWeapon = 0x0002;  // first flags word
constexpr int16_t kAmmoPerWeapon = 50;

// The loaded weapons that Space fires: neither secondary nor a bay (a bay
// launches a ship instead of firing).
std::vector<int16_t> PrimaryWeapons()
{
    std::vector<int16_t> primaries;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const WeaponType& weapon = Weapons[w];
        if (weapon.guidance == kUnloadedGuidance || weapon.guidance == kBayGuidance) continue;
        if ((weapon.flags & kSecondaryWeapon) != 0) continue;
        primaries.push_back(w);
    }
    return primaries;
}

// A ship of the class on an 8 x 8 grid over the view, the player (slot 0)
// in the middle.
void PlaceShip(int16_t slot, int16_t shipClass)
{
    ResetShipSlot(slot, kSystem);
    TakeShipClass(slot, shipClass);
    FitShipFromClass(slot);
    ShipObject& ship = Ships[slot];
    ship.x = slot == 0 ? 0.0f : static_cast<float>((slot % 8) * 90 - 360);
    ship.y = slot == 0 ? 0.0f : static_cast<float>((slot / 8) * 70 - 280);
    ship.vx = ship.vy = 0.0f;
    ship.heading = static_cast<float>((slot * 45) % 360);
    ship.desiredHeading = static_cast<int16_t>(ship.heading);
    ship.leader = -1;
}

struct PlayerScene {
    std::array<ShipObject, kShipSlots> ships{};
    int32_t primaries = 0;

    PlayerScene()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        FrameStep = 1.0;
        SetDefaultKeys();
        LoadKeyBindings();
        std::vector<int16_t> classes;
        for (int16_t c = 0; c < kShipClassCount - 1; ++c) {
            if (ShipClassLoaded(c)) classes.push_back(c);
        }
        for (int16_t slot = 0; slot < kShipSlots; ++slot)
            PlaceShip(slot, slot == 0 ? int16_t{0} : classes[static_cast<size_t>(slot) % classes.size()]);
        ShipObject& player = Ships[0];
        player.target = 1;
        for (const int16_t w : PrimaryWeapons()) {
            player.weapons[w].count = 1;
            player.weapons[w].reload = 0.0f;
            const int16_t ammoType = Weapons[w].ammoType;
            const int16_t ammoEntry = ammoType >= 0 && ammoType < kWeaponCount ? ammoType : w;
            player.weapons[ammoEntry].ammo = kAmmoPerWeapon;
            ++primaries;
        }
        for (int16_t slot = 0; slot < kShipSlots; ++slot) ships[static_cast<size_t>(slot)] = Ships[slot];
    }

    void Restore() const
    {
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Ships[slot] = ships[static_cast<size_t>(slot)];
        RestoreFiring();
    }
    // What a frame of fire changes: the player's record (reloads, position)
    // and the shot and beam pools. Cheap beside the frame, so it is put back
    // inside the timing, sparing the clock reads that pausing costs.
    void RestoreFiring() const
    {
        Ships[0] = ships[0];
        for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
        for (int16_t i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
    }
};

PlayerScene& TheScene()
{
    static PlayerScene* scene = new PlayerScene;  // lives for the program
    return *scene;
}

void BM_HandlePlayer(benchmark::State& state)
{
    const PlayerScene& scene = TheScene();
    scene.Restore();
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    SendKeyEvent(kSpaceKey, true);
    const uint64_t start = Platform_Microseconds();
    for (auto _ : state) {
        scene.RestoreFiring();
        HandlePlayer(0);
        benchmark::ClobberMemory();
    }
    const auto spent = static_cast<double>(Platform_Microseconds() - start);
    SendKeyEvent(kSpaceKey, false);
    int32_t shots = 0;
    for (int16_t i = 0; i < kShotCount; ++i) shots += Shots[i].life > 0.0f ? 1 : 0;
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    state.counters["weapons"] = scene.primaries;
    state.counters["shots"] = shots;  // fired on the last frame
}
BENCHMARK(BM_HandlePlayer)->Unit(benchmark::kMicrosecond);

// Every pool full; even entries stand near the player, odd ones far from
// him, so that both sides of the nearness test are taken.
struct FullPools {
    std::array<ShipObject, kShipSlots> ships{};
    std::array<ShotObject, kShotCount> shots{};
    std::array<EffectEntry, kExplosionEntries> explosions{};
    std::array<CargoBox, kCargoBoxCount> boxes{};
    std::array<EffectEntry, kSmokeEntries> sparks{};
    std::array<EffectEntry, kPodEntries> trails{};
    std::array<BeamObject, kBeamCount> beams{};

    static constexpr float kPlayerX = 15200.0f;
    static constexpr float kPlayerY = -15200.0f;

    static float Near(int i, float at) { return i % 2 == 0 ? at + static_cast<float>(i * 7 % 400) : -at; }

    FullPools()
    {
        TheScene();
        ShipObject& player = Ships[0];
        player.x = kPlayerX;
        player.y = kPlayerY;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            Ships[slot].x = Near(slot, kPlayerX);
            Ships[slot].y = Near(slot, kPlayerY);
        }
        for (int i = 0; i < kShotCount; ++i) {
            Shots[i].x = Near(i, kPlayerX);
            Shots[i].y = Near(i, kPlayerY);
            Shots[i].life = 40.0f;
        }
        const auto fill = [](EffectEntry* pool, int count) {
            for (int i = 0; i < count; ++i) {
                pool[i].x = Near(i, kPlayerX);
                pool[i].y = Near(i, kPlayerY);
                pool[i].framePosition = 0.0f;
                pool[i].life = 40.0f;
            }
        };
        fill(Explosions, kExplosionEntries);
        fill(SmokeEntries, kSmokeEntries);
        fill(Pods, kPodEntries);
        for (int i = 0; i < kCargoBoxCount; ++i) {
            CargoBoxes[i].x = Near(i, kPlayerX);
            CargoBoxes[i].y = Near(i, kPlayerY);
            CargoBoxes[i].life = 100.0f;
        }
        for (int i = 0; i < kBeamCount; ++i) {
            BeamObject& beam = Beams[i];
            beam.life = 1;
            beam.start.h = static_cast<int16_t>(Near(i, 14000.0f));
            beam.start.v = static_cast<int16_t>(Near(i, -14000.0f));
            beam.end.h = static_cast<int16_t>(beam.start.h - 100);
            beam.end.v = static_cast<int16_t>(beam.start.v + 100);
        }
        for (int i = 0; i < kShipSlots; ++i) ships[static_cast<size_t>(i)] = Ships[i];
        for (int i = 0; i < kShotCount; ++i) shots[static_cast<size_t>(i)] = Shots[i];
        for (int i = 0; i < kExplosionEntries; ++i) explosions[static_cast<size_t>(i)] = Explosions[i];
        for (int i = 0; i < kCargoBoxCount; ++i) boxes[static_cast<size_t>(i)] = CargoBoxes[i];
        for (int i = 0; i < kSmokeEntries; ++i) sparks[static_cast<size_t>(i)] = SmokeEntries[i];
        for (int i = 0; i < kPodEntries; ++i) trails[static_cast<size_t>(i)] = Pods[i];
        for (int i = 0; i < kBeamCount; ++i) beams[static_cast<size_t>(i)] = Beams[i];
    }

    void Restore() const
    {
        for (int i = 0; i < kShipSlots; ++i) Ships[i] = ships[static_cast<size_t>(i)];
        for (int i = 0; i < kShotCount; ++i) Shots[i] = shots[static_cast<size_t>(i)];
        for (int i = 0; i < kExplosionEntries; ++i) Explosions[i] = explosions[static_cast<size_t>(i)];
        for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i] = boxes[static_cast<size_t>(i)];
        for (int i = 0; i < kSmokeEntries; ++i) SmokeEntries[i] = sparks[static_cast<size_t>(i)];
        for (int i = 0; i < kPodEntries; ++i) Pods[i] = trails[static_cast<size_t>(i)];
        for (int i = 0; i < kBeamCount; ++i) Beams[i] = beams[static_cast<size_t>(i)];
    }
};

void BM_RecenterCoordinates(benchmark::State& state)
{
    static const FullPools* pools = new FullPools;  // lives for the program
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        pools->Restore();
        state.ResumeTiming();
        const uint64_t start = Platform_Microseconds();
        RecenterCoordinates();
        benchmark::ClobberMemory();
        spent += static_cast<double>(Platform_Microseconds() - start);
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    state.counters["player_x"] = Ships[0].x;  // -9,800 once re-centred
}
BENCHMARK(BM_RecenterCoordinates)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
