// Big-endian fields, as Mac files and resources store them. The one place
// that reads or writes them: every format reader goes through these.
#pragma once

#include <cstdint>

constexpr uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

constexpr int16_t BigS16(const uint8_t* p) { return static_cast<int16_t>(Big16(p)); }

constexpr uint32_t Big32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Four characters as one big-endian word, the first in the top byte: resource
// types and the other four-character codes.
constexpr uint32_t BigCode(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    return Big32(bytes);
}
