// Hand-made mixer samples and an independent reading of the mixing rules, for
// comparing the mixer's blocks with what they should hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/PlatformHandle.h"
#include "sound/ImaAdpcm.h"
#include "sound/SoundMixer.h"

// A sample whose codes are given one per entry (count rounded up to 8 with
// code 0); rate in whole hertz. Free it with Sound_Dispose or Platform_DisposePtr.
inline SoundSample* MakeTestSample(const std::vector<uint8_t>& codes, uint32_t hertz)
{
    const uint32_t count = static_cast<uint32_t>((codes.size() + 7) & ~size_t{7});
    auto* sample = static_cast<SoundSample*>(Platform_NewPtrClear(sizeof(SoundSample) + count / 2));
    std::memcpy(sample->header.signature, kSoundSampleSignature, 4);
    sample->header.sampleCount = count;
    sample->header.sampleRate = hertz << 16;
    std::memcpy(sample->header.codecTag, kSoundSampleCodec, 4);
    uint8_t* data = SoundSampleData(sample);
    for (size_t i = 0; i < codes.size(); ++i) data[i / 2] |= static_cast<uint8_t>((codes[i] & 15) << (i % 2 ? 0 : 4));
    return sample;
}

// The predictor after each code, from predictor 0 and step index 0.
inline std::vector<int32_t> ReferenceDecode(const std::vector<uint8_t>& codes)
{
    static constexpr int8_t moves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    std::vector<int32_t> out;
    int32_t predictor = 0;
    int32_t index = 0;
    for (uint8_t code : codes) {
        const int32_t step = kImaSteps[index];
        const int32_t difference = ((code & 7) * 16 + 8) * step / 64;
        predictor += (code & 8) ? -difference : difference;
        if (predictor > 32767) predictor = 32767;
        if (predictor < -32768) predictor = -32768;
        index += moves[code & 7];
        if (index < 0) index = 0;
        if (index > 88) index = 88;
        out.push_back(predictor);
    }
    return out;
}

// One voice's frames (left, right) as the mixing rules give them for a first
// pass of the given length: per source sample a phase step of step12, frames
// due = whole frames passed, each frame ramping by multiples of 256 div due.
// Good for steps of up to 19 frames per sample, where that ramp is exact.
inline std::vector<int32_t> ReferenceVoice(const std::vector<int32_t>& predictors, uint32_t step12, int32_t leftVolume,
                                           int32_t rightVolume, uint32_t frames)
{
    std::vector<int32_t> out;
    uint64_t t = 0;
    uint64_t u = 0;
    int32_t lastLeft = 0;
    int32_t lastRight = 0;
    for (int32_t p : predictors) {
        t += step12;
        const uint64_t due = t / 4096 - u / 4096;
        if (due == 0) continue;
        u = t;
        const int32_t left = (p * leftVolume) >> 7;
        const int32_t right = (p * rightVolume) >> 7;
        const int32_t f = static_cast<int32_t>(256 / due);
        for (int32_t g = f; g <= 256; g += f) {
            if (out.size() == 2 * size_t{frames}) return out;
            out.push_back(lastLeft + (left - lastLeft) * g / 256);
            out.push_back(lastRight + (right - lastRight) * g / 256);
        }
        lastLeft = left;
        lastRight = right;
    }
    out.resize(2 * size_t{frames}, 0);
    return out;
}

inline int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }
