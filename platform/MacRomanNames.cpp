/*
 * Converts names between MacRoman and UTF-8 by way of UTF-16. One table serves both directions:
 * indexed by byte on the way out, searched by code point on the way back.
 */
#include "platform/MacRomanNames.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/EncodingTables.h"
#include "platform/Utf16.h"

#include "platform/Forbidden.h"

namespace {

bool Fail(char* out, size_t cap)
{
    if (cap > 0) out[0] = 0;
    return false;
}

// The MacRoman byte of a character, or -1 when MacRoman lacks it.
int MacRomanByte(char16_t code)
{
    if (code < 0x80) return code;
    // Only the upper half needs a search, as ASCII has the same values in both sets.
    for (int byte = 0x80; byte < 0x100; ++byte) {
        if (kMacRomanTable[byte].codePoint == code) return byte;
    }
    return -1;
}

}  // namespace

bool MacRomanToUtf8(const char* mac, char* out, size_t cap)
{
    // Every MacRoman character lies in the Basic Multilingual Plane: one unit each.
    size_t length = std::strlen(mac);
    std::vector<char16_t> wide(length);
    for (size_t i = 0; i < length; ++i) {
        wide[i] = kMacRomanTable[static_cast<unsigned char>(mac[i])].codePoint;
    }
    const char16_t* source = wide.data();
    char* target = out;
    if (cap == 0) return false;
    int32_t result = UTF16ToUTF8(&source, wide.data() + length, &target, out + cap - 1, -1, kConvertStrict);
    if (result != kConvertComplete) return Fail(out, cap);
    *target = 0;
    return true;
}

bool Utf8ToMacRoman(const char* utf8, char* out, size_t cap)
{
    size_t length = std::strlen(utf8);
    // One unit per UTF-8 byte is always enough, since no character takes more units than bytes.
    std::vector<char16_t> wide(length);
    const char* source = utf8;
    char16_t* target = wide.data();
    int32_t result = UTF8ToUTF16(&source, utf8 + length, &target, wide.data() + length, -1, kConvertStrict);
    if (result != kConvertComplete) return Fail(out, cap);
    size_t used = 0;
    for (const char16_t* p = wide.data(); p < target; ++p) {
        int byte = MacRomanByte(*p);
        // One byte stays reserved for the terminator: with cap 4, three characters fit and a
        // fourth fails.
        if (byte < 0 || used + 1 >= cap) return Fail(out, cap);
        out[used++] = static_cast<char>(byte);
    }
    // Reached with cap 0 and empty text, where the loop has checked nothing.
    if (used >= cap) return Fail(out, cap);
    out[used] = 0;
    return true;
}
