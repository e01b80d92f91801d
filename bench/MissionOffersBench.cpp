// The mission work of a landing at a new stellar, on a universe at capacity:
// 2,048 systems on a 64 x 32 grid, each linked to its neighbours, in play by
// a test of a few terms and holding one landable stellar; eight governments
// in turn (each allied with one other, the enemy of another, a class of its
// own); 1,000 mission definitions, half at the mission computer and half
// elsewhere, whose place codes go through every family (fixed, random
// inhabited and uninhabited, of, allied with, not of, enemy of, same class
// and not same class as a government, none), each with an availability test
// and random cargo. For most random codes one stellar in eight qualifies.
//
// BM_LandingOffers: the landing's 1,000 rolls and PrepareMissionOffers (which
// refreshes the tests, fills both lists and prepares each listed offer).
// BM_EnsureActiveSystem: that refresh alone, on the same data, the yardstick
// the landing is reported against ("x_refresh"; goal: under 50 x).
// BM_StellarPicks: the stellar picks the landing makes, alone (every listed
// definition's random codes tried as its availability tests them, then picked
// for its offer); "share" is their part of the landing's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchGridGalaxy.h"
#include "bench/FastestBatch.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/StoryState.h"
#include "game/player/Util.h"
#include "platform/MMMemoryManager.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kGovernments = 8;
constexpr uint32_t kLandable = 0x1;
constexpr uint32_t kStation = 0x10;
constexpr uint32_t kUninhabited = 0x20;
constexpr int16_t kHere = 65;  // inside the grid, four neighbours

void SetExpression(char* field, const std::string& text)
{
    std::memset(field, 0, kExpressionSize);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), kExpressionSize - 1));
}

// A test of the usual shape that holds: a few bits, a negation and a group.
std::string Test(int i)
{
    return "b" + std::to_string(i % 97) + " & !b" + std::to_string(i % 89 + 9000) + " | (b1 & b2)";
}

void FillGovernments()
{
    for (int16_t g = 0; g < kGovernments; ++g) {
        Government& gov = Governments[g];
        gov.exists = 1;
        gov.classes[0] = static_cast<int16_t>(10 + g);
        gov.allyClasses[0] = static_cast<int16_t>(10 + (g ^ 1));
        gov.enemyClasses[0] = static_cast<int16_t>(10 + (g ^ 2));
    }
}

// Stellar i belongs to government i % 8; in each run of 64 the first eight
// are uninhabited, the next 48 stations and the last eight neither, so that
// every random code but "not of" and "not same class" finds one stellar in
// eight (or, with the government, seven in 64).
void FillSystemsAndStellars()
{
    for (int16_t i = 0; i < kSystemCount; ++i) {
        StarSystem& s = SystemAt(i);
        s.defined = 1;
        s.x = static_cast<int16_t>((i % kBenchGridWidth) * 24);
        s.y = static_cast<int16_t>((i / kBenchGridWidth) * 24);
        s.baseSystem = i;
        s.nextEquivalent = -1;
        s.government = static_cast<int16_t>(i % kGovernments);
        LinkGridSystem(s, i);
        SetExpression(s.visibility, Test(i));
        Stellar& st = StellarAt(i);
        st.exists = st.active = 1;
        st.systemIndex = i;
        st.government = s.government;
        const int16_t kind = static_cast<int16_t>((i / 8) % 8);
        st.flags = kLandable | (kind == 0 ? kUninhabited : 0) | (kind >= 1 && kind <= 6 ? kStation : 0);
    }
}

// Every place code family, with every government.
int16_t PlaceCode(int d)
{
    const auto g = static_cast<int16_t>((d / 10) % kGovernments);
    switch (d % 10) {
        case 0: return static_cast<int16_t>(128 + (d * 37) % kStellarCount);
        case 1: return -2;
        case 2: return -3;
        case 3: return static_cast<int16_t>(10000 + g);
        case 4: return static_cast<int16_t>(15000 + g);
        case 5: return static_cast<int16_t>(20000 + g);
        case 6: return static_cast<int16_t>(25000 + g);
        case 7: return static_cast<int16_t>(30000 + g);
        case 8: return static_cast<int16_t>(31000 + g);
        default: return -1;
    }
}

void FillMissions()
{
    for (int d = 0; d < kMissionCount; ++d) {
        MissionDefinition& def = MissionDef[d];
        def = MissionDefinition{};
        def.availStellar = -1;
        def.offerPlace = static_cast<int16_t>(d % 2);
        def.offerChance = 100;
        def.destCode = PlaceCode(d);
        def.returnCode = PlaceCode(d + 3);
        def.cargoTypeCode = 1000;
        def.cargoQuantityCode = -10;
        def.timeLimit = 10;
        def.payCode = 5000;
        def.legalRequirement = 0;
        def.priority = static_cast<int16_t>(d % 3);
        SetExpression(def.availabilityTest, Test(d));
    }
}

struct OfferWorld {
    OfferWorld()
    {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitArrays();
        InitObjects();
        std::memset(ControlBits, 0, kControlBitCount);
        for (int b = 0; b < 97; ++b) ControlBits[b] = 1;
        FillGovernments();
        FillSystemsAndStellars();
        FillMissions();
        Ships[0].active = 1;
        Ships[0].systemIndex = kHere;
        Ships[0].navTarget = kHere;
        Ships[0].credits = 100000;
        Ships[0].fuel = 300.0f;
        RandomSeed = 4242;
        EnsureActiveSystem();
    }
};

const OfferWorld& World()
{
    static const OfferWorld* world = new OfferWorld;  // lives for the program
    return *world;
}

void Land()
{
    RollMissionOffers();
    PrepareMissionOffers();
}

// The picks of one landing, as the availability test and the offer make them.
void PickListedPlaces()
{
    for (const auto& list : OfferedMissionLists) {
        for (int k = 0; k < kMissionCount && list[k] != -1; ++k) {
            const int16_t d = list[k];
            const MissionDefinition& def = MissionDef[d];
            for (int16_t code : {def.destCode, def.returnCode})
                if (code == -2 || code == -3 || code >= 1) PickMissionStellar(code, -1, -1, d);
            const int16_t dest = def.destCode == -1 ? int16_t{-1} : PickMissionStellar(def.destCode, kHere, -1, d);
            if (def.returnCode != -1) PickMissionStellar(def.returnCode, kHere, dest, d);
        }
    }
}

int16_t Listed()
{
    int16_t n = 0;
    for (const auto& list : OfferedMissionLists)
        for (int k = 0; k < kMissionCount && list[k] != -1; ++k) ++n;
    return n;
}

void BM_LandingOffers(benchmark::State& state)
{
    World();
    const double refresh = FastestBatch(20, EnsureActiveSystem);
    for (auto _ : state) {
        Land();
        benchmark::ClobberMemory();
    }
    const double landing = FastestBatch(5, Land);
    state.counters["x_refresh"] = landing / refresh;
    state.counters["listed"] = Listed();
}
BENCHMARK(BM_LandingOffers)->Unit(benchmark::kMicrosecond);

void BM_EnsureActiveSystem(benchmark::State& state)
{
    World();
    for (auto _ : state) {
        EnsureActiveSystem();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EnsureActiveSystem)->Unit(benchmark::kMicrosecond);

void BM_StellarPicks(benchmark::State& state)
{
    World();
    Land();
    for (auto _ : state) {
        PickListedPlaces();
        benchmark::ClobberMemory();
    }
    state.counters["share"] = FastestBatch(5, PickListedPlaces) / FastestBatch(5, Land);
}
BENCHMARK(BM_StellarPicks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
