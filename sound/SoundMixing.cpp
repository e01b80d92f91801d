// One voice's decoding and mixing step. The voice's 4-bit codes are decoded in
// order; each source sample adds the voice's step (16.12 output frames) to a
// phase, and every whole frame the phase passes is emitted, ramping linearly
// from the last emitted value to the new one. A sample that passes no whole
// frame is dropped: that is how faster playback skips samples.
#include "sound/ImaAdpcm.h"
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

int16_t Saturate16(int32_t value)
{
    return static_cast<int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

// The k-th of due frames lies G/256 of the way from the last value to the new
// one. Up to 19 frames take G as multiples of 256 div due, which reaches due
// frames exactly; beyond that those multiples would give a different count (or
// none at all once due passes 256), so G is spread as k * 256 / due.
struct Ramp {
    uint64_t due;
    uint64_t stride;  // 0: spread

    explicit Ramp(uint64_t frames) : due(frames), stride(frames <= 256 ? 256 / frames : 0)
    {
        if (stride != 0 && 256 / stride != due) stride = 0;
    }
    int32_t Weight(uint64_t k) const { return static_cast<int32_t>(stride != 0 ? k * stride : k * 256 / due); }
};

}  // namespace

uint32_t Sound_MixVoiceIMA(const uint8_t* data, int16_t* out, uint32_t frames, uint32_t step12,
                           SoundDecoderState* state, uint16_t leftVolume, uint16_t rightVolume)
{
    int32_t predictor = state->predictor;
    uint32_t stepIndex = state->stepIndex;
    uint32_t position = state->position;
    const uint32_t length = state->length;
    int32_t lastLeft = state->lastLeft;
    int32_t lastRight = state->lastRight;
    uint64_t phase = 0;
    uint64_t lastPhase = 0;
    uint32_t framesLeft = frames;

    while (position < length && framesLeft != 0) {
        const uint8_t byte = data[position >> 1];
        const uint32_t code = (position & 1) ? (byte & 0x0F) : (byte >> 4);
        Sound_DecodeIMA(code, predictor, stepIndex);
        ++position;
        phase += step12;
        const uint64_t due = (phase >> 12) - (lastPhase >> 12);
        if (due == 0) continue;
        lastPhase = phase;
        const int32_t left = (predictor * leftVolume) >> 7;
        const int32_t right = (predictor * rightVolume) >> 7;
        if (out == nullptr) {
            // Silent voices keep time with the heard ones.
            if (due >= framesLeft) {
                framesLeft = 0;
                break;
            }
            framesLeft -= static_cast<uint32_t>(due);
        } else {
            const Ramp ramp(due);
            uint64_t k = 1;
            for (; k <= due && framesLeft != 0; ++k, --framesLeft, out += 2) {
                const int32_t weight = ramp.Weight(k);
                out[0] = Saturate16(out[0] + lastLeft + (left - lastLeft) * weight / 256);
                out[1] = Saturate16(out[1] + lastRight + (right - lastRight) * weight / 256);
            }
            // The block is full: the rest of this sample's frames are not heard.
            if (framesLeft == 0) break;
        }
        lastLeft = left;
        lastRight = right;
    }

    state->predictor = static_cast<int16_t>(predictor);
    state->stepIndex = static_cast<uint16_t>(stepIndex);
    state->position = position;
    state->lastLeft = lastLeft;
    state->lastRight = lastRight;
    return position >= length ? UINT32_MAX : 0;
}
