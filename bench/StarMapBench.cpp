// The star map against one whole 640 x 480 16-bit screen copy ("x_copy"), on a
// generated universe at the system table's capacity: 2,048 explored systems
// on a grid, each linked to its neighbours, among 16 governments, with eight
// nebulae of seven pictures each. Goals: a quick redraw while dragging under
// 20 x; a full redraw with the government overlay under 60 x; the navigation
// map panel under 10 x. The overlay's own passes are measured on a denser
// universe (GovernmentOverlayBench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchFlightWorld.h"
#include "bench/FastestBatch.h"
#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapState.h"
#include "game/ships/Overlays.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// Measures three map drawing calls against a plain screen copy. Map builds the shared fixture on
// first use: it opens the flight world, fills the system, government and nebula tables, and points
// the map's globals at a hand-made dialog. Each benchmark then sets the state its drawing call
// reads and hands that call to Measure. The fixture and the globals are shared, so what one
// benchmark changes stays changed for those that run after it.
constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 480;
constexpr int kGridSide = 64;  // 64 x 32 systems
constexpr int16_t kSpacing = 90;
constexpr int kGovernments = 16;
constexpr int kNebulae = 8;
constexpr int16_t kFirstSamplePicture = 6000;

void GenerateUniverse()
{
    for (int16_t s = 0; s < kSystemCount; ++s) {
        StarSystem& sys = SystemAt(s);
        sys.defined = sys.active = sys.mapShown = 1;
        sys.explored = 2;
        sys.baseSystem = sys.nextEquivalent = -1;
        const int column = s % kGridSide;
        const int row = s / kGridSide;
        // The modulo terms push rows and columns off a strict grid. System 100 is column 36, row
        // 1, so x = 4 * 90 + 17 = 377 and y = -15 * 90 + 11 = -1339.
        sys.x = static_cast<int16_t>((column - kGridSide / 2) * kSpacing + (row % 3) * 17);
        sys.y = static_cast<int16_t>((row - kSystemCount / kGridSide / 2) * kSpacing + (column % 5) * 11);
        // Governments hold square blocks of 8 x 8 systems. The grid has 32 such blocks for 16
        // governments, so each gets two, 16 rows apart: rows 0 and 16 of column 0 both belong to
        // government 0.
        sys.government = static_cast<int16_t>((column / 8 + row / 8 * 8) % kGovernments);
        for (int16_t& link : sys.links) link = -1;
        // Links fill the slots from the front and the rest stay -1. An inner system uses four (100
        // links to 101, 99, 164 and 36), a corner only two. Every link has its opposite in the
        // neighbour's list.
        int k = 0;
        if (column + 1 < kGridSide) sys.links[k++] = static_cast<int16_t>(s + 1);
        if (column > 0) sys.links[k++] = static_cast<int16_t>(s - 1);
        if (s + kGridSide < kSystemCount) sys.links[k++] = static_cast<int16_t>(s + kGridSide);
        if (s >= kGridSide) sys.links[k++] = static_cast<int16_t>(s - kGridSide);
        const char name[] = "Generated";
        // A length byte of 9 followed by the nine characters, with no terminating zero copied.
        sys.name[0] = sizeof name - 1;
        std::memcpy(sys.name + 1, name, sizeof name - 1);
    }
    for (int g = 0; g < kGovernments; ++g) {
        Government& government = Governments[g];
        government.exists = 1;
        // The factors keep all three components within a byte up to government 15, which gets 235,
        // 65, 225.
        government.color[0] = static_cast<uint8_t>(40 + g * 13);
        government.color[1] = static_cast<uint8_t>(200 - g * 9);
        government.color[2] = static_cast<uint8_t>(g * 15);
    }
    for (int n = 0; n < kNebulae; ++n) {
        Nebula& nebula = Nebulae[n];
        nebula.defined = nebula.active = nebula.explored = 1;
        nebula.mapX = static_cast<int16_t>(-1400 + n * 350);
        nebula.mapY = static_cast<int16_t>(-400 + (n % 3) * 200);
        nebula.mapWidth = static_cast<int16_t>(300 + n * 40);
        nebula.mapHeight = static_cast<int16_t>(250 + n * 30);
        // Every nebula asks for the same picture numbers, counted up from 6000; only position and
        // size differ between nebulae.
        for (int k = 0; k < kNebulaPicturesEach; ++k)
            NebulaPictures[n][k] = GetPicture(static_cast<int16_t>(kFirstSamplePicture + k));
    }
    // System 1056 is column 32, row 16, which lies at (17, 22), close to the map's origin. The
    // route starts there and goes on to 1057, 1058 and so on, each the right-hand link of the one
    // before while the row lasts.
    Ships[0].systemIndex = kSystemCount / 2 + kGridSide / 2;
    Ships[0].navMode = 3;
    Ships[0].navTarget = 0;
    for (int i = 0; i < kPlottedRouteLength; ++i) PlottedRoute[i] = static_cast<int16_t>(Ships[0].systemIndex + i);
}

