// The title music's cost. Decoding (on the movie's own thread) and mixing the
// whole built music into 44100 Hz blocks without a device, counted as the
// process's CPU time: cpu_per_audio_second is CPU time over the music's
// length (goal: below 0.02). The mixer takes a block once it is decoded,
// sleeping otherwise, so no time is spent spinning.
// IdleTitleMusic(false) when no service is due against one TickCount read
// (goal: below 2 x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "game/flow/Preferences.h"
#include "game/flow/TitleMusic.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/Media.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "sound/SoundHooks.h"
#include "sound/SoundMixer.h"

namespace {

constexpr uint32_t kOutputHertz = 44100;

const std::filesystem::path kMusic = std::filesystem::path(HALCYRA_BINARY_DIR) / "Halcyra Files/Halcyra Music.mp3";

void BM_DecodeAndMixTheTitleMusic(benchmark::State& state)
{
    InstallSoundHooks();
    Sound_OpenWithoutDevice(4, kOutputHertz << 16);
    std::vector<int16_t> block(2 * kSoundBlockFrames);
    double seconds = 0;
    for (auto _ : state) {
        PlatformMovieFile* file = Platform_OpenMovieFile(kMusic.c_str());
        PlatformMovie* movie = Platform_NewMovieFromFile(file);
        Platform_CloseMovieFile(file);
        if (movie == nullptr) {
            state.SkipWithError("the built music does not open");
            break;
        }
        Platform_SetMovieVolume(movie, 256);
        Platform_StartMovie(movie);
        uint64_t frames = 0;
        while (!Platform_IsMovieDone(movie)) {
            // A block once it is decoded; after a wait, whatever there is
            // (the music's last frames).
            if (Platform_MovieFramesReady(movie) < kSoundBlockFrames)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames += std::min(Platform_MovieFramesReady(movie), kSoundBlockFrames);
            Sound_MixBlock(block.data(), kSoundBlockFrames);
        }
        benchmark::DoNotOptimize(block.data());
        seconds += static_cast<double>(frames) / kOutputHertz;
        Platform_DisposeMovie(movie);
    }
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Sound_Close();
}
BENCHMARK(BM_DecodeAndMixTheTitleMusic)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int fakeMovie;
PlatformMovieFile* OpenAnything(const char*) { return reinterpret_cast<PlatformMovieFile*>(&fakeMovie); }
PlatformMovie* MovieOf(PlatformMovieFile*) { return reinterpret_cast<PlatformMovie*>(&fakeMovie); }
void NoFile(PlatformMovieFile*) {}
void NoCall(PlatformMovie*) {}
void NoVolume(PlatformMovie*, int16_t) {}
bool NeverDone(const PlatformMovie*) { return false; }

// A title movie serviced just now, on a clock that stands still: no service
// comes due while the benchmark runs.
void BM_IdleTitleMusicNotDue(benchmark::State& state)
{
    MM_Start();
    InitPathPrefixes();
    PlatformClock_UseManual();
    const TitleMovieCalls calls{OpenAnything, MovieOf, NoFile, NoCall, NoCall, NoVolume, NoCall, NeverDone, NoCall};
    SetTitleMovieCalls(&calls);
    SetDefaultPrefs();
    StartTitleMusic();
    IdleTitleMusic(true);
    for (auto _ : state) IdleTitleMusic(false);
    StopTitleMusic(false);
    SetTitleMovieCalls(nullptr);
    PlatformClock_UseReal();
}
BENCHMARK(BM_IdleTitleMusicNotDue);

void BM_TickCountRead(benchmark::State& state)
{
    PlatformClock_UseManual();
    for (auto _ : state) benchmark::DoNotOptimize(TickCount());
    PlatformClock_UseReal();
}
BENCHMARK(BM_TickCountRead);

}  // namespace

BENCHMARK_MAIN();
