/*
 * Copies, compares, splits and trims byte strings, and converts between zero-terminated and
 * length-prefixed ones. Case changes go through two constant tables that touch only ASCII letters,
 * whatever the locale. The bounded copies share CopyMapped, so they follow the same capacity rule,
 * and Platform_StrNCat builds on it too.
 */
#include "platform/Text.h"

#include <array>
#include <cstring>

#include "platform/Forbidden.h"

namespace {

// Built at compile time rather than on first use, so that no thread ever sees
// a half-built table.
constexpr std::array<uint8_t, 256> MakeCaseTable(bool upper)
{
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        uint8_t mapped = static_cast<uint8_t>(c);
        if (upper && c >= 'a' && c <= 'z') mapped = static_cast<uint8_t>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') mapped = static_cast<uint8_t>(c - 'A' + 'a');
        table[c] = mapped;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kUpperTable = MakeCaseTable(true);
constexpr std::array<uint8_t, 256> kLowerTable = MakeCaseTable(false);

// strcmp and strncmp promise only the sign of their result; this narrows it to -1, 0 or 1.
int Sign(int difference) { return (difference > 0) - (difference < 0); }

// Copies src through table into dst with the capacity rules of
// Platform_StrNCopy.
char* CopyMapped(char* dst, const char* src, int32_t cap, const std::array<uint8_t, 256>* table)
{
    // One byte is held back for the terminator: cap 8 copies at most 7 bytes.
    size_t limit = cap > 0 ? static_cast<size_t>(cap) - 1 : SIZE_MAX;
    size_t i = 0;
    for (; src[i] != 0 && i < limit; ++i) {
        uint8_t c = static_cast<uint8_t>(src[i]);
        dst[i] = static_cast<char>(table ? (*table)[c] : c);
    }
    dst[i] = 0;
    return dst;
}

void MapInPlace(char* s, const std::array<uint8_t, 256>& table)
{
    for (; *s != 0; ++s) *s = static_cast<char>(table[static_cast<uint8_t>(*s)]);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

size_t Platform_StrLen(const char* s) { return std::strlen(s); }

char* Platform_StrCopy(char* dst, const char* src) { return std::strcpy(dst, src); }

char* Platform_StrNCopy(char* dst, const char* src, int32_t cap) { return CopyMapped(dst, src, cap, nullptr); }

char* Platform_StrNCat(char* dst, const char* src, int32_t cap)
{
    size_t used = std::strlen(dst);
    // Past this test cap - used is at least 2, so the copy below never gets a capacity of 0 or
    // less, which it would take as no limit. With cap 8 and 5 bytes used it gets 3: two more bytes
    // and the terminator.
    if (cap <= 0 || used >= static_cast<size_t>(cap) - 1) return dst;
    Platform_StrNCopy(dst + used, src, cap - static_cast<int32_t>(used));
    return dst;
}

int Platform_StrCmp(const char* a, const char* b) { return Sign(std::strcmp(a, b)); }

int Platform_StrNCmp(const char* a, const char* b, int32_t n)
{
    // A negative n would turn into a huge size_t in the cast below.
    if (n <= 0) return 0;
    return Sign(std::strncmp(a, b, static_cast<size_t>(n)));
}

const char* Platform_StrStr(const char* text, const char* part)
{
    // strstr would return text itself for an empty part.
    if (*part == 0) return nullptr;
    return std::strstr(text, part);
}

const char* Platform_StrPBrk(const char* text, const char* set) { return std::strpbrk(text, set); }

char* Platform_StrTok(char* text, char sep, char** cursor)
{
    char* start = *cursor ? *cursor : text;
    // "a,,b" gives "a", "" and "b", but "a," gives only "a", since the scan then rests on the
    // terminator.
    if (start == nullptr || *start == 0) return nullptr;
    char* end = std::strchr(start, sep);
    // With sep 0 strchr finds the terminator, and stepping past it would leave the text.
    if (end == nullptr || sep == 0) {
        *cursor = start + std::strlen(start);
    } else {
        *end = 0;
        *cursor = end + 1;
    }
    return start;
}

char* Platform_StrNCopyUpper(char* dst, const char* src, int32_t cap)
{
    return CopyMapped(dst, src, cap, &kUpperTable);
}

char* Platform_StrNCopyLower(char* dst, const char* src, int32_t cap)
{
    return CopyMapped(dst, src, cap, &kLowerTable);
}

char* Platform_StrUpper(char* s)
{
    MapInPlace(s, kUpperTable);
    return s;
}

char* Platform_StrLower(char* s)
{
    MapInPlace(s, kLowerTable);
    return s;
}

int CaseCompareStrings(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // The signed cast sets the order of high bytes: 0xE9 becomes -23 and sorts before the
        // terminator's 0.
        int ca = static_cast<int8_t>(kLowerTable[static_cast<uint8_t>(*a)]);
        int cb = static_cast<int8_t>(kLowerTable[static_cast<uint8_t>(*b)]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

uint8_t Platform_ToUpper(uint8_t c) { return kUpperTable[c]; }

uint8_t Platform_ToLower(uint8_t c) { return kLowerTable[c]; }

void TrimBlanks(char* s)
{
    size_t start = 0;
    while (IsBlank(s[start])) ++start;
    // The end never passes start, so a text of blanks alone becomes empty.
    size_t end = std::strlen(s);
    while (end > start && IsBlank(s[end - 1])) --end;
    std::memmove(s, s + start, end - start);
    s[end - start] = 0;
}

const char* ReadQuotedText(char* dst, int32_t cap, const char* p)
{
    char* out = dst;
    // The last place is kept for the terminator; with cap 0 or less it equals dst and nothing is
    // stored.
    char* last = cap > 0 ? dst + cap - 1 : dst;
    if (*p == '"') {
        ++p;
        for (; *p != 0 && *p != '\r' && *p != '\n'; ++p) {
            char c = *p;
            if (c == '"') {
                if (p[1] != '"') {
                    ++p;
                    break;
                }
                ++p;  // a doubled quote stands for one
            }
            // Scanning goes on when dst is full, so the returned position does not depend on cap.
            if (out < last) *out++ = c == '\t' ? ' ' : c;
        }
    }
    if (cap > 0) *out = 0;
    return p;
}

const char* GetExtension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name + std::strlen(name);
}

void* FillWords16(void* dst, uint16_t value, size_t n)
{
    uint8_t bytes[2];
    std::memcpy(bytes, &value, 2);
    uint8_t* out = static_cast<uint8_t*>(dst);
    // Copying bytes lets dst have any alignment. For n = 5 this writes at 0 and 2, and the line
    // below fills byte 4.
    for (size_t i = 0; i + 1 < n; i += 2) std::memcpy(out + i, bytes, 2);
    if (n % 2 != 0) out[n - 1] = static_cast<uint8_t>(value & 0xFF);
    return out + n;
}

void CToPascalString(uint8_t* dst, const char* src)
{
    const size_t n = strnlen(src, 255);
    // The text moves up before the length is stored, because with dst equal to src the length byte
    // would overwrite the first character.
    std::memmove(dst + 1, src, n);
    dst[0] = static_cast<uint8_t>(n);
}

void PascalToCString(char* dst, const uint8_t* src)
{
    // Read before the move, which overwrites the length byte when dst is src. dst needs room for
    // this count plus one, up to 256 bytes.
    size_t n = src[0];
    std::memmove(dst, src + 1, n);
    dst[n] = 0;
}
