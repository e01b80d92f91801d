// Appending big-endian words to a resource being built: every resource the
// builders write stores its numbers most significant byte first.
#pragma once

#include <cstdint>
#include <vector>

inline void Put16(std::vector<uint8_t>* out, uint32_t value)
{
    out->push_back(static_cast<uint8_t>(value >> 8));
    out->push_back(static_cast<uint8_t>(value));
}

inline void Put32(std::vector<uint8_t>* out, uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}
