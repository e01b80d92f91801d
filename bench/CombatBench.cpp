// A battle on the sample universe at 800 x 600, 16 bits: 64 ships of the
// sample classes over the flight view, two governments facing each other,
// and 0, 32, 64 or 128 live shots (the argument) of four weapons, one in
// each shot layer, each fired by a ship of the other side at a ship it
// crosses: even shots sit on their target's centre and hit it, odd ones graze
// its edge, and point-defence shots meet seekers.
//
// BM_Combat: one step's combat work, the collision pass of the 15 layer
// pairs the flight tests, HandleShip for slots 1..63 and HandleShot for the
// whole pool (spent shots only end). Ships, shots and the effect pools are
// put back before every iteration, outside the timed region, so that each
// one meets the same battle; the time of each part is reported beside the
// whole ("collide_us", "ships_us", "shots_us"). BM_ScreenCopy: one copy of an 800 x 600 16-bit
// screen, the yardstick; BM_Combat reports its time against it ("x_copy").
// Goals: under 2 x the copy at 128 shots, and the 128-shot time within 4.5 x
// of the 32-shot time.
//
// The crowded frame: the same battle with its 128 shots, every ship's beam at
// its foe (the 64 beams of the pool), 16 asteroids and 64 cargo boxes among
// the ships. BM_Beams: one HandleBeams pass that draws. BM_CrowdedFrame: one
// UpdateFrame that draws, then the world's render and PostAnimate; it
// reports the update ("update_x_copy") and the whole frame ("x_copy")
// against the copy. Goals: HandleBeams under 0.5 x the copy, UpdateFrame
// under 3 x, the whole frame under 15 x.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/Beams.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipDisplay.h"
#include "game/ships/ShipSimulation.h"
#include "game/ships/ShipSlots.h"
#include "game/ships/Shots.h"
#include "sprites/Collisions.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr int16_t kSystem = 0;
constexpr int16_t kSides[] = {0, 1};  // government indexes
// Pulse cannon (shot layer), seeker (guided layer), flak turret (aimed: the
// upper layer, as every class here asks) and point defence (its own layer).
constexpr int16_t kWeaponsFired[] = {0, 2, 3, 4};
constexpr int16_t kPointDefence = 4;
constexpr uint16_t kClassUpperShots = 0x0040;  // third class flags word

// Classes that ordinary shots can hit and that have a hull to be hit on.
std::vector<int16_t> CombatClasses()
{
    std::vector<int16_t> classes;
    for (int16_t c = 0; c < kShipClassCount - 1; ++c) {
        if (ShipMasterSprites[kShipBaseSprite][c] == nullptr) continue;
        if ((ShipClasses[c].flags & kClassHitByStellarWeapons) != 0) continue;
        ShipClasses[c].flags3 |= kClassUpperShots;
        classes.push_back(c);
    }
    return classes;
}

struct Battle {
    std::array<ShipObject, kShipSlots> ships{};
    std::array<ShotObject, kShotCount> shots{};
    int32_t liveShots = -1;

