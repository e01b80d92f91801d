// One voice's decoding and mixing step. The voice's 4-bit codes are decoded in
// order; each source sample adds the voice's step (16.12 output frames) to a
// phase, and every whole frame the phase passes is emitted, ramping linearly
// from the last emitted value to the new one. A sample that passes no whole
// frame is dropped: that is how faster playback skips samples.
#include "sound/ImaAdpcm.h"
#include "sound/SoundMixer.h"
#include "sound/SoundRamp.h"

#include "platform/Forbidden.h"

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
            framesLeft -= AddRamp(out, due, framesLeft, lastLeft, lastRight, left, right);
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
