// Conversions, copies, comparisons and splits of length-prefixed strings.
#include "game/player/Util.h"

#include <cstring>

#include "platform/Text.h"
#include "platform/Forbidden.h"

char* PtoCstr(uint8_t* text)
{
    // The length is read first because the move overwrites its byte. The ranges overlap, hence
    // memmove. The bytes 3, a, b, c become a, b, c, 0.
    const uint8_t n = text[0];
    std::memmove(text, text + 1, n);
    text[n] = 0;
    return reinterpret_cast<char*>(text);
}

uint8_t* CtoPstr(char* text)
{
    // A longer composition is cut at 255 bytes: the length byte cannot say more.
    size_t n = 0;
    while (n < 255 && text[n] != 0) ++n;
    std::memmove(text + 1, text, n);
    auto* p = reinterpret_cast<uint8_t*>(text);
    p[0] = static_cast<uint8_t>(n);
    return p;
}

void PStrCopy(uint8_t* dst, const uint8_t* src)
{
    const uint8_t n = src[0];
    std::memmove(dst, src, static_cast<size_t>(n) + 1);
    // The sum is an int, so a length of 255 gives index 256 and does not wrap to 0.
    dst[n + 1] = 0;
}

int16_t PStrEqual(const uint8_t* a, const uint8_t* b)
{
    if (a[0] != b[0]) return -1;
    return std::memcmp(a + 1, b + 1, a[0]) == 0 ? 0 : -1;
}

void StripLeadingThe(uint8_t* text)
{
    char copy[kPStrCopySize];
    PStrCopy(reinterpret_cast<uint8_t*>(copy), text);
    PtoCstr(reinterpret_cast<uint8_t*>(copy));
    // The zero after a short text fails its comparison and stops the chain, so the bytes behind it
    // are not read.
    const bool leadingThe = Platform_ToLower(static_cast<uint8_t>(copy[0])) == 't' &&
                            Platform_ToLower(static_cast<uint8_t>(copy[1])) == 'h' &&
                            Platform_ToLower(static_cast<uint8_t>(copy[2])) == 'e' && copy[3] == ' ';
    if (!leadingThe) return;
    // Builds the shortened string inside the copy, over the space's successor: "The Ring" leaves
    // length 4 and "Ring".
    CtoPstr(copy + 4);
    PStrCopy(text, reinterpret_cast<const uint8_t*>(copy + 4));
}
