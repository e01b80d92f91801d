// What a second of the game's time costs the processor in three scenes of the
// real program on the test clock: the main screen left alone, an open dialog
// (the spaceport) left alone, and flight in the start system. A scene is run
// twice, the second time kLongerSeconds of the game's time longer; the
// difference in the program's processor time over those seconds is the
// scene's share of a core ("core_share"): 1.0 keeps a core busy, as a wait
// that spins does. On the test clock a wait takes no real time, so the share
// is the work the program does per second of play.
//
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/BenchProgramRun.h"

#include "platform/Forbidden.h"

namespace {

// Long enough that the scene's cost outweighs how much the start-up and the
// end of a run vary from one run to the next.
constexpr int32_t kLongerSeconds = 300;

// A new pilot, "Vega", whose introduction is closed at 11.5 s: flight in the
// start system follows.
constexpr char kNewPilot[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n";
// F5 picks the nearest stellar and L twice lands there: the spaceport is open
// by 17.5 s.
constexpr char kLanding[] = "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n";

struct Scene {
    std::string before;  // the lines that reach the scene
    int32_t endMs;       // the shorter run ends here; the scene lasts from well before it
    bool quitKey;        // ended by "q" on the main screen, else by a TERM signal
};

std::string Ending(const Scene& scene, int32_t extraMs)
{
    const std::string at = std::to_string(scene.endMs + extraMs);
    if (scene.quitKey) return at + " down Q\n" + at + " text q\n" + at + " up Q\n";
    return at + " signal TERM\n";
}

// The program's processor seconds for a run of the scene kept extraMs longer.
double RunScene(const Scene& scene, int32_t extraMs) { return RunProgramToEnd(scene.before + Ending(scene, extraMs)); }

void MeasureScene(benchmark::State& state, const Scene& scene)
{
    double share = 0.0;
    for (auto _ : state) {
        const double shorter = RunScene(scene, 0);
        const double longer = RunScene(scene, kLongerSeconds * 1000);
        if (shorter < 0.0 || longer < 0.0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        share += (longer - shorter) / kLongerSeconds;
    }
    state.counters["core_share"] = share / static_cast<double>(state.iterations());
}

// Past the title's slides, which end within the first seconds.
void BM_IdleMainScreen(benchmark::State& state) { MeasureScene(state, Scene{"", 5000, true}); }
BENCHMARK(BM_IdleMainScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenDialog(benchmark::State& state)
{
    MeasureScene(state, Scene{std::string(kNewPilot) + kLanding, 20000, false});
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Flight(benchmark::State& state) { MeasureScene(state, Scene{kNewPilot, 14000, false}); }
BENCHMARK(BM_Flight)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
