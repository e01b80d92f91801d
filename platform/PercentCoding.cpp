// The character classes of the key='value' text and the percent coding of values.
#include <array>
#include <cstring>

#include "platform/ByteBuffer.h"
#include "platform/Dictionary.h"
#include "platform/Utf16.h"
#include "platform/Forbidden.h"

namespace {

constexpr bool InRange(int c, int first, int last) { return c >= first && c <= last; }

// Classes overlap, so the flags are added one by one: a space is both kCharWhite and kCharOther,
// while a tab is kCharWhite and kCharPercent but not kCharOther.
constexpr uint8_t ClassOf(int c)
{
    const bool key = InRange(c, '0', '9') || InRange(c, 'A', 'Z') || c == '_' || InRange(c, 'a', 'z');
    const bool tabOrLineEnd = c == '\t' || c == '\n' || c == '\r';
    uint8_t flags = 0;
    if (c == '$') flags |= kCharDollar;
    if (key) flags |= kCharKey;
    if (tabOrLineEnd || c == ' ') flags |= kCharWhite;
    if (c == '!' || c == ':' || c == '<' || c == '=' || c == '>' || c == '~') flags |= kCharSeparator;
    if (!key && !tabOrLineEnd) flags |= kCharOther;
    if (c < 0x20 || c == '"' || c == '%' || c == '&' || c == '\'' || c >= 0x7F) flags |= kCharPercent;
    // The ranges follow ASCII order: '[' to '^' also takes in the backslash and ']', and '{' to
    // '}' takes in '|'.
    if (InRange(c, '[', '^') || c == '`' || InRange(c, '{', '}')) flags |= kCharBracket;
    return flags;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Takes both letter cases, though the encoder writes only capitals; -1 marks a byte that is no hex
// digit.
int HexValue(uint8_t c)
{
    if (InRange(c, '0', '9')) return c - '0';
    if (InRange(c, 'A', 'F')) return c - 'A' + 10;
    if (InRange(c, 'a', 'f')) return c - 'a' + 10;
    return -1;
}

int32_t Replace(PlatformHandle handle, const ByteBuffer& out)
{
    return Platform_SetHandleBytes(handle, out.data, out.size);
}

constexpr std::array<uint8_t, 256> MakeClassTable()
{
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = ClassOf(c);
    return table;
}

}  // namespace

const std::array<uint8_t, 256> CharClassTable = MakeClassTable();

// The result grows in a separate buffer because text points into the handle, which is written only
// at the end; running out of memory in the loop leaves it as it was.
int32_t PercentEncode(PlatformHandle handle)
{
    if (!handle) return kPlatformErrBadData;
    const uint8_t* text = handle->data;
    const uint32_t size = handle->size;
    ByteBuffer out;
    // Once something has been escaped, a final '%' must be escaped too: "a&b%" gives "a%26b%25",
    // while "50%" stays.
    bool encodedBefore = false;
    for (uint32_t i = 0; i < size; ++i) {
        const uint8_t c = text[i];
        // A trailing '%' of an otherwise clean text is a literal ("50%").
        const bool keep = !(CharClassTable[c] & kCharPercent) || (c == '%' && i + 1 == size && !encodedBefore);
        bool ok;
        if (keep) {
            ok = out.AppendByte(c);
        } else {
            // The high four bits come first: 'é' as byte 0xE9 gives 14 and 9, so "%E9".
            const uint8_t escape[3] = {'%', uint8_t(kHexDigits[c >> 4]), uint8_t(kHexDigits[c & 15])};
            ok = out.Append(escape, 3);
            encodedBefore = true;
        }
        if (!ok) return kPlatformErrNoMemory;
    }
    return Replace(handle, out);
}

int32_t PercentDecode(PlatformHandle handle)
{
    if (!handle) return kPlatformErrBadData;
    const uint8_t* text = handle->data;
    const uint32_t size = handle->size;
    ByteBuffer out;
    for (uint32_t i = 0; i < size; ++i) {
        uint8_t c = text[i];
        // The size test comes first so that the two digits are never read past the end; an
        // incomplete or non-hex escape such as "%4" or "%zz" is copied literally.
        if (c == '%' && size - i >= 3 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            c = uint8_t(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2]));
            if (c == 0) c = ' ';  // a zero would end the value read as a C string
            // With the loop's own step this passes the whole escape, so decoded output is not
            // scanned again: "%2541" becomes "%41", not "A".
            i += 2;
        }
        if (!out.AppendByte(c)) return kPlatformErrNoMemory;
    }
    return Replace(handle, out);
}

// The handle's UTF-16 text (up to its size or a 0 unit) goes through UTF-8 and
// back; units that do not convert become the converters' replacement character.
int32_t PercentCodeWide(PlatformHandle handle, bool encode)
{
    if (!handle) return kPlatformErrBadData;
    // An odd last byte is dropped by the division.
    const uint32_t units = handle->size / 2;
    ByteBuffer wide;
    // One unit more than the text holds the terminator the length call needs, even when the handle
    // is empty.
    if (!wide.Reserve((uint64_t(units) + 1) * 2)) return kPlatformErrNoMemory;
    std::memcpy(wide.data, handle->data, size_t(units) * 2);
    std::memset(wide.data + size_t(units) * 2, 0, 2);
    const auto* source = reinterpret_cast<const char16_t*>(wide.data);

    const int32_t utf8Units = UTF16ToUTF8Length(source);
    PlatformHandle utf8 = Platform_NewHandle(uint32_t(utf8Units) + 1);
    if (!utf8) return kPlatformErrNoMemory;
    UTF16ToUTF8String(reinterpret_cast<char*>(utf8->data), source, utf8Units + 1, -1, true);
    // Cuts off the terminator, which PercentEncode would otherwise turn into "%00".
    Platform_SetHandleSize(utf8, uint32_t(utf8Units));
    // Escapes stand for UTF-8 bytes, not UTF-16 units: U+00E9 encodes as "%C3%A9".
    int32_t result = encode ? PercentEncode(utf8) : PercentDecode(utf8);
    if (result == 0) result = Platform_AppendBytes(utf8, "", 1);
    if (result == 0) {
        const auto* coded = reinterpret_cast<const char*>(utf8->data);
        const int32_t wideUnits = UTF8ToUTF16Length(coded);
        ByteBuffer back;
        if (back.Reserve((uint64_t(wideUnits) + 1) * 2)) {
            UTF8ToUTF16String(reinterpret_cast<char16_t*>(back.data), coded, wideUnits + 1, -1, true);
            // The caller's handle is first written here, without the terminator, so earlier
            // failures leave its text alone.
            result = Platform_SetHandleBytes(handle, back.data, uint32_t(wideUnits) * 2);
        } else {
            result = kPlatformErrNoMemory;
        }
    }
    // Every path after the allocation, failed or not, comes through here to release the temporary
    // handle.
    Platform_DisposeHandle(utf8);
    return result;
}
