// Escaping text for a web address (percent escapes) or for HTML text (character
// entities), in place in a platform handle.
#include <cstdio>
#include <cstring>

#include "platform/Encodings.h"
#include "platform/Utf16.h"
#include "platform/Utf16Surrogates.h"
#include "platform/Forbidden.h"

namespace {

enum WebCharClass : uint8_t {
    kClassWhiteSpace = 0x02,
    kClassQuote = 0x20,
    kClassUnsafeInAddress = 0x40,
    kClassUnsafeInHtml = 0x80,
};

constexpr uint8_t WebClassOf(uint32_t c)
{
    uint8_t flags = 0;
    if (c < 32 || c == '%' || c == '\'' || c == 127) flags |= kClassUnsafeInAddress;
    if ((c < 32 && c != '\t' && c != '\n' && c != '\r') || c == '&' || c == '<' || c == '>' || c == 127) {
        flags |= kClassUnsafeInHtml;
    }
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') flags |= kClassWhiteSpace;
    if (c == '"' || c == '\'') flags |= kClassQuote;
    return flags;
}

constexpr auto BuildWebClasses()
{
    struct {
        uint8_t flags[128];
    } table{};
    for (uint32_t c = 0; c < 128; ++c) table.flags[c] = WebClassOf(c);
    return table;
}
constexpr auto kWebClasses = BuildWebClasses();

// Wide characters from here on are written by their code point, not their byte.
constexpr uint32_t kFirstWideEscape = 0xFF;

// The escape for one character. Beyond the plane of 16-bit code points the web
// form escapes each unit of the pair, so that every "%u" has its four digits.
int FormatWebEscape(char* out, size_t size, uint8_t byte, uint32_t c, bool wide)
{
    if (!wide || c < kFirstWideEscape) return std::snprintf(out, size, "%%%2.2X", byte);
    if (c <= 0xFFFF) return std::snprintf(out, size, "%%u%4.4X", static_cast<unsigned>(c));
    return std::snprintf(out, size, "%%u%4.4X%%u%4.4X", static_cast<unsigned>(HighSurrogateOf(c)),
                         static_cast<unsigned>(LowSurrogateOf(c)));
}

// "&#x" is what HTML reads as a hexadecimal character reference.
int FormatHtmlEscape(char* out, size_t size, uint8_t byte, uint32_t c, bool wide)
{
    if (wide && c >= kFirstWideEscape) {
        return std::snprintf(out, size, "&#x%4.4X;", static_cast<unsigned>(c));
    }
    switch (byte) {
        case '&': return std::snprintf(out, size, "&amp;");
        case '<': return std::snprintf(out, size, "&lt;");
        case '>': return std::snprintf(out, size, "&gt;");
        case 160: return std::snprintf(out, size, "&nbsp;");
        case 169: return std::snprintf(out, size, "&copy;");
        case 174: return std::snprintf(out, size, "&reg;");
        default: return std::snprintf(out, size, "&#%u;", static_cast<unsigned>(byte));
    }
}

bool IsLastChar(PlatformHandle handle, uint32_t next, uint32_t unit)
{
    if (next + unit > handle->size) return true;
    for (uint32_t i = 0; i < unit; ++i) {
        if (handle->data[next + i] != 0) return false;
    }
    return true;
}

}  // namespace

int32_t GetTextChar(const void* text, uint8_t* byte, uint32_t* codePoint)
{
    if (codePoint == nullptr) {
        *byte = *static_cast<const uint8_t*>(text);
        return 1;
    }
    const auto* wide = static_cast<const char16_t*>(text);
    const int32_t length = static_cast<int32_t>(WDecodeChar(wide, codePoint) - wide) * 2;
    *byte = UnicodeToCP1252(*codePoint);
    return length;
}

int32_t EncodeTextForWeb(PlatformHandle handle, bool wide, bool forWebAddress, bool encodeWhiteSpace, bool encodeQuotes)
{
    if (handle == nullptr) return kPlatformErrLocked;
    uint8_t mask = forWebAddress ? kClassUnsafeInAddress : kClassUnsafeInHtml;
    if (encodeWhiteSpace) mask |= kClassWhiteSpace;
    if (encodeQuotes) mask |= kClassQuote;
    const uint32_t unit = wide ? 2 : 1;
    bool encodedAny = false;
    // The text ends at the handle's end or at a 0 character.
    for (uint32_t offset = 0; offset + unit <= handle->size;) {
        uint8_t byte = 0;
        uint32_t c = 0;
        uint32_t length = 1;
        if (wide) {
            // The handle's data need not be aligned for char16_t: decode from a copy.
            char16_t units[3] = {0, 0, 0};
            std::memcpy(units, handle->data + offset, handle->size - offset >= 4 ? 4 : 2);
            length = static_cast<uint32_t>(GetTextChar(units, &byte, &c));
        } else {
            GetTextChar(handle->data + offset, &byte, nullptr);
            c = byte;
        }
        if (c == 0) break;
        if (byte <= 126 && (kWebClasses.flags[byte] & mask) == 0) {
            offset += length;
            continue;
        }
        if (forWebAddress && byte == '%' && !encodedAny && IsLastChar(handle, offset + length, unit)) {
            break;
        }
        char escape[32];
        const int n = forWebAddress ? FormatWebEscape(escape, sizeof escape, byte, c, wide)
                                    : FormatHtmlEscape(escape, sizeof escape, byte, c, wide);
        char16_t wideEscape[sizeof escape];
        for (int i = 0; i < n; ++i) wideEscape[i] = static_cast<uint8_t>(escape[i]);
        const uint32_t replacementBytes = static_cast<uint32_t>(n) * unit;
        const int32_t result = Platform_ReplaceBytes(
            handle, offset, length, wide ? static_cast<const void*>(wideEscape) : escape, replacementBytes);
        if (result != 0) return result;
        encodedAny = true;
        offset += replacementBytes;
    }
    return 0;
}
