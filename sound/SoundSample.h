// The one sample format the mixer plays: mono 4-bit IMA ADPCM behind a small
// header. A sample is a single platform pointer block:
//
//   "asnd"             4 bytes
//   sample count       u32, native order, always a multiple of 8
//   sample rate        u32, 16.16 Hz as the sound's header gave it
//   "AMIm"             4 bytes
//   codes              sample count / 2 bytes, two codes per byte, the earlier
//                      sample in the high nibble
//
// Every sample decodes from predictor 0 and step index 0: the codes form one
// continuous stream from the first byte to the last.
#pragma once
#include <cstdint>

struct SoundSampleHeader {
    uint8_t signature[4];  // "asnd"
    uint32_t sampleCount;
    uint32_t sampleRate;  // 16.16 Hz
    uint8_t codecTag[4];  // "AMIm"
};

struct SoundSample {
    SoundSampleHeader header;
};

constexpr uint8_t kSoundSampleSignature[4] = {'a', 's', 'n', 'd'};
constexpr uint8_t kSoundSampleCodec[4] = {'A', 'M', 'I', 'm'};

// The codes follow the header directly.
inline const uint8_t* SoundSampleData(const SoundSample* sample)
{
    return reinterpret_cast<const uint8_t*>(sample) + sizeof(SoundSample);
}
inline uint8_t* SoundSampleData(SoundSample* sample)
{
    return reinterpret_cast<uint8_t*>(sample) + sizeof(SoundSample);
}
