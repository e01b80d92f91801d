/*
 * Builds, compares and prints address records by working on their raw bytes: the family word at
 * offset 0, then the port and IPv4 address at 2 and 4, or the AppleTalk network, node and socket
 * at 2, 4 and 5. The family is kept in host order and the rest in network order. No state is
 * shared between calls.
 */
#include "net/NetAddress.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// For example, a family word of 0x0012 is masked to 0x0002 and counts as IPv4.
constexpr uint16_t kFamilyMask = 0xff0f;

uint16_t ReadWord(const uint8_t* p)
{
    uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

char* AppendHex(char* out, uint32_t value, uint32_t digits)
{
    return NumToHexText(out, value, digits | kNumTextKeepZeros | kNumTextNoTerminator);
}

}  // namespace

// Shifts lay the high byte down first, so 0x1234 becomes the bytes 12 34 on any host. Doing it
// twice gives the value back, which is why the reverse conversion can use the same function.
uint16_t Net_HostToNet16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    uint16_t result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

uint32_t Net_HostToNet32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    uint32_t result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

void NetAddress_Clear(NetAddress* address) { std::memset(address, 0, sizeof *address); }

// Clearing first supplies the 8 zero bytes that end the 16-byte layout: 2 for the family, 2 for
// the port, 4 for the address, 8 of zeros.
void NetAddress_SetIPv4(NetAddress* address, uint16_t port, uint32_t ipv4)
{
    NetAddress_Clear(address);
    address->length = kNetIPv4AddressLength;
    const uint16_t family = kNetFamilyIPv4;
    std::memcpy(address->address, &family, 2);
    std::memcpy(address->address + 2, &port, 2);
    std::memcpy(address->address + 4, &ipv4, 4);
}

void NetAddress_GetIPv4(const NetAddress* address, uint16_t* port, uint32_t* ipv4)
{
    if (port != nullptr) std::memcpy(port, address->address + 2, 2);
    if (ipv4 != nullptr) std::memcpy(ipv4, address->address + 4, 4);
}

void NetAddress_Copy(NetAddress* destination, const NetAddress* source)
{
    // A length from a damaged record must not run past the address bytes.
    const uint32_t length = source->length < kNetAddressCapacity ? source->length : kNetAddressCapacity;
    // The limited length is stored, so 300 becomes 256. Destination bytes past it keep their old
    // contents.
    destination->length = length;
    std::memmove(destination->address, source->address, length);
}

uint16_t NetAddress_Family(const NetAddress* address) { return ReadWord(address->address) & kFamilyMask; }

// Lengths and trailing bytes are not compared. Two records of an unlisted family are unequal, even
// when their bytes match.
bool NetAddress_Equal(const NetAddress* a, const NetAddress* b)
{
    const uint16_t family = NetAddress_Family(a);
    if (family != NetAddress_Family(b)) return false;
    switch (family) {
        case kNetFamilyNone: return true;
        case kNetFamilyIPv4: return std::memcmp(a->address + 2, b->address + 2, 6) == 0;
        case kNetFamilyAppleTalk: return std::memcmp(a->address + 2, b->address + 2, 4) == 0;
        default: return false;
    }
}

bool NetAddress_IsEmpty(const NetAddress* address)
{
    // Below 2 bytes there is no whole family word, so it is not consulted.
    return address->length < 2 || NetAddress_Family(address) == kNetFamilyNone;
}

bool NetAddress_IsAppleTalk(const NetAddress* address) { return NetAddress_Family(address) == kNetFamilyAppleTalk; }

void NetAddress_ToText(const NetAddress* address, char* text)
{
    const uint8_t* bytes = address->address;
    char* out = text;
    switch (NetAddress_Family(address)) {
        case kNetFamilyIPv4: {
            for (int i = 0; i < 4; ++i) {
                if (i > 0) *out++ = '.';
                out = NumToDecimalText(out, bytes[4 + i], kNumTextNoTerminator);
            }
            // The bytes 1F 90 give port 8080; a port of 0 is left out with its colon.
            const uint32_t port = Big16(bytes + 2);
            if (port != 0) {
                *out++ = ':';
                out = NumToDecimalText(out, port, kNumTextNoTerminator);
            }
            break;
        }
        case kNetFamilyAppleTalk: {
            // Network number (16-bit), node and socket (a byte each), in that order.
            const uint32_t network = Big16(bytes + 2);
            // Network 0 is a single digit, while others are padded to four.
            if (network == 0) {
                *out++ = '0';
            } else {
                out = AppendHex(out, network, 4);
            }
            *out++ = '.';
            out = AppendHex(out, bytes[4], 2);
            if (bytes[5] != 0) {
                *out++ = ':';
                out = AppendHex(out, bytes[5], 2);
            }
            break;
        }
        // Not even an ending zero is written here, so the caller must have put something valid in
        // text beforehand.
        default: return;
    }
    *out = '\0';
}
