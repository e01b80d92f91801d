// The mixer's unsigned 16.16 arithmetic: rates in hertz and steps in frames
// per source sample. Wide intermediates keep it free of overflow.
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

uint32_t SaturateTo32(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }

}  // namespace

uint32_t Sound_FixMul(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0) return 0;
    return SaturateTo32((static_cast<uint64_t>(a) * b) >> 16);
}

uint32_t Sound_FixDiv(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0) return 0;
    return SaturateTo32((static_cast<uint64_t>(a) << 16) / b);
}

uint32_t Sound_FixRound(uint32_t x) { return ((x >> 15) + 1) >> 1; }
