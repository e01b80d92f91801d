// What the processor offers beyond the x86-64 baseline, asked once: the
// routines that read or write whole frames pick their widest form from it.
#pragma once

// Whether the processor has 256-bit integer vectors (AVX2).
inline bool HostCpu_HasWideVectors()
{
#if defined(__x86_64__)
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
#else
    return false;
#endif
}
