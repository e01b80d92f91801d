// Zero-terminated UTF-16 strings that know about surrogate pairs.
#include "platform/Utf16.h"

#include <cstring>

#include "platform/Encodings.h"
#include "platform/Utf16Surrogates.h"
#include "platform/Forbidden.h"

namespace {

int32_t UnitLength(const char16_t* s)
{
    int32_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}

// Units are compared after moving the surrogates above U+E000-U+FFFF, which puts
// UTF-16 in code point order.
int32_t CodePointOrderKey(char16_t unit)
{
    // The keys stay distinct: U+E000-U+FFFF moves down to 0xD800-0xF7FF, and the surrogates move
    // up into the freed 0xF800-0xFFFF.
    if (unit >= 0xE000) return unit - 0x800;
    if (unit >= 0xD800) return unit + 0x2000;
    return unit;
}

// Copies whole characters, mapped, while they fit before the terminator.
template <typename Map>
char16_t* CopyMapped(char16_t* dst, const char16_t* src, int32_t dstBytes, int32_t maxChars, Map map)
{
    // With no room for even a terminator, dst is left untouched, so it may not be terminated.
    if (dstBytes < 2) return dst;
    // Room is in units and leaves out the terminator; an odd last byte is dropped, so 7 bytes give
    // 6 / 2 - 1 = 2 units.
    const int32_t room = (dstBytes & ~1) / 2 - 1;
    int32_t written = 0;
    for (int32_t chars = 0; maxChars < 0 || chars < maxChars; ++chars) {
        uint32_t c = 0;
        const char16_t* next = WDecodeChar(src, &c);
        if (c == 0) break;
        c = map(c);
        // Measured after mapping, since the mapped character is what gets stored. A pair that
        // lacks room for both halves ends the copy: with room 2 and 1 unit written, 1 + 2 > 2
        // stops it.
        if (written + UTF16Units(c) > room) break;
        if (c > 0xFFFF) {
            dst[written++] = HighSurrogateOf(c);
            dst[written++] = LowSurrogateOf(c);
        } else {
            dst[written++] = static_cast<char16_t>(c);
        }
        src = next;
    }
    dst[written] = 0;
    return dst;
}

}  // namespace

// Gives the position after the character. An unpaired surrogate comes back unchanged as one unit,
// so decoding moves on over malformed text too.
const char16_t* WDecodeChar(const char16_t* p, uint32_t* codePoint)
{
    uint32_t c = p[0];
    int32_t units = 1;
    // p[0] is not 0 here, so p[1] is at worst the terminator.
    if (IsHighSurrogate(c) && IsLowSurrogate(p[1])) {
        c = CombineSurrogates(c, p[1]);
        units = 2;
    }
    if (codePoint != nullptr) *codePoint = c;
    return p + units;
}

bool WNextChar(const char16_t** cursor, uint32_t* codePoint)
{
    // The cursor stays on the terminator, so further calls keep returning false.
    if (**cursor == 0) {
        if (codePoint != nullptr) *codePoint = 0;
        return false;
    }
    *cursor = WDecodeChar(*cursor, codePoint);
    return true;
}

// Stops at the terminator when n exceeds the length; an n of 0 or less gives s itself.
const char16_t* WCharPtr(const char16_t* s, int32_t n)
{
    for (int32_t i = 0; i < n && *s != 0; ++i) s = WDecodeChar(s, nullptr);
    return s;
}

int32_t WStrByteLength(const char16_t* s) { return UnitLength(s) * 2; }

int32_t WStrCharCount(const char16_t* s)
{
    int32_t n = 0;
    while (WNextChar(&s, nullptr)) ++n;
    return n;
}

int32_t WStrByteOffsetOfChar(const char16_t* s, int32_t n) { return static_cast<int32_t>(WCharPtr(s, n) - s) * 2; }

int32_t WStrCharsInBytes(const char16_t* s, int32_t bytes)
{
    // A negative size counts as 0, and an odd byte is ignored.
    const char16_t* end = s + (bytes < 0 ? 0 : bytes / 2);
    int32_t n = 0;
    for (const char16_t* p = s; *p != 0;) {
        const char16_t* next = WDecodeChar(p, nullptr);
        // A pair cut by the limit is not counted: for a one-unit character followed by a pair, 4
        // bytes give 1.
        if (next > end) break;
        p = next;
        ++n;
    }
    return n;
}

