// What the voices and the movie stream share when a source is stepped to the
// output rate: every whole output frame a source sample passes is emitted,
// ramping from the last emitted value to the new one.
#pragma once

#include <cstdint>

inline int16_t Saturate16(int32_t value)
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

// Adds the due frames of one source sample, ramping from (lastLeft, lastRight)
// to (left, right), to out (moved past them); at most framesLeft of them, the
// rest are not heard. Gives the number added.
inline uint32_t AddRamp(int16_t*& out, uint64_t due, uint32_t framesLeft, int32_t lastLeft, int32_t lastRight,
                        int32_t left, int32_t right)
{
    const Ramp ramp(due);
    uint32_t added = 0;
    for (uint64_t k = 1; k <= due && added < framesLeft; ++k, ++added, out += 2) {
        const int32_t weight = ramp.Weight(k);
        out[0] = Saturate16(out[0] + lastLeft + (left - lastLeft) * weight / 256);
        out[1] = Saturate16(out[1] + lastRight + (right - lastRight) * weight / 256);
    }
    return added;
}
