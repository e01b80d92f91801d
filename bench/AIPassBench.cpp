// The AI's share of the frame update in a crowded system of the sample
// universe at 800 x 600, 16 bits: the player's start system holds 64 ships
// (the player and two of its escorts, a fleet of each of the three
// governments with its escorts, traders, and warships of all three
// governments), made from a fixed seed. The ships have errands, so that the
// goal and behaviour steps and the weapon scans run: warships fight a ship of
// the other side, traders head for the system's first stellar.
//
// BM_AIPass: 300 full steps' AI section each (the escorts' bookkeeping, every
// AI ship handled and one ship's odds worked out), with the ships moved by
// HandleShip between the steps outside the timing; the crowd and the seed are
// put back before each run (the benchmark's own time covers the ships'
// moves too). The argument is the AI thinning level. The time
// of one step's section is reported against the yardstick ("x_copy"), one
// copy of an 800 x 600 16-bit screen (BM_ScreenCopy). Goal: under 5 x the
// copy at thinning level 1 (the choosers, goal and behaviour steps, firing
// included). "slowest_x_copy" is the slowest step of the 300 (each step's
// time averaged over the runs, so that a moment lost to another process does
// not count) against the same yardstick.
//
// BM_AIPassChoosing: the same crowd with every ship but the player's escorts
// idle, so that each ship's own goal chooser decides what it does: warships
// and interceptors choose targets (each candidate's side strength walking
// the table), pirates look for prey, traders pick stellars. The first step,
// where all of them choose at once, is the slowest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "bench/BenchFlightWorld.h"
#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/Characters.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/data/WorldReset.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/Fleets.h"
#include "game/ships/ShipCreation.h"
#include "game/ships/ShipSimulation.h"
#include "game/ships/ShipSlots.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 800;
constexpr int16_t kHeight = 600;
constexpr uint32_t kSeed = 777;
constexpr int kFrames = 300;
constexpr uint8_t kCharacter[] = "\012Freelancer";
// The sample's fleets (one per government) and dudes.
constexpr int16_t kFleets[] = {0, 1, 2};
constexpr int16_t kConcordPatrol = 0;
constexpr int16_t kGuildTraders = 1;
constexpr int16_t kReaverRaiders = 2;
constexpr int16_t kEscortOfPlayer = 2;  // escorts of the player among the crowd
constexpr int16_t kConcord = 0;         // governments
constexpr int16_t kReavers = 2;

// The first AI ship in play whose government is the given one; -1 none.
int16_t FirstShipOf(int16_t government)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        if (Ships[slot].active != 0 && Ships[slot].government == government) return slot;
    return -1;
}

// The system's first stellar; -1 none.
int16_t FirstStellarOf(int16_t systemIndex)
{
    for (const int16_t stellar : SystemAt(systemIndex).stellars)
        if (stellar >= 0) return stellar;
    return -1;
}

// The Concord and the Reavers fight each other and everyone else trades; or
// all of them are idle and left to their choosers.
void GiveErrands(int16_t stellar, bool idle)
{
    const int16_t concordShip = FirstShipOf(kConcord);
    const int16_t reaverShip = FirstShipOf(kReavers);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.leader == 0) continue;
        const int16_t enemy = ship.government == kConcord ? reaverShip : ship.government == kReavers ? concordShip : -1;
        if (idle) {
            ship.aiGoal = kGoalHiJack;
            ship.target = ship.navTarget = -1;
        } else if (ship.aiType >= kAIWarship && enemy > 0) {
            ship.aiGoal = kGoalFightSh;
            ship.target = enemy;
        } else if (stellar >= 0) {
            ship.aiGoal = kGoalGoStel;
            ship.navTarget = stellar;
        }
    }
}

struct CrowdedSystem {
    using Table = std::array<ShipObject, kShipSlots>;
    Table fighting{};
    Table idle{};
    uint32_t seed = 0;
    int16_t aiShips = 0;

    CrowdedSystem()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        FrameStep = 1.0;
        InitPlayer(true);
        InitLegalStatus(true);
        ApplyStartingCharacter(kCharacter, true);
        RandomSeed = kSeed;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) Ships[slot].active = 0;
        const int16_t here = GetCurrentSystem();
        for (const int16_t fleet : kFleets) CreateFleet(here, fleet, -1, false);
        for (int16_t i = 0; i < kEscortOfPlayer; ++i) {
            const int16_t escort = CreateShipFromDude(kConcordPatrol, here, 0, true);
            if (escort > 0) {
                Ships[escort].leader = 0;
                Ships[escort].aiType = kAIEscort;
            }
        }
        // Then traders and warships in turn until the table is full; a Guild
        // ship every third turn flies as a warship.
        for (int16_t turn = 0; FindFreeShipSlot(0) > 0; ++turn) {
            const int16_t dude = turn % 3 == 0 ? kGuildTraders : turn % 3 == 1 ? kConcordPatrol : kReaverRaiders;
            const int16_t slot = CreateShipFromDude(dude, here, 0, true);
            if (slot <= 0) break;
            if (dude == kGuildTraders && turn % 9 == 0) Ships[slot].aiType = kAIWarship;
        }
        for (int16_t slot = 1; slot < kShipSlots; ++slot) aiShips += Ships[slot].active != 0 ? 1 : 0;
        for (const bool allIdle : {false, true}) {
            GiveErrands(FirstStellarOf(here), allIdle);
            Table& table = allIdle ? idle : fighting;
            for (int16_t slot = 0; slot < kShipSlots; ++slot) table[static_cast<size_t>(slot)] = Ships[slot];
        }
        seed = RandomSeed;
    }
    void Restore(bool allIdle) const
    {
        const Table& table = allIdle ? idle : fighting;
        for (int16_t slot = 0; slot < kShipSlots; ++slot) Ships[slot] = table[static_cast<size_t>(slot)];
        RandomSeed = seed;
    }
};

void MoveShips()
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        if (Ships[slot].active != 0 && Ships[slot].systemIndex == GetCurrentSystem()) HandleShip(slot);
}

void RunAIPass(benchmark::State& state, bool choosing)
{
    static const CrowdedSystem* crowd = new CrowdedSystem;  // lives for the program
    AIThinningLevel = static_cast<int16_t>(state.range(0));
    const double yardstick = ScreenCopy(kWidth, kHeight).Microseconds();
    double spent = 0.0;
    std::array<double, kFrames> byFrame{};
    for (auto _ : state) {
        state.PauseTiming();
        crowd->Restore(choosing);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            const uint64_t start = Platform_Microseconds();
            UpdateEscortFlags();
            RunShipAI();
            benchmark::ClobberMemory();
            const uint64_t took = Platform_Microseconds() - start;
            spent += static_cast<double>(took);
            byFrame[static_cast<size_t>(frame)] += static_cast<double>(took);
            MoveShips();
            AdvanceFrameCounter(DateTimeRec{});
        }
    }
    state.counters["x_copy"] = spent / static_cast<double>(state.iterations() * kFrames) / yardstick;
    const double slowest = *std::max_element(byFrame.begin(), byFrame.end());
    state.counters["slowest_x_copy"] = slowest / static_cast<double>(state.iterations()) / yardstick;
    state.counters["ships"] = crowd->aiShips + 1;
}

void BM_AIPass(benchmark::State& state) { RunAIPass(state, false); }
BENCHMARK(BM_AIPass)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_AIPassChoosing(benchmark::State& state) { RunAIPass(state, true); }
BENCHMARK(BM_AIPassChoosing)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ScreenCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