uint32_t WStrCharAt(const char16_t* s, int32_t n)
{
    // Stays 0 when n is at or past the end.
    uint32_t c = 0;
    const char16_t* p = WCharPtr(s, n);
    if (*p != 0) WDecodeChar(p, &c);
    return c;
}

// The copy, terminator included, belongs to the caller; null when the allocation fails.
char16_t* WStrDup(const char16_t* s)
{
    const auto bytes = static_cast<uint32_t>(WStrByteLength(s) + 2);
    auto* copy = static_cast<char16_t*>(Platform_NewPtr(bytes));
    if (copy != nullptr) std::memcpy(copy, s, bytes);
    return copy;
}

// Unbounded: dst needs the string's bytes plus 2 and must not overlap src.
char16_t* WStrCopy(char16_t* dst, const char16_t* src)
{
    std::memcpy(dst, src, static_cast<size_t>(WStrByteLength(src)) + 2);
    return dst;
}

char16_t* WStrCopyBounded(char16_t* dst, const char16_t* src, int32_t dstBytes, int32_t maxChars)
{
    return CopyMapped(dst, src, dstBytes, maxChars, [](uint32_t c) { return c; });
}

char16_t* WStrToUpper(char16_t* dst, const char16_t* src, int32_t dstBytes, int32_t maxChars)
{
    return CopyMapped(dst, src, dstBytes, maxChars, CharToUpper);
}

// A negative length means up to the terminator; a given length is taken as it stands, so zeros
// inside it are compared as well.
int32_t WStrCompare(const char16_t* a, int32_t aUnits, const char16_t* b, int32_t bUnits)
{
    if (aUnits < 0) aUnits = UnitLength(a);
    if (bUnits < 0) bUnits = UnitLength(b);
    const int32_t common = aUnits < bUnits ? aUnits : bUnits;
    for (int32_t i = 0; i < common; ++i) {
        // U+FF5E against the lead surrogate 0xD800 gives 0xF75E - 0xF800 = -162, so it sorts
        // before U+10000, although the raw units would say otherwise.
        const int32_t d = CodePointOrderKey(a[i]) - CodePointOrderKey(b[i]);
        if (d != 0) return d;
    }
    // When one string begins with the other, the shorter sorts first.
    return aUnits - bUnits;
}

int32_t WStrCompareAll(const char16_t* a, const char16_t* b) { return WStrCompare(a, -1, b, -1); }

int32_t WStrCompareBounded(const char16_t* a, const char16_t* b, int32_t maxChars)
{
    // The character limit becomes a unit count for each string separately, as pairs may differ
    // between them. A negative maxChars compares nothing and gives 0, whereas the copying
    // functions take it as no limit.
    return WStrCompare(a, static_cast<int32_t>(WCharPtr(a, maxChars) - a), b,
                       static_cast<int32_t>(WCharPtr(b, maxChars) - b));
}

const char16_t* WStrFindFirstOf(const char16_t* s, const char16_t* set)
{
    for (const char16_t* p = s; *p != 0;) {
        uint32_t c = 0;
        const char16_t* next = WDecodeChar(p, &c);
        uint32_t candidate = 0;
        // Whole characters are compared, so half of a pair cannot match another pair that shares
        // it.
        for (const char16_t* q = set; WNextChar(&q, &candidate);) {
            if (candidate == c) return p;
        }
        p = next;
    }
    return nullptr;
}

char* UTF16ToCP1252(char* buffer, const char16_t* wide, int32_t bufferSize, int32_t maxChars)
{
    if (bufferSize <= 0) return buffer;
    int32_t n = 0;
    uint32_t c = 0;
    // Each character becomes one byte, so a surrogate pair also takes a single byte; the last byte
    // is kept for the terminator.
    for (int32_t chars = 0; (maxChars < 0 || chars < maxChars) && n < bufferSize - 1 && WNextChar(&wide, &c); ++chars) {
        buffer[n++] = static_cast<char>(UnicodeToCP1252(c));
    }
    buffer[n] = '\0';
    return buffer;
}

char16_t* CP1252ToUTF16(char16_t* wide, const char* text, int32_t wideBytes, int32_t maxChars)
{
    if (wideBytes < 2) return wide;
    const int32_t room = wideBytes / 2 - 1;
    int32_t n = 0;
    // One byte gives one unit, so n serves as the character count, the read index and the write
    // index.
    while ((maxChars < 0 || n < maxChars) && n < room && text[n] != '\0') {
        wide[n] = static_cast<char16_t>(CP1252ToUnicode(static_cast<uint8_t>(text[n])));
        ++n;
    }
    wide[n] = 0;
    return wide;
}
