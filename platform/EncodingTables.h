// The character tables of the 8-bit encodings, built at compile time from one
// table of characters.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Encodings.h"

constexpr int32_t kCharTableRows = 153;
// Row 0 is empty; rows 1-4 are the characters HTML escapes; the rest are the
// characters 128-255 of ISO-8859-1, Windows-1252 and MacRoman, by code point.
extern const CharTableRow kCharTable[kCharTableRows];

// Indexed by byte: bytes 0-127 are themselves; bytes 128-255 an encoding leaves
// undefined hold the substitution character in every field.
extern const std::array<CharTableRow, 256> kISO8859_1Table;
extern const std::array<CharTableRow, 256> kWindows1252Table;
extern const std::array<CharTableRow, 256> kMacRomanTable;

// For each byte, which encodings define a character there.
enum ByteClass : uint8_t {
    kByteIsMacRoman = 0x01,
    kByteIsWindows1252 = 0x02,
    kByteIsISO8859_1 = 0x04,
    kByteWindowsAlsoInMacRoman = 0x40,  // bytes 160-255 only
};
extern const std::array<uint8_t, 256> kByteClassFlags;

// Code point of a Windows-1252 row, ordered by code point for binary search.
struct UnicodeToWindows {
    uint16_t codePoint;
    uint8_t winByte;
};
constexpr int32_t kUnicodeToWindowsCount = 123;
extern const std::array<UnicodeToWindows, kUnicodeToWindowsCount> kUnicodeToWindows;
