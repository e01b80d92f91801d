// Run kernels for processors with byte-masked 512-bit moves. A run of up to
// 64 bytes is one masked load and one masked store whatever its length: no
// branch on the length, only the run's own bytes written and none read past
// its data. Sprite runs are short and of every length, so the length
// branches of a plain copy are what the plain copy mostly costs. The kernels
// draw run table pieces (RunTable.h), never longer than 64 bytes.
//
// The kernels are built for that target only: callers are functions marked
// HALCYRA_WIDE_TARGET, reached after HaveWideRuns() said yes.
#pragma once

#include <cstdint>

#include "sprites/BlendOps.h"
#include "sprites/RunTable.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HALCYRA_WIDE_RUNS 1
#define HALCYRA_WIDE_TARGET "avx512f,avx512bw,avx512vl,bmi2"

inline bool HaveWideRuns()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
    return have;
}

// Each kernel moves one run table piece: n at most 64.
static_assert(kRunTablePieceBytes == 64);

// The first n bytes of 64.
[[gnu::target(HALCYRA_WIDE_TARGET)]] inline __mmask64 HeadMask(int32_t n)
{
    return _bzhi_u64(~0ull, static_cast<uint32_t>(n));
}

[[gnu::target(HALCYRA_WIDE_TARGET)]] inline void WideCopyRun(uint8_t* d, const uint8_t* s, int32_t n)
{
    const __mmask64 k = HeadMask(n);
    _mm512_mask_storeu_epi8(d, k, _mm512_maskz_loadu_epi8(k, s));
}

// destination OR source.
[[gnu::target(HALCYRA_WIDE_TARGET)]] inline void WideOrRun(uint8_t* d, const uint8_t* s, int32_t n)
{
    const __mmask64 k = HeadMask(n);
    _mm512_mask_storeu_epi8(d, k, _mm512_or_si512(_mm512_maskz_loadu_epi8(k, s), _mm512_maskz_loadu_epi8(k, d)));
}

using WideLanes = uint16_t __attribute__((vector_size(64)));

// BlendLanes over 32 pixels; the missing bytes read as 0, as ApplyWords reads
// them, and are not written.
[[gnu::target(HALCYRA_WIDE_TARGET)]] inline void WideBlendRun16(uint8_t* d, const uint8_t* s, int32_t n,
                                                                const BlendLanes16& lanes)
{
    const __mmask64 k = HeadMask(n);
    const auto sv = reinterpret_cast<WideLanes>(_mm512_maskz_loadu_epi8(k, s));
    const auto dv = reinterpret_cast<WideLanes>(_mm512_maskz_loadu_epi8(k, d));
    WideLanes out;
    BlendLanes(sv, dv, lanes, &out);
    _mm512_mask_storeu_epi8(d, k, reinterpret_cast<__m512i>(out));
}
#endif