// The map dialog's layout: the map area on the left, the two panes beside it.
struct MapDialog {
    DialogRecord record{};
    // The record points into this vector and each item points back at the record, so the vector
    // must not be resized, nor the object copied or moved, once it is built.
    std::vector<DialogItem> items = std::vector<DialogItem>(6);

    MapDialog()
    {
        const Rect whole{0, 0, kHeight, kWidth};
        NewOffscreen(&record.buffer, 0, 16, &whole);
        record.windowRect = record.localRect = whole;
        const Rect rects[6] = {{440, 470, 470, 630}, {10, 10, 60, 630},    {70, 10, 470, 460},
                               {440, 10, 470, 200},  {440, 250, 470, 400}, {70, 470, 430, 630}};
        for (int n = 0; n < 6; ++n) {
            items[n].number = n + 1;
            items[n].rect = rects[n];
            items[n].shown = 1;
            items[n].dialog = &record;
        }
        record.items = items.data();
        record.itemCount = 6;
        record.visible = true;
    }
};

// Puts the whole map state in place in one go. The world is opened before the tables are filled,
// and the tables are filled before the centre is read from the player's system. The selected
// system is the right-hand neighbour of that one, 1057.
struct StarMapBench {
    MapDialog dialog;

    StarMapBench()
    {
        OpenBenchFlightWorld(kWidth, kHeight);
        GenerateUniverse();
        StarMapDialog = &dialog.record;
        MapScale = 1.0;
        const StarSystem& here = SystemAt(Ships[0].systemIndex);
        StarMapCenter = Point{here.y, here.x};
        MapSelectedSystem = static_cast<int16_t>(Ships[0].systemIndex + 1);
    }

    // Items are numbered from 1, so index 2 is item 3, the map area: 450 wide and 400 high.
    Rect Area() const { return dialog.items[2].rect; }
};

StarMapBench& Map()
{
    // Held by pointer and never deleted, because StarMapDialog goes on pointing into it.
    static StarMapBench* bench = new StarMapBench;  // lives for the program
    return *bench;
}

template <typename Call>
void Measure(benchmark::State& state, int32_t calls, Call call)
{
    Map();
    // One call goes unmeasured, so that any work done only the first time stays out of the
    // figures.
    call();
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    ScreenCopy copy(kWidth, kHeight);
    const double yardstick = FastestBatch(100, [&] { copy.Run(); });
    state.counters["copy_us"] = yardstick;
    // The ratio comes from its own batches of calls after the timed loop, not from the loop's
    // times, so both sides of the division are measured in the same way.
    state.counters["x_copy"] = FastestBatch(calls, call) / yardstick;
}

void BM_QuickDragRedraw(benchmark::State& state)
{
    int16_t step = 1;
    Measure(state, 20, [&] {
        StarMapCenter.h = static_cast<int16_t>(StarMapCenter.h + step);
        // The centre steps one unit right and then back, so each redraw sees a moved map while the
        // view never drifts away: h goes 17, 18, 17.
        step = static_cast<int16_t>(-step);
        DrawStarMapQuick(1, 0);
    });
}
BENCHMARK(BM_QuickDragRedraw)->Unit(benchmark::kMicrosecond);

// The overlay as it stands once its fine pass is over.
void BM_FullRedrawWithOverlay(benchmark::State& state)
{
    Map();
    Prefs.starMapSwitch = 1;
    StartGovernmentOverlay(Map().Area());
    // Refines until the overlay reports that it is done, so its passes fall before the measured
    // redraws.
    while (!RefineGovernmentOverlay(Map().Area())) {}
    Measure(state, 10, [] { DrawStarMap(false); });
}
BENCHMARK(BM_FullRedrawWithOverlay)->Unit(benchmark::kMicrosecond);

void BM_NavMapPanel(benchmark::State& state)
{
    NavMapZoom = 0.5625;
    Measure(state, 50, [] { DrawNavMapPanel(); });
}
BENCHMARK(BM_NavMapPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