    Battle()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        FrameStep = 1.0;  // fine frames: ships are hit pixel by pixel
        ThirdFrame = false;
        const std::vector<int16_t> classes = CombatClasses();
        for (int16_t slot = 0; slot < kShipSlots; ++slot)
            Crew(slot, classes[static_cast<size_t>(slot) % classes.size()]);
        // One step first, as ships that have flown a while: their attribute
        // caches are worked out.
        for (int16_t slot = 1; slot < kShipSlots; ++slot) HandleShip(slot);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
        for (int16_t slot = 0; slot < kShipSlots; ++slot) ships[static_cast<size_t>(slot)] = Ships[slot];
    }

    // The next ship, the last ship's ship 2: always one of the other side.
    static int16_t Foe(int16_t slot) { return static_cast<int16_t>(slot < kShipSlots - 1 ? slot + 1 : 2); }

    // An 8 x 8 grid over the view with the player in the middle, each ship
    // fighting its foe; every eighth ship flies as the player's escort.
    static void Crew(int16_t slot, int16_t shipClass)
    {
        ResetShipSlot(slot, kSystem);
        TakeShipClass(slot, shipClass);
        FitShipFromClass(slot);
        ShipObject& ship = Ships[slot];
        ship.government = slot == 0 ? int16_t{-1} : kSides[slot % 2];
        ship.leader = slot != 0 && slot % 8 == 0 ? int16_t{0} : int16_t{-1};
        ship.target = slot == 0 ? int16_t{-1} : Foe(slot);
        ship.x = slot == 0 ? 0.0f : static_cast<float>((slot % 8) * 90 - 360);
        ship.y = slot == 0 ? 0.0f : static_cast<float>((slot / 8) * 70 - 280);
        ship.vx = ship.vy = 0.0f;
        ship.heading = static_cast<float>((slot * 45) % 360);
        ship.desiredHeading = static_cast<int16_t>(ship.heading);
    }

    void RestoreShips() const
    {
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Ships[slot] = ships[static_cast<size_t>(slot)];
    }

    // Fires the shots once; later calls only put them back.
    void Arm(int32_t count)
    {
        if (count != liveShots) {
            RestoreShips();
            for (int16_t i = 0; i < kShotCount; ++i) Shots[i].life = -2.0f;
            for (int16_t i = 0; i < count; ++i) Fire(i);
            for (int16_t i = 0; i < kShotCount; ++i) shots[static_cast<size_t>(i)] = Shots[i];
            liveShots = count;
        }
        RestoreShips();
        for (int16_t i = 0; i < kShotCount; ++i) {
            Shots[i] = shots[static_cast<size_t>(i)];
            SetSpriteShown(Shots[i].sprite, false);
        }
        for (int16_t i = 0; i < kExplosionEntries; ++i) Explosions[i].framePosition = -1.0f;
        for (int16_t i = 0; i < kSmokeEntries; ++i) SmokeEntries[i].framePosition = -1.0f;
        ClearParticles(false);
        // Placed where they stand, without a step of motion.
        DisplayOnlyPass = true;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) HandleShipDisplay(slot);
        for (int16_t i = 0; i < count; ++i) HandleShot(i);
        DisplayOnlyPass = false;
        GameWorld->tickDue = 1;
    }

    // Shot i at ship 1 + i % 63, from its foe. A point-defence shot meets
    // the seeker fired two shots before it.
    static void Fire(int16_t i)
    {
        const auto target = static_cast<int16_t>(1 + i % (kShipSlots - 1));
        const int16_t owner = Foe(target);
        const int16_t weapon = kWeaponsFired[i % std::size(kWeaponsFired)];
        const int16_t shot = FireWeapon(owner, target, weapon, false);
        if (shot < 0) return;
        ShotObject& s = Shots[shot];
        const ShipObject& t = Ships[target];
        const float graze = i % 2 == 0 ? 0.0f : static_cast<float>(GetSpriteWidth(t.baseSprite) / 2);
        s.x = t.x + graze;
        s.y = t.y;
        s.interceptRoll = -1;
        if (weapon == kPointDefence && i >= 2) {
            s.x = Shots[i - 2].x;
            s.y = Shots[i - 2].y;
        }
    }

    // Shots that ended in the last pass (on a ship or a seeker), and live
    // shots armed.
    void Count(benchmark::State& state) const
    {
        double ended = 0;
        for (int16_t i = 0; i < kShotCount; ++i)
            ended += Shots[i].life < -1.5f && shots[static_cast<size_t>(i)].life > 0.0f ? 1 : 0;
        state.counters["ended"] = ended;
        double armed = 0;
        for (const ShotObject& s : shots) armed += s.life > 0.0f ? 1 : 0;
        state.counters["shots"] = armed;
    }
};

Battle& TheBattle()
{
    static Battle* battle = new Battle;  // lives for the program
    return *battle;
}

// Microseconds spent in each part of the combat step, summed over the run.
struct StepTimes {
    double collisions = 0.0;
    double ships = 0.0;
    double shots = 0.0;
};

void CombatStep(StepTimes& times)
{
    const uint64_t start = Platform_Microseconds();
    for (const LayerPair& pair : kCollisionPairs)
        CollideSpriteLayers(GameWorld, FlightLayers[pair.first], FlightLayers[pair.second]);
    const uint64_t collided = Platform_Microseconds();
    for (int16_t slot = 1; slot < kShipSlots; ++slot) HandleShip(slot);
    const uint64_t shipsDone = Platform_Microseconds();
    for (int16_t i = 0; i < kShotCount; ++i) HandleShot(i);
    benchmark::ClobberMemory();
    const uint64_t end = Platform_Microseconds();
    times.collisions += static_cast<double>(collided - start);
    times.ships += static_cast<double>(shipsDone - collided);
    times.shots += static_cast<double>(end - shipsDone);
}

