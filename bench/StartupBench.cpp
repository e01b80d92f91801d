// What the start costs the processor: the real program from its first
// instruction to the main screen, where a "q" typed at once and waiting in
// the key queue ends it. The run's processor seconds ("cpu_seconds") hold the
// start-up (the fades, the display, the universe, the sprites) and the short
// way out (one fade and the clean-up). On the test clock no wait takes real
// time, so the figure is the work alone; the real-time run adds what the
// program's threads do while it waits for its fades and ticks.
#include <benchmark/benchmark.h>

#include "bench/BenchProgramRun.h"

#include "platform/Forbidden.h"

namespace {

constexpr char kQuitAtMainScreen[] = "0 down Q\n0 text q\n30 up Q\n";

void MeasureStart(benchmark::State& state, bool realTime)
{
    double seconds = 0.0;
    for (auto _ : state) {
        const double run = RunProgramToEnd(kQuitAtMainScreen, realTime);
        if (run < 0.0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        seconds += run;
    }
    state.counters["cpu_seconds"] = seconds / static_cast<double>(state.iterations());
}

void BM_StartToMainScreen(benchmark::State& state) { MeasureStart(state, false); }
BENCHMARK(BM_StartToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartToMainScreenRealTime(benchmark::State& state) { MeasureStart(state, true); }
BENCHMARK(BM_StartToMainScreenRealTime)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
