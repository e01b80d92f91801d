// Small helpers on C streams.
#include <climits>
#include <cstring>

#include "platform/Files.h"
#include "platform/Forbidden.h"

void FWriteLong(int32_t value, std::FILE* stream)
{
    // Shifting an unsigned copy keeps negative values well defined: -2 becomes 0xFFFFFFFE and is
    // written as FE FF FF FF.
    uint32_t v = static_cast<uint32_t>(value);
    unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(bytes, 1, sizeof bytes, stream);
}

int32_t ReadLongFromFile(std::FILE* stream)
{
    unsigned char bytes[4] = {};
    if (std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes) return 0;
    // The upper bytes are widened to unsigned 32 bits first, since a byte of 0x80 or more shifted
    // left by 24 would not fit in a signed int.
    return static_cast<int32_t>(bytes[0] | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                                (uint32_t{bytes[3]} << 24));
}

void FWriteCString(const char* text, std::FILE* stream) { std::fwrite(text, 1, std::strlen(text) + 1, stream); }

bool FReadCString(char* buf, int32_t size, std::FILE* stream)
{
    int32_t kept = 0;
    for (;;) {
        int c = std::fgetc(stream);
        if (c == EOF || c == 0) {
            if (size > 0) buf[kept] = 0;
            return c == 0;
        }
        // Bytes that do not fit are still read, so the stream ends up after the zero: with size 4,
        // "abcdef" is kept as "abc".
        if (kept < size - 1) buf[kept++] = static_cast<char>(c);
    }
}

int32_t GetStreamLength(std::FILE* stream)
{
    long position = std::ftell(stream);
    if (position < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(stream);
    std::fseek(stream, position, SEEK_SET);
    // A long can be wider than 32 bits, so the range is checked before the cast.
    return length < 0 || length > INT32_MAX ? -1 : static_cast<int32_t>(length);
}
