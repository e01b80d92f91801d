// IMA ADPCM, 4 bits per sample: the encoder that turns 16-bit sounds into the
// mixer's samples and the single-code decoder the mixer runs while it mixes.
//
// Both use the published 89-entry step table and the index table
// -1 -1 -1 -1 2 4 6 8 (repeated for codes 8-15); the step index stays within
// 0..88 and the predictor within -32768..32767. The encoder moves its own
// predictor by shift-and-add, the decoder by ((code & 7) * 16 + 8) * step / 64,
// so the two may differ by a unit now and then: the decoder is the reference.
#pragma once
#include <cstdint>

inline constexpr int32_t kImaStepCount = 89;
inline constexpr int16_t kImaSteps[kImaStepCount] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};
inline constexpr int8_t kImaIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ImaState {
    int16_t predictor;
    uint8_t stepIndex;
};

// Encodes count samples into count codes, two per output byte, the first of
// each pair in the high nibble (an odd last code leaves a zero low nibble).
void Sound_EncodeIMA(const int16_t* samples, uint8_t* output, uint32_t count, ImaState* state);

// Decodes one 4-bit code: moves the predictor and the step index and gives the
// new predictor. The step is the one of the index before it moves.
inline int32_t Sound_DecodeIMA(uint32_t code, int32_t& predictor, uint32_t& stepIndex)
{
    const int32_t step = kImaSteps[stepIndex];
    const int32_t difference = (static_cast<int32_t>(code & 7) * 16 + 8) * step / 64;
    int32_t value = (code & 8) ? predictor - difference : predictor + difference;
    value = value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
    predictor = value;
    int32_t index = static_cast<int32_t>(stepIndex) + kImaIndexMoves[code & 15];
    stepIndex = static_cast<uint32_t>(index < 0 ? 0 : (index > kImaStepCount - 1 ? kImaStepCount - 1 : index));
    return value;
}
