// The IMA ADPCM encoder in its shift-and-add form: each code bit tests the
// remaining difference against the step, half the step and a quarter of it.
#include "sound/ImaAdpcm.h"

#include "platform/Forbidden.h"

namespace {

// With step 7, predictor 0 and sample 10, the difference passes 7 and then 3, giving code 6, a
// move of 0 + 7 + 3 = 10 and an index raised by 6.
uint8_t EncodeOne(int32_t sample, int32_t& predictor, int32_t& index)
{
    const int32_t step = kImaSteps[index];
    int32_t difference = sample - predictor;
    uint8_t code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    // An eighth of the step is always added, so even code 0 moves the predictor once the step
    // reaches 8.
    int32_t moved = step >> 3;
    if (difference >= step) {
        code |= 4;
        difference -= step;
        moved += step;
    }
    if (difference >= step >> 1) {
        code |= 2;
        difference -= step >> 1;
        moved += step >> 1;
    }
    if (difference >= step >> 2) {
        code |= 1;
        moved += step >> 2;
    }
    predictor += (code & 8) ? -moved : moved;
    predictor = predictor < -32768 ? -32768 : (predictor > 32767 ? 32767 : predictor);
    index += kImaIndexMoves[code];
    // Keeps the next look-up inside kImaSteps.
    index = index < 0 ? 0 : (index > kImaStepCount - 1 ? kImaStepCount - 1 : index);
    return code;
}

}  // namespace

void Sound_EncodeIMA(const int16_t* samples, uint8_t* output, uint32_t count, ImaState* state)
{
    int32_t predictor = state->predictor;
    // The index is the caller's and could be beyond the table.
    int32_t index = state->stepIndex > kImaStepCount - 1 ? kImaStepCount - 1 : state->stepIndex;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t code = EncodeOne(samples[i], predictor, index);
        // The first code of a pair overwrites the whole byte, so output needs no clearing
        // beforehand.
        if (i % 2 == 0)
            output[i / 2] = static_cast<uint8_t>(code << 4);
        else
            output[i / 2] = static_cast<uint8_t>(output[i / 2] | code);
    }
    // Both values were clamped, so the narrowing loses nothing and a later call can continue from
    // them.
    state->predictor = static_cast<int16_t>(predictor);
    state->stepIndex = static_cast<uint8_t>(index);
}
