// The mixer's cost against the audio it makes: 8 voices at the rates the
// game's sounds use (11025, 11127, 22050, 22254.54 and 44100 Hz, some played
// faster or slower), mixed into 44100 Hz 16-bit stereo blocks through the
// output thread's entry, for 60 seconds of audio per iteration.
// cpu_per_audio_second is CPU time over audio time (goal: below 0.01).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/PlatformHandle.h"
#include "sound/ImaAdpcm.h"
#include "sound/SoundMixer.h"

namespace {

constexpr uint32_t kOutputHertz = 44100;
constexpr double kAudioSeconds = 60.0;

struct VoiceSetup {
    uint32_t rate;  // 16.16 Hz
    uint32_t rateStep;
};

const VoiceSetup kVoices[] = {
    {11025u << 16, 0x10000}, {11127u << 16, 0x10000}, {22050u << 16, 0x10000}, {0x56EE8BA3, 0x10000},
    {44100u << 16, 0x10000}, {22050u << 16, 0xC000},  {11025u << 16, 0x14000}, {44100u << 16, 0x8000},
};

// A tone long enough to outlast the measured minute at the voice's pace.
SoundSample* MakeTone(const VoiceSetup& voice)
{
    const double hertz = voice.rate / 65536.0;
    const double pace = 65536.0 / voice.rateStep;  // source samples per sample time
    const uint32_t count = static_cast<uint32_t>(hertz * pace * (kAudioSeconds + 2)) & ~7u;
    std::vector<int16_t> pcm(count);
    for (uint32_t i = 0; i < count; ++i)
        pcm[i] = static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * 440 * i / hertz) +
                                      3000 * std::sin(2 * std::numbers::pi * 1770 * i / hertz));
    auto* sample = static_cast<SoundSample*>(Platform_NewPtrClear(sizeof(SoundSample) + count / 2));
    sample->header.sampleCount = count;
    sample->header.sampleRate = voice.rate;
    ImaState state{0, 0};
    Sound_EncodeIMA(pcm.data(), SoundSampleData(sample), count, &state);
    return sample;
}

void BM_MixEightVoicesForAMinute(benchmark::State& state)
{
    Sound_OpenWithoutDevice(8, kOutputHertz << 16);
    std::vector<SoundSample*> samples;
    for (const VoiceSetup& v : kVoices) samples.push_back(MakeTone(v));
    std::vector<int16_t> block(2 * kSoundBlockFrames);
    const uint32_t blocks = static_cast<uint32_t>(kAudioSeconds * kOutputHertz / kSoundBlockFrames) + 1;

    for (auto _ : state) {
        state.PauseTiming();
        Sound_Stop(kSoundAllVoices);
        for (size_t i = 0; i < samples.size(); ++i) {
            SoundPlayParams params{samples[i], 0, kVoices[i].rateStep, nullptr, 0, 10, 90, 70, 0};
            Sound_PlayEx(&params);
        }
        state.ResumeTiming();
        for (uint32_t b = 0; b < blocks; ++b) Sound_MixBlock(block.data(), kSoundBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    if (Sound_CountPlaying(kSoundAllVoices) != 8) state.SkipWithError("a voice ended early");
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(kAudioSeconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Sound_Close();
    for (SoundSample* s : samples) Sound_Dispose(s);
}
BENCHMARK(BM_MixEightVoicesForAMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
