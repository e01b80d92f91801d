/*
 * Checks address records, the strict reader for dotted text, buffer pools and the event routine
 * that gathers bits in a word. It works through direct calls, with no sockets or threads. Small
 * helpers build addresses in network byte order and turn them back into text, and the tables print
 * the failing row's name or text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/NetAddress.h"
#include "net/NetBuffer.h"
#include "net/NetObject.h"
#include "net/Resolver.h"
#include "platform/Platform.h"
#include "platform/Forbidden.h"

namespace {

// The first part becomes the top byte, so 10, 0, 0, 1 gives 0x0A000001 before the switch to
// network order.
NetAddress IPv4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint16_t port)
{
    NetAddress address;
    NetAddress_SetIPv4(&address, Net_HostToNet16(port), Net_HostToNet32(a << 24 | b << 16 | c << 8 | d));
    return address;
}

NetAddress Cleared()
{
    NetAddress address;
    NetAddress_Clear(&address);
    return address;
}

std::string Text(const NetAddress& address)
{
    // The preset word shows whether anything was written: for a cleared address it comes back
    // unchanged.
    char text[32] = "untouched";
    NetAddress_ToText(&address, text);
    return text;
}

TEST(NetAddress, EqualityComparesFamilyAddressAndPort)
{
    NetAddress masked = IPv4(10, 0, 0, 1, 80);
    masked.address[0] = 0x12;  // bits 4-7 of the family word do not count
    const NetAddress appleTalk = [] {
        NetAddress address = Cleared();
        address.length = 6;
        const uint8_t bytes[6] = {0x00, 0x01, 0x12, 0x34, 0x56, 0x78};
        std::memcpy(address.address, bytes, sizeof bytes);
        return address;
    }();
    struct Case {
        const char* name;
        NetAddress a;
        NetAddress b;
        bool equal;
    } cases[] = {
        {"same address and port", IPv4(10, 0, 0, 1, 80), IPv4(10, 0, 0, 1, 80), true},
        {"other port", IPv4(10, 0, 0, 1, 80), IPv4(10, 0, 0, 1, 81), false},
        {"other address", IPv4(10, 0, 0, 1, 80), IPv4(10, 0, 0, 2, 80), false},
        {"two cleared", Cleared(), Cleared(), true},
        {"cleared and IPv4", Cleared(), IPv4(0, 0, 0, 0, 0), false},
        {"family 0x0012 is 2", masked, IPv4(10, 0, 0, 1, 80), true},
        {"AppleTalk with itself", appleTalk, appleTalk, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NetAddress_Equal(&c.a, &c.b), c.equal) << c.name;
    EXPECT_TRUE(NetAddress_IsAppleTalk(&appleTalk));
}

TEST(NetAddress, EmptinessAndText)
{
    NetAddress shortOne = IPv4(1, 2, 3, 4, 0);
    shortOne.length = 1;
    EXPECT_TRUE(NetAddress_IsEmpty(&shortOne));
    const NetAddress cleared = Cleared();
    EXPECT_TRUE(NetAddress_IsEmpty(&cleared));
    const NetAddress any = IPv4(0, 0, 0, 0, 0);
    EXPECT_FALSE(NetAddress_IsEmpty(&any));

    // A port of zero is left out of the text, along with its colon.
    EXPECT_EQ(Text(IPv4(10, 0, 0, 1, 0)), "10.0.0.1");
    EXPECT_EQ(Text(IPv4(10, 0, 0, 1, 42024)), "10.0.0.1:42024");
    EXPECT_EQ(Text(IPv4(255, 255, 255, 255, 65535)), "255.255.255.255:65535");
    EXPECT_EQ(Text(cleared), "untouched");

    uint16_t port = 1;
    uint32_t ipv4 = 1;
    const NetAddress tracker = IPv4(127, 0, 0, 1, 42024);
    // Both values come out in network order and need converting before they are compared.
    NetAddress_GetIPv4(&tracker, &port, &ipv4);
    EXPECT_EQ(Net_NetToHost16(port), 42024);
    EXPECT_EQ(Net_NetToHost32(ipv4), 0x7F000001u);
}

TEST(NetAddress, CopyNeverRunsPastTheAddressBytes)
{
    NetAddress damaged = IPv4(1, 2, 3, 4, 5);
    // A length far beyond the array stands for a corrupt record. The copy must limit it to
    // kNetAddressCapacity, and the two still compare equal although their length fields differ.
    damaged.length = 100000;
    NetAddress copy = Cleared();
    NetAddress_Copy(&copy, &damaged);
    EXPECT_EQ(copy.length, kNetAddressCapacity);
    EXPECT_TRUE(NetAddress_Equal(&copy, &damaged));
}

TEST(NetAddress, DottedAddressesAreReadStrictly)
{
    // Colon, space and comma are all accepted before the port, and the text form always uses a
    // colon. Refused are parts above 255, empty or four digits long, a missing part, trailing
    // letters, and a port that is empty or above 65535.
    struct Case {
        const char* text;
        bool accepted;
        const char* asText;
    } cases[] = {
        {"10.1.2.3:42024", true, "10.1.2.3:42024"},
        {"10.1.2.3", true, "10.1.2.3"},
        {"10.1.2.3 80", true, "10.1.2.3:80"},
        {"10.1.2.3,80", true, "10.1.2.3:80"},
        {"0.0.0.0:65535", true, "0.0.0.0:65535"},
        {"10.1.2.300", false, ""},
        {"1.2.3", false, ""},
        {"1.2.3.4x", false, ""},
        {"1.2.3.4:65536", false, ""},
        {"1.2.3.4:", false, ""},
        {"1.2.3.4:123456", false, ""},
        {"1..2.3.4", false, ""},
        {"0001.2.3.4", false, ""},
        {"localhost", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Starts from a valid address, so a refused text has to clear the result; merely leaving
        // it alone would fail the check below.
        NetAddress address = IPv4(9, 9, 9, 9, 9);
        EXPECT_EQ(Net_ParseDottedAddress(&address, c.text), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(Text(address), c.asText) << c.text;
        } else {
            EXPECT_TRUE(NetAddress_IsEmpty(&address)) << c.text;
        }
    }
}

TEST(NetBuffer, PoolsMakeBuffersOfTheirKind)
{
    LockedQueue pool;
    ASSERT_EQ(Queue_Create(&pool), 0);
    EXPECT_EQ(NetBuffer_AddToPool(&pool, kNetBufferDatagram, 3, 2048), 0);
    // An unknown kind is not an error: the call returns 0 and adds nothing, so the count stays at
    // 3.
    EXPECT_EQ(NetBuffer_AddToPool(&pool, 7, 3, 2048), 0);
    EXPECT_EQ(Queue_Count(&pool), 3);
    auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&pool));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->capacity, 2048u);
    EXPECT_EQ(buffer->length, 0u);
    // The combined value is zero only if all three words are.
    EXPECT_EQ(buffer->head.reserved[0] | buffer->head.reserved[1] | buffer->head.reserved[2], 0u);
    // The whole capacity is usable.
    std::memset(NetDatagram_Data(buffer), 0xAB, buffer->capacity);
    // A popped buffer belongs to whoever took it; Queue_FreeAll reaches only the two still queued.
    Platform_DisposePtr(buffer);
    Queue_FreeAll(&pool);
    Queue_Dispose(&pool);
}

TEST(NetObject, TheBitWordRoutineRecordsEveryEvent)
{
    uint32_t word = 0;
    Net_Notify(Net_SetEventBit, &word, nullptr, kNetEventCreated);
    Net_Notify(Net_SetEventBit, &word, nullptr, kNetEventStateChanged);
    Net_Notify(nullptr, &word, nullptr, kNetEventReceived);
    // Each event sets the bit numbered by its code, so codes 0 and 1 give 1 | 2 = 3. The third
    // call has no routine and leaves the word as it is.
    EXPECT_EQ(word, 0x3u);
}

}  // namespace
