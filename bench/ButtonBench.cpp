// The screen kit's drawing against one whole 640 x 480 16-bit screen copy
// ("x_copy"): a bar of five buttons drawn into a dialog-sized port, and a
// trading grid of 20 cells drawn through the picture cache with every picture
// already cached. Goal: each under 1 x.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench/BenchFlightWorld.h"
#include "bench/FastestBatch.h"
#include "game/data/DataFiles.h"
#include "game/data/Setup.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/PictureCache.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/Ports.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;
constexpr int kGridCells = 20;
constexpr int16_t kFirstOutfitPicture = 6000;

struct Screens {
    OffscreenBuffer port{};

    Screens()
    {
        MM_SetBudget(1u << 30);
        MM_Start();
        // The data folder resolves against the current folder's prefix.
        std::filesystem::current_path(HALCYRA_BINARY_DIR);
        InitPathPrefixes();
        char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR);
        SetPathPrefix(9, mac);
        DisposePtr(mac);
        OpenResFile("9:Halcyra.rez");
        OpenFolderResFiles(kBaseDataFolder, "rez", nullptr);
        InitFonts();
        const Rect screen{0, 0, kHeight, kWidth};
        NewOffscreen(&FlightBuffer, 0, 16, &screen);
        NewOffscreen(&port, 0, 16, &screen);
        LoadButtonArt();
        ResetPictureCache();
    }
};

Screens& Kit()
{
    static Screens* screens = new Screens;  // lives for the program
    return *screens;
}

template <typename Call>
void Measure(benchmark::State& state, Call call)
{
    Kit();
    call();  // the first call fills the cache
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    ScreenCopy copy(kWidth, kHeight);
    const double yardstick = FastestBatch(100, [&] { copy.Run(); });
    state.counters["copy_us"] = yardstick;
    state.counters["x_copy"] = FastestBatch(200, call) / yardstick;
}

void BM_FiveButtons(benchmark::State& state)
{
    Measure(state, [] {
        for (int i = 0; i < 5; ++i) {
            const auto left = static_cast<int16_t>(100 + 90 * i);
            const Rect rect{400, left, 424, static_cast<int16_t>(left + 80)};
            DrawButton(Kit().port.port, &rect, ButtonLabel(i), i == 4 ? kButtonDisabled : kButtonEnabled, i == 0,
                       nullptr);
        }
    });
}
BENCHMARK(BM_FiveButtons)->Unit(benchmark::kMicrosecond);

void BM_CachedGrid(benchmark::State& state)
{
    Measure(state, [] {
        for (int i = 0; i < kGridCells; ++i) {
            const auto left = static_cast<int16_t>(40 + 40 * (i % 5));
            const auto top = static_cast<int16_t>(40 + 40 * (i / 5));
            const Rect cell{top, left, static_cast<int16_t>(top + kCachedPictureSize),
                            static_cast<int16_t>(left + kCachedPictureSize)};
            DrawCachedPicture(static_cast<int16_t>(kFirstOutfitPicture + i), &Kit().port, &cell);
        }
    });
}
BENCHMARK(BM_CachedGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
