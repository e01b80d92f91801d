// Microsoft ADPCM, 4 bits per sample, in blocks of blockAlign bytes.
//
// A block starts with a header per channel, each field for the left channel
// first in stereo: predictor index (byte), delta (s16 LE), newer sample (s16),
// older sample (s16). The two header samples come out first (older, newer);
// then each byte holds two codes, high nibble first (left then right in
// stereo). A code c (signed 4 bits) gives
//   prediction = (newer x coef1 + older x coef2) / 256 + c x delta,
// clamped to 16 bits; the delta then adapts by the code's table entry and
// never falls below 16.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "sound/DecoderHandlers.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kCoef1[7] = {256, 512, 0, 192, 240, 460, 392};
constexpr int32_t kCoef2[7] = {0, -256, 0, 64, 0, -208, -232};
constexpr int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int32_t kMinimumDelta = 16;
// A damaged block can make the delta grow without end; held here, the next
// adaptation step still fits 32 bits. Real files never come near it.
constexpr int32_t kMaximumDelta = INT32_MAX / 768;

struct AdpcmChannel {
    int32_t coef1, coef2, delta, newer, older;
};

struct AdpcmState {
    std::vector<uint8_t> source;  // one block's bytes as they arrive
    uint32_t sourceFill;
    std::vector<int16_t> block;  // the decoded block
    uint32_t blockSamples;       // samples in it
    uint32_t blockServed;        // samples already handed out
    bool sourceEnded;
};

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
int16_t Le16s(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

int16_t DecodeCode(AdpcmChannel* c, uint32_t code)
{
    const int32_t signedCode = code >= 8 ? static_cast<int32_t>(code) - 16 : static_cast<int32_t>(code);
    const int64_t prediction =
        ((int64_t{c->newer} * c->coef1 + int64_t{c->older} * c->coef2) >> 8) + int64_t{signedCode} * c->delta;
    const int16_t sample = Clamp16(prediction);
    c->older = c->newer;
    c->newer = sample;
    c->delta = (kAdaptation[code] * c->delta) >> 8;
    if (c->delta < kMinimumDelta) c->delta = kMinimumDelta;
    if (c->delta > kMaximumDelta) c->delta = kMaximumDelta;
    return sample;
}

// Decodes size bytes of one block (size may be short for the file's last
// block) into out; the samples written. A header that cannot be read, or a
// predictor index of 7 or more, gives nothing.
uint32_t DecodeBlock(const uint8_t* in, uint32_t size, uint32_t channels, int16_t* out)
{
    if (size < 7 * channels) return 0;
    AdpcmChannel state[2]{};
    for (uint32_t ch = 0; ch < channels; ++ch) {
        const uint8_t index = in[ch];
        if (index >= 7) return 0;
        state[ch].coef1 = kCoef1[index];
        state[ch].coef2 = kCoef2[index];
        state[ch].delta = Le16s(in + channels + 2 * ch);
        state[ch].newer = Le16s(in + 3 * channels + 2 * ch);
        state[ch].older = Le16s(in + 5 * channels + 2 * ch);
    }
    uint32_t n = 0;
    for (uint32_t ch = 0; ch < channels; ++ch) out[n++] = static_cast<int16_t>(state[ch].older);
    for (uint32_t ch = 0; ch < channels; ++ch) out[n++] = static_cast<int16_t>(state[ch].newer);
    for (uint32_t i = 7 * channels; i < size; ++i) {
        out[n++] = DecodeCode(&state[0], in[i] >> 4);
        out[n++] = DecodeCode(&state[channels - 1], in[i] & 0x0F);
    }
    return n;
}

AdpcmState* StateOf(DecoderStream* stream) { return static_cast<AdpcmState*>(stream->handlerState); }

int32_t Open(DecoderStream* stream)
{
    const uint32_t channels = SoundFileChannels(stream->format);
    const uint32_t blockAlign = stream->blockAlign;
    // The geometry comes from the file: a block must hold its headers and
    // exactly samplesPerBlock samples per channel.
    if (blockAlign < 7 * channels || stream->samplesPerBlock != 2 + (blockAlign - 7 * channels) * 2 / channels)
        return -1;
    auto* state = new (std::nothrow) AdpcmState{};
    if (state == nullptr) return -1;
    state->source.resize(blockAlign);
    state->block.resize(static_cast<size_t>(stream->samplesPerBlock) * channels);
    stream->handlerState = state;
    return kDecoderOutput16;
}

// Fills the source block through the read routine; true once it is whole or
// the source has ended with part of a block.
bool FillBlock(DecoderStream* stream, AdpcmState* state)
{
    while (state->sourceFill < state->source.size() && !state->sourceEnded) {
        const int32_t got = stream->read(stream->userData, state->source.data() + state->sourceFill,
                                         static_cast<int32_t>(state->source.size() - state->sourceFill));
        if (got == 0) return false;
        if (got < 0)
            state->sourceEnded = true;
        else
            state->sourceFill += static_cast<uint32_t>(got);
    }
    return state->sourceFill > 0;
}

int32_t Read(DecoderStream* stream, uint8_t* buffer, int32_t count)
{
    AdpcmState* state = StateOf(stream);
    uint32_t want = static_cast<uint32_t>(count < 0 ? 0 : count) & ~1u;
    if (want > DecoderRemaining(stream)) want = DecoderRemaining(stream) & ~1u;
    if (want == 0 && DecoderRemaining(stream) < 2) return -1;
    uint32_t produced = 0;
    while (produced < want) {
        if (state->blockServed == state->blockSamples) {
            if (!FillBlock(stream, state)) break;
            state->blockSamples = DecodeBlock(state->source.data(), state->sourceFill,
                                              SoundFileChannels(stream->format), state->block.data());
            state->blockServed = 0;
            state->sourceFill = 0;
            continue;
        }
        uint32_t take = state->blockSamples - state->blockServed;
        if (take > (want - produced) / 2) take = (want - produced) / 2;
        std::memcpy(buffer + produced, state->block.data() + state->blockServed, 2 * take);
        state->blockServed += take;
        produced += 2 * take;
    }
    stream->delivered += produced;
    if (produced == 0 && state->sourceEnded && state->blockServed == state->blockSamples) return -1;
    return static_cast<int32_t>(produced);
}

}  // namespace

int32_t DecodeMsAdpcm(DecoderStream* stream, int32_t operation, uint8_t* buffer, int32_t count)
{
    switch (operation) {
        case kDecoderOpen: return Open(stream);
        case kDecoderClose:
            delete StateOf(stream);
            stream->handlerState = nullptr;
            return 0;
        case kDecoderRead: return Read(stream, buffer, count);
        case kDecoderRewind: {
            AdpcmState* state = StateOf(stream);
            state->sourceFill = state->blockSamples = state->blockServed = 0;
            state->sourceEnded = false;
            return 0;
        }
        default: return 0;
    }
}
