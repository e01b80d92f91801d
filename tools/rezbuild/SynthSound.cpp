#include <algorithm>
#include <cmath>

#include "tools/rezbuild/RezBuild.h"
#include "tools/shared/BigEndianWriter.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSynthRate = 11025;
constexpr double kPi = 3.14159265358979323846;
// Resource header (format 1, one sampled-synth entry, mono), one buffer
// command pointing at the sound header, then the standard sound header.
constexpr uint32_t kSoundHeaderOffset = 20;

std::vector<uint8_t> SoundHeaders(uint32_t frames)
{
    std::vector<uint8_t> out;
    Put16(&out, 1);       // format
    Put16(&out, 1);       // one data format
    Put16(&out, 5);       // sampled synthesiser
    Put32(&out, 0x80);    // mono
    Put16(&out, 1);       // one command
    Put16(&out, 0x8051);  // buffer command, its parameter an offset
    Put16(&out, 0);
    Put32(&out, kSoundHeaderOffset);
    Put32(&out, 0);  // sample pointer: the samples follow
    Put32(&out, frames);
    Put32(&out, kSynthRate << 16);
    Put32(&out, 0);     // loop start
    Put32(&out, 0);     // loop end
    out.push_back(0);   // standard encoding
    out.push_back(60);  // base note
    return out;
}

}  // namespace

std::vector<uint8_t> SynthesizeSound(std::string_view kind, int32_t milliseconds, int32_t fromHertz, int32_t toHertz,
                                     uint32_t seed)
{
    const bool tone = kind == "tone", noise = kind == "noise", sweep = kind == "sweep";
    if ((!tone && !noise && !sweep) || milliseconds < 1 || milliseconds > 10000) return {};
    if (!noise && (fromHertz < 20 || fromHertz > 5000 || toHertz < 20 || toHertz > 5000)) return {};
    const auto frames = static_cast<uint32_t>(static_cast<uint64_t>(milliseconds) * kSynthRate / 1000);
    std::vector<uint8_t> out = SoundHeaders(frames);
    double phase = 0;
    uint32_t state = seed | 1;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        // A short attack and a linear fade keep the ends free of clicks.
        const double envelope = std::min(1.0, i / 64.0) * (1.0 - t);
        double value;
        if (noise) {
            state = state * 1664525u + 1013904223u;
            value = static_cast<double>(state >> 8) / (1u << 23) - 1.0;
        } else {
            const double hertz = tone ? fromHertz : fromHertz + (toHertz - fromHertz) * t;
            phase += 2 * kPi * hertz / kSynthRate;
            value = std::sin(phase);
        }
        // 8-bit offset binary, 128 is silence.
        out.push_back(static_cast<uint8_t>(128 + std::lround(value * envelope * 100)));
    }
    return out;
}
