// PresentScreen of a 1024 x 768 frame at 16 bits on SDL's display-less
// driver, which shows the frame in the window's own surface, beside one
// memcpy of the frame (BM_FrameCopy), the yardstick. Three frames: every pixel changed (as
// after a fade step or a new screen), a flight pass's changes (sixteen ships
// and shots of 48 x 48 spread over the view and the radar's 128 x 128, about
// 7% of the frame) and nothing changed (an idle screen). Goal: a flight
// pass's frame within 2 x the copy. Only PresentScreen is timed, not the
// drawing between presents.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "host/HostDisplay.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

struct Area {
    int32_t x, y, width, height;
};

void OpenDisplay()
{
    static const bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        CreateGameWindow();
        SetDisplayMode(kWidth, kHeight, 16, kDisplayNotStored);
        PresentScreen();
        return true;
    }();
    (void)opened;
}

std::vector<Area> FlightPassAreas()
{
    std::vector<Area> areas;
    for (int32_t i = 0; i < 16; ++i) areas.push_back({37 + (i * 211) % 760, 29 + (i * 157) % 700, 48, 48});
    areas.push_back({860, 10, 128, 128});
    return areas;
}

// Each pass fills the areas with the next colour, outside the timing, so
// that every pixel in them changes; "converted" is the share of the frame's
// pixels converted a pass.
void MeasurePresent(benchmark::State& state, const std::vector<Area>& areas)
{
    OpenDisplay();
    uint16_t colour = 0;
    const HostPresentCounts before = HostDisplay_PresentCounts();
    for (auto _ : state) {
        state.PauseTiming();
        ++colour;
        for (const Area& a : areas) FillScreenRect(a.x, a.y, a.width, a.height, colour);
        state.ResumeTiming();
        PresentScreen();
        benchmark::ClobberMemory();
    }
    const HostPresentCounts after = HostDisplay_PresentCounts();
    state.counters["converted"] = static_cast<double>(after.pixels - before.pixels) /
                                  static_cast<double>(state.iterations()) / (kWidth * kHeight);
}

void BM_PresentWholeFrame(benchmark::State& state) { MeasurePresent(state, {{0, 0, kWidth, kHeight}}); }
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentFlightPass(benchmark::State& state) { MeasurePresent(state, FlightPassAreas()); }
BENCHMARK(BM_PresentFlightPass)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) { MeasurePresent(state, {}); }
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) { RunScreenCopy(state, kWidth, kHeight); }
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
