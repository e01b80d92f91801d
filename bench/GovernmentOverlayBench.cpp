// The star map's government overlay on a universe at the system table's
// capacity: 2,048 explored systems of 16 governments (pairs of them allied,
// a quarter with small discs) spread over twice the map, at scale 1.0. Each
// figure is set against one full-screen 640 x 480 16-bit CopyBits
// ("x_copybits"). Goals: the quick pass under 40 x, one step of the fine pass
// under 2 x; the whole fine pass and painting the fine grid are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "bench/FastestBatch.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/OverlayGrid.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapState.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;
constexpr int kGovernments = 16;
// The map area of the star map dialog, roughly.
constexpr Rect kArea{24, 8, 456, 520};

struct OverlayUniverse {
    OffscreenBuffer screen{};

    OverlayUniverse()
    {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitArrays();
        InitObjects();
        const Rect all{0, 0, kHeight, kWidth};
        NewOffscreen(&screen, 0, 16, &all);
        StellarAt(0).exists = StellarAt(0).active = 1;
        for (int16_t g = 0; g < kGovernments; ++g) {
            Government& govt = Governments[g];
            govt.exists = 1;
            std::fill(std::begin(govt.classes), std::end(govt.classes), int16_t{-1});
            std::fill(std::begin(govt.allyClasses), std::end(govt.allyClasses), int16_t{-1});
            govt.classes[0] = g;
            govt.allyClasses[0] = static_cast<int16_t>(g ^ 1);
            govt.flags2 = g % 4 == 3 ? 0x2 : 0x0;
            govt.color[0] = static_cast<uint8_t>(g * 16);
            govt.color[1] = static_cast<uint8_t>(255 - g * 16);
            govt.color[2] = static_cast<uint8_t>(g * 97);
        }
        for (int16_t i = 0; i < kSystemCount; ++i) {
            StarSystem& s = SystemAt(i);
            s.defined = s.active = s.mapShown = 1;
            s.explored = 1;
            s.government = static_cast<int16_t>((i / 7) % kGovernments);
            s.stellars[0] = 0;
            s.x = static_cast<int16_t>((i * 389) % 1024 - 512);
            s.y = static_cast<int16_t>((i * 151) % 896 - 448);
        }
        MapScale = 1.0;
        StarMapCenter = Point{0, 0};
        Prefs.starMapSwitch = 1;
    }
};

OverlayUniverse& Universe()
{
    static OverlayUniverse* universe = new OverlayUniverse;  // lives for the program
    return *universe;
}

template <typename Call>
void Measure(benchmark::State& state, int32_t calls, Call call)
{
    Universe();
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    const double yardstick = CopyBitsMicroseconds();
    state.counters["copybits_us"] = yardstick;
    state.counters["x_copybits"] = FastestBatch(calls, call) / yardstick;
}

// The fine pass from its start to the step that asks for the redraw.
void RunFinePass()
{
    StartGovernmentOverlay(kArea);
    while (!RefineGovernmentOverlay(kArea)) {
    }
}

void BM_OverlayQuickPass(benchmark::State& state)
{
    Measure(state, 50, [] { StartGovernmentOverlay(kArea); });
}
BENCHMARK(BM_OverlayQuickPass)->Unit(benchmark::kMicrosecond);

// One system of the fine pass; the pass starts over once it is finished.
void BM_OverlayFineStep(benchmark::State& state)
{
    Measure(state, 500, [] {
        if (OverlayCoarseDone == 0 || OverlayProgress >= kOverlayFineDone) {
            StartGovernmentOverlay(kArea);
            RefineGovernmentOverlay(kArea);
        }
        RefineGovernmentOverlay(kArea);
    });
}
BENCHMARK(BM_OverlayFineStep)->Unit(benchmark::kMicrosecond);

void BM_OverlayWholeFinePass(benchmark::State& state)
{
    Measure(state, 1, RunFinePass);
}
BENCHMARK(BM_OverlayWholeFinePass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawFineOverlay(benchmark::State& state)
{
    Universe();
    RunFinePass();
    BeginOffscreenDrawing(&Universe().screen);
    Measure(state, 50, [] { DrawGovernmentOverlay(kArea); });
    EndOffscreenDrawing();
}
BENCHMARK(BM_DrawFineOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
