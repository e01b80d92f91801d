// The anonymous memory resident in the real program (RssAnon) while it waits
// at the main screen, on the test clock. The script leaves the main screen
// alone for long enough that most of the run's readings are taken there; the
// figure it held for the most readings is the one reported ("anon_MB", in
// units of 1000 kilobytes). The program's own tables, buffers and worlds,
// the copies of shared libraries it writes to and its threads' stacks all
// count; files mapped from disk and read only do not.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchProgramRun.h"

#include "platform/Forbidden.h"

namespace {

// Fifteen minutes of the game's time at the main screen, then "q".
constexpr char kWaitAtMainScreen[] = "900000 down Q\n900000 text q\n900030 up Q\n";

void BM_AnonymousMemoryAtMainScreen(benchmark::State& state)
{
    int64_t kilobytes = 0;
    for (auto _ : state) {
        if (RunProgramToEnd(kWaitAtMainScreen, false, &kilobytes) < 0.0 || kilobytes < 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
    state.counters["anon_MB"] = static_cast<double>(kilobytes) / 1000.0;
}
BENCHMARK(BM_AnonymousMemoryAtMainScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