void BM_Combat(benchmark::State& state)
{
    Battle& battle = TheBattle();
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    StepTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Arm(static_cast<int32_t>(state.range(0)));
        state.ResumeTiming();
        CombatStep(times);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["x_copy"] = (times.collisions + times.ships + times.shots) / n / yardstick;
    state.counters["collide_us"] = times.collisions / n;
    state.counters["ships_us"] = times.ships / n;
    state.counters["shots_us"] = times.shots / n;
    battle.Count(state);
}
BENCHMARK(BM_Combat)->Arg(0)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

constexpr int16_t kIonBeam = 1;  // a beam weapon of the sample universe
constexpr int32_t kCrowdShots = 128;

// Beams, asteroids and boxes on top of the armed battle: every ship beams its
// foe, asteroids and boxes lie between the ships' rows.
void ArmCrowd()
{
    TheBattle().Arm(kCrowdShots);
    for (int16_t i = 0; i < kBeamCount; ++i) Beams[i].life = -2;
    for (int16_t slot = 0; slot < kShipSlots; ++slot) CreateBeam(slot, Battle::Foe(slot), kIonBeam, 0, -1, -1);
    for (int16_t i = 0; i < kAsteroidCount; ++i) {
        AsteroidObject& a = Asteroids[i];
        a.inUse = 1;
        a.type = 0;
        a.x = static_cast<float>((i % 4) * 180 - 315);
        a.y = static_cast<float>((i / 4) * 140 - 245);
        a.dx = a.dy = 0.0f;
        a.spin = 0.5f;
        a.hitPoints = 30000;
    }
    for (int16_t i = 0; i < kCargoBoxCount; ++i) {
        CargoBox& box = CargoBoxes[i];
        box.x = static_cast<float>((i % 8) * 90 - 315);
        box.y = static_cast<float>((i / 8) * 70 - 245);
        box.dx = box.dy = 0.0f;
        box.life = 100.0f;
        box.systemIndex = kSystem;
        box.collectable = 0;
        box.spin = 1;
    }
}

// Beams that touched something in the last pass, and beams live.
void CountBeams(benchmark::State& state)
{
    double live = 0, hits = 0;
    for (int16_t i = 0; i < kBeamCount; ++i) {
        const BeamObject& beam = Beams[i];
        if (beam.life < 0) continue;
        live += 1;
        const double dx = beam.end.h - beam.start.h, dy = beam.end.v - beam.start.v;
        const WeaponType* weapon = BeamWeapon(beam);
        if (weapon != nullptr && dx * dx + dy * dy + 4.0 < double{weapon->beamLength} * weapon->beamLength) hits += 1;
    }
    state.counters["beams"] = live;
    state.counters["beams_hit"] = hits;
}

void BM_Beams(benchmark::State& state)
{
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ArmCrowd();
        state.ResumeTiming();
        const uint64_t start = Platform_Microseconds();
        HandleBeams(true);
        benchmark::ClobberMemory();
        spent += static_cast<double>(Platform_Microseconds() - start);
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations()) / yardstick;
    CountBeams(state);
}
BENCHMARK(BM_Beams)->Unit(benchmark::kMicrosecond);

void BM_CrowdedFrame(benchmark::State& state)
{
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double update = 0.0, whole = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ArmCrowd();
        state.ResumeTiming();
        const uint64_t start = Platform_Microseconds();
        UpdateFrame(true);
        const uint64_t updated = Platform_Microseconds();
        ProcessSpriteWorld(GameWorld);
        AnimateSpriteWorld(GameWorld);
        PostAnimate();
        benchmark::ClobberMemory();
        const uint64_t end = Platform_Microseconds();
        update += static_cast<double>(updated - start);
        whole += static_cast<double>(end - start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["update_x_copy"] = update / n / yardstick;
    state.counters["x_copy"] = whole / n / yardstick;
    CountBeams(state);
}
BENCHMARK(BM_CrowdedFrame)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
