// Turning a sound description into the mixer's 4-bit sample. Apple IMA4 data
// keep their codes (packet headers dropped, nibbles put in the mixer's order);
// 8- and 16-bit data are encoded. Counts are rounded up to a multiple of 8
// with silent samples.
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/PlatformHandle.h"
#include "sound/ImaAdpcm.h"
#include "sound/SoundResources.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint8_t kCompressionIma4[4] = {'i', 'm', 'a', '4'};
constexpr uint32_t kIma4PacketWords = 17;  // one header word, then 16 words of 4 codes each

uint64_t RoundUp8(uint64_t n) { return (n + 7) & ~uint64_t{7}; }

// A zeroed sample of count samples (count a multiple of 8), its header
// written; null when memory runs out or the size does not fit.
SoundSample* NewSample(uint64_t count, uint32_t rate)
{
    const uint64_t bytes = sizeof(SoundSample) + count / 2;
    if (bytes > UINT32_MAX) return nullptr;
    auto* sample = static_cast<SoundSample*>(Platform_NewPtrClear(static_cast<uint32_t>(bytes)));
    if (sample == nullptr) return nullptr;
    std::memcpy(sample->header.signature, kSoundSampleSignature, 4);
    sample->header.sampleCount = static_cast<uint32_t>(count);
    sample->header.sampleRate = rate;
    std::memcpy(sample->header.codecTag, kSoundSampleCodec, 4);
    return sample;
}

SoundSample* FromIma4(const SoundDescription& d)
{
    if (d.raw) {
        SoundSample* sample = NewSample(RoundUp8(2 * static_cast<uint64_t>(d.byteCount)), d.rate);
        if (sample != nullptr) Platform_CopyBytes(SoundSampleData(sample), d.data, d.byteCount);
        return sample;
    }
    const uint32_t words = d.byteCount / 2;
    const uint32_t codeWords = words - (words + kIma4PacketWords - 1) / kIma4PacketWords;
    SoundSample* sample = NewSample(RoundUp8(4 * static_cast<uint64_t>(codeWords)), d.rate);
    if (sample == nullptr) return nullptr;
    uint8_t* out = SoundSampleData(sample);
    for (uint32_t w = 0; w < words; ++w) {
        if (w % kIma4PacketWords == 0) continue;
        for (uint32_t b = 0; b < 2; ++b) {
            const uint8_t byte = d.data[2 * w + b];
            *out++ = static_cast<uint8_t>(byte << 4 | byte >> 4);
        }
    }
    return sample;
}

// Encodes count 16-bit samples (count a multiple of 8) into a new sample.
SoundSample* Encode(const int16_t* samples, uint64_t count, uint32_t rate)
{
    SoundSample* sample = NewSample(count, rate);
    if (sample == nullptr) return nullptr;
    ImaState state{0, 0};
    Sound_EncodeIMA(samples, SoundSampleData(sample), static_cast<uint32_t>(count), &state);
    return sample;
}

// A zeroed 16-bit buffer of count samples, or null.
int16_t* NewSamples(uint64_t count)
{
    if (count * 2 > UINT32_MAX) return nullptr;
    return static_cast<int16_t*>(Platform_NewPtrClear(static_cast<uint32_t>(count * 2)));
}

SoundSample* From8Bit(const SoundDescription& d)
{
    const uint64_t count = RoundUp8(d.byteCount);
    int16_t* samples = NewSamples(count);
    if (samples == nullptr) return nullptr;
    // Raw data are signed; resource data are offset binary, 0x80 silence. The
    // padding stays 0, silence either way.
    const uint8_t flip = d.raw ? 0x00 : 0x80;
    for (uint32_t i = 0; i < d.byteCount; ++i) {
        const uint8_t b = static_cast<uint8_t>(d.data[i] ^ flip);
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(b << 8 | b));
    }
    SoundSample* sample = Encode(samples, count, d.rate);
    Platform_DisposePtr(samples);
    return sample;
}

SoundSample* From16Bit(const SoundDescription& d)
{
    const uint64_t exact = d.byteCount / 2;
    const uint64_t count = RoundUp8(exact);
    int16_t* samples = NewSamples(count);
    if (samples == nullptr) return nullptr;
    for (uint64_t i = 0; i < exact; ++i) samples[i] = BigS16(d.data + 2 * i);
    SoundSample* sample = Encode(samples, count, d.rate);
    Platform_DisposePtr(samples);
    return sample;
}

}  // namespace

SoundSample* Sound_MakeSample(const SoundDescription* description)
{
    const SoundDescription& d = *description;
    if (d.sampleSize == 16 && std::memcmp(d.compression, kCompressionIma4, 4) == 0) return FromIma4(d);
    if (d.sampleSize == 8) return From8Bit(d);
    return From16Bit(d);
}
