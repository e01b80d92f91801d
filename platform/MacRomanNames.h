// MacRoman text to and from UTF-8, for the names the host's file system sees.
#pragma once

#include <cstddef>

// Both return false (out empty) when the result does not fit in cap bytes with
// its terminator; Utf8ToMacRoman also when the text is not UTF-8 or holds a
// character MacRoman lacks.
bool MacRomanToUtf8(const char* mac, char* out, size_t cap);
bool Utf8ToMacRoman(const char* utf8, char* out, size_t cap);
