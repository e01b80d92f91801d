// Surrogate pairs: how a code point above 0xFFFF is split over two UTF-16 units.
#pragma once
#include <cstdint>

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr uint32_t kReplacementChar = 0xFFFD;

constexpr bool IsHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool IsSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

constexpr char16_t HighSurrogateOf(uint32_t codePoint) { return static_cast<char16_t>((codePoint >> 10) + 0xD7C0); }
constexpr char16_t LowSurrogateOf(uint32_t codePoint) { return static_cast<char16_t>((codePoint & 0x3FF) | 0xDC00); }
constexpr uint32_t CombineSurrogates(uint32_t high, uint32_t low) { return (high << 10) + low - 0x35FDC00; }
// Units a code point takes in UTF-16.
constexpr int32_t UTF16Units(uint32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }
