// 16.16 fixed-point arithmetic.
#pragma once
#include <cstdint>

// Bits 16-47 of the 64-bit product, saturated when they do not fit.
int32_t FixedMulSat(int32_t a, int32_t b);
