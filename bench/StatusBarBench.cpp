// The status bar in a crowded system: 63 ships and 16 stellars around the
// player, a target, a 640 x 480 16-bit window. DrawStatus with the radar and
// the target panel flagged, and DrawStatusBar (every panel, copied to the
// window), each measured against one full-screen 640 x 480 16-bit CopyBits
// ("x_copybits"). Goals: DrawStatus under 0.5 x, DrawStatusBar under 2 x.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "bench/FastestBatch.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/ships/Geometry.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Fonts.h"
#include "toolbox/PixelCopy.h"
#include "toolbox/Ports.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;
constexpr int16_t kSystem = 0;
constexpr int kStellars = 16;

struct CrowdedBar {
    GrafPort* window = nullptr;

    CrowdedBar()
    {
        MM_SetBudget(1u << 30);
        MM_Start();
        InitPathPrefixes();
        // The sample universe's texts, for the panels' words.
        char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR);
        SetPathPrefix(9, mac);
        DisposePtr(mac);
        OpenResFile("9:Halcyra.rez");
        InitFonts();
        MakeTrigTables();
        InitArrays();
        InitObjects();
        const Rect screen{0, 0, kHeight, kWidth};
        const Rect panel{0, 0, kHeight, kStatusPanelWidth};
        NewOffscreen(&FlightBuffer, 0, 16, &screen);
        NewOffscreen(&PanelBuffer, 0, 16, &panel);
        NewGWorld(&window, 16, &screen);
        MainWindow = window;
        InitStatusBar();
        Populate();
    }

    static void Populate()
    {
        ShipObject& player = Ships[0];
        player.active = 1;
        player.systemIndex = kSystem;
        player.x = 1200;
        player.y = -900;
        player.fuel = 250;
        player.shield = 80;
        player.armour = 60;
        player.target = 5;
        player.navMode = 3;
        player.navTarget = 0;
        player.credits = 125000;
        player.cargo[0] = 12;
        player.cargo[3] = 7;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            ShipObject& ship = Ships[slot];
            ship.active = 1;
            ship.systemIndex = kSystem;
            ship.shipClass = static_cast<int16_t>(slot % 4);
            ship.x = static_cast<float>((slot * 137) % 4000 - 2000);
            ship.y = static_cast<float>((slot * 251) % 3000 - 1500);
            ship.shield = 40;
            ship.armour = 40;
            ship.government = 0;
        }
        SystemAt(kSystem).defined = SystemAt(kSystem).active = 1;
        for (int i = 0; i < kStellars; ++i) {
            Stellar& st = StellarAt(i);
            st.exists = 1;
            st.x = static_cast<int16_t>(i * 300 - 2400);
            st.y = static_cast<int16_t>((i % 5) * 400 - 800);
            SystemAt(kSystem).stellars[i] = static_cast<int16_t>(i);
        }
    }
};

CrowdedBar& Crowd()
{
    static CrowdedBar* crowd = new CrowdedBar;  // lives for the program
    return *crowd;
}

// The benchmark's own timing, and the ratio of the fastest batch of calls to
// the fastest batch of copies.
template <typename Call>
void Measure(benchmark::State& state, Call call)
{
    Crowd();
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    const double yardstick = CopyBitsMicroseconds();
    state.counters["copybits_us"] = yardstick;
    state.counters["x_copybits"] = FastestBatch(200, call) / yardstick;
}

void BM_DrawStatus(benchmark::State& state)
{
    Measure(state, [] {
        RadarPanelDirty = TargetPanelDirty = true;
        DrawStatus();
    });
}
BENCHMARK(BM_DrawStatus)->Unit(benchmark::kMicrosecond);

void BM_DrawStatusBar(benchmark::State& state)
{
    Measure(state, [] { DrawStatusBar(true); });
}
BENCHMARK(BM_DrawStatusBar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
