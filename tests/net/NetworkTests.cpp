/*
 * Checks which interfaces make the network usable, how opening and listing local addresses behave,
 * and that closing disposes of every endpoint. The open families and the list of endpoints are
 * shared by the whole process, so state carries over from test to test. Two tests open the network
 * themselves, which works in either order because opening IPv4 again succeeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/HostSockets.h"
#include "net/NetObject.h"
#include "net/Network.h"
#include "net/UdpEndpoint.h"
#include "platform/Platform.h"
#include "tests/net/LoopbackEndpoint.h"
#include "platform/Forbidden.h"

namespace {

TEST(Network, TheStackCountsAsActiveOnlyWithARealIPv4InterfaceUp)
{
    // The three flags say whether the interface is up, is loopback and has an IPv4 address; the
    // address follows in network order.
    const HostInterface loopback{true, true, true, Net_HostToNet32(0x7F000001)};
    const HostInterface ethernet{true, false, true, Net_HostToNet32(0x0A000002)};
    const HostInterface ethernetDown{false, false, true, Net_HostToNet32(0x0A000002)};
    const HostInterface ipv6Only{true, false, false, 0};
    struct Case {
        const char* name;
        std::vector<HostInterface> interfaces;
        bool active;
    } cases[] = {
        {"only loopback", {loopback}, false},
        {"ethernet up", {loopback, ethernet}, true},
        {"ethernet down", {loopback, ethernetDown}, false},
        {"IPv6 only", {loopback, ipv6Only}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Network_HasUsableInterface(c.interfaces.data(), static_cast<int32_t>(c.interfaces.size())), c.active)
            << c.name;
    }
    EXPECT_FALSE(IsNetworkStackActive(1));
}

TEST(Network, OpeningForIPv4TwiceChangesNothingAndAppleTalkIsNeverThere)
{
    ASSERT_EQ(Network_Open(1), 0);
    EXPECT_EQ(ActiveNetworkFamilies, 1u);
    EXPECT_EQ(Network_Open(1), 0);
    // The argument is a bit mask: 3 asks for a second family besides IPv4. The whole request
    // fails, yet the family already open stays open.
    EXPECT_EQ(Network_Open(3), kNetErrStackUnavailable);
    EXPECT_EQ(ActiveNetworkFamilies, 1u);
}

TEST(Network, LocalAddressesPutLoopbackLast)
{
    NetAddress addresses[8];
    const int32_t count = Network_GetLocalAddresses(0, addresses, 8);
    ASSERT_GT(count, 0);
    bool seenLoopback = false;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t ipv4 = 0;
        NetAddress_GetIPv4(&addresses[i], nullptr, &ipv4);
        const bool isLoopback = ipv4 == Net_HostToNet32(0x7F000001);
        EXPECT_FALSE(seenLoopback && !isLoopback) << "a real address after loopback";
        seenLoopback = seenLoopback || isLoopback;
        EXPECT_EQ(PortOf(addresses[i]), 0);
    }
    // Here the argument is a family number, not a mask. Family 1 has no addresses, and the first
    // entry, filled by the call above, must come back empty.
    EXPECT_EQ(Network_GetLocalAddresses(1, addresses, 8), 0);
    EXPECT_TRUE(NetAddress_IsEmpty(&addresses[0]));
}

TEST(Network, ClosingEverythingDisposesEveryEndpoint)
{
    ASSERT_EQ(Network_Open(1), 0);
    // Endpoints whose queues outlive them; Network_CloseAll disposes of them.
    auto* a = new LoopbackEndpoint(2);
    auto* b = new LoopbackEndpoint(2);
    ASSERT_EQ(a->Open(), 0);
    Network_IdleHook();
    EXPECT_TRUE(a->Saw(kNetEventTick));
    Network_CloseAll();
    EXPECT_EQ(Net_FirstObject(kNetKindUdp), nullptr);
    EXPECT_TRUE(a->Saw(kNetEventDisposing));
    // The endpoints are already gone. Clearing the pointers keeps the destructor from disposing of
    // them a second time, while it still frees the queues.
    a->endpoint = nullptr;
    b->endpoint = nullptr;
    delete a;
    delete b;
}

}  // namespace
