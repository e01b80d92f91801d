/*
 * Parses four dotted numbers and an optional port, set off by a space, comma or colon, into an
 * address; anything after that makes it fail.
 */
#include "net/Resolver.h"

#include "platform/Forbidden.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to maxDigits decimal digits of at most limit; null when there are none,
// too many, or the value is too large.
const char* ReadNumber(const char* p, int32_t maxDigits, uint32_t limit, uint32_t* value)
{
    uint32_t n = 0;
    int32_t digits = 0;
    while (IsDigit(*p)) {
        // Stopping at maxDigits also keeps n from overflowing: five digits reach 99999 at most.
        if (++digits > maxDigits) return nullptr;
        n = n * 10 + static_cast<uint32_t>(*p++ - '0');
    }
    if (digits == 0 || n > limit) return nullptr;
    *value = n;
    return p;
}

}  // namespace

bool Net_ParseDottedAddress(NetAddress* address, const char* text)
{
    // Cleared first, so a failed parse leaves no old address behind.
    NetAddress_Clear(address);
    uint32_t parts[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.') return false;
        p = ReadNumber(p, 3, 255, &parts[i]);
        if (p == nullptr) return false;
    }
    uint32_t port = 0;
    if (*p == ' ' || *p == ',' || *p == ':') {
        p = ReadNumber(p + 1, 5, 65535, &port);
        if (p == nullptr) return false;
    }
    if (*p != '\0') return false;
    // The first number is the highest byte: 1, 2, 3 and 4 give 0x01020304.
    const uint32_t ipv4 = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
    NetAddress_SetIPv4(address, Net_HostToNet16(static_cast<uint16_t>(port)), Net_HostToNet32(ipv4));
    return true;
}
