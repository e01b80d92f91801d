#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "host/HostSockets.h"
#include "net/NetAddress.h"
#include "platform/Forbidden.h"

namespace {

// Sockets that ask for reuse and any port must still each get a port of their
// own: sharing one, each would read datagrams meant for the other.
TEST(HostSocket, ReusingSocketsBoundToAnyPortNeverShareOne)
{
    // Enough sockets that the kernel's random picks would collide.
    std::vector<HostSocket*> sockets;
    std::multiset<uint16_t> ports;
    for (int i = 0; i < 900; ++i) {
        HostSocket* socket = HostSocket_OpenUdp();
        ASSERT_NE(socket, nullptr);
        sockets.push_back(socket);
        ASSERT_TRUE(HostSocket_SetReuseAddress(socket));
        NetAddress any;
        NetAddress_SetIPv4(&any, 0, Net_HostToNet32(0x7F000001));
        ASSERT_TRUE(HostSocket_Bind(socket, any.address, any.length));
        NetAddress bound;
        NetAddress_Clear(&bound);
        bound.length = kNetAddressCapacity;
        ASSERT_TRUE(HostSocket_GetLocalAddress(socket, bound.address, &bound.length));
        uint16_t port = 0;
        uint32_t ipv4 = 0;
        NetAddress_GetIPv4(&bound, &port, &ipv4);
        ports.insert(port);
    }
    for (const uint16_t port : ports) EXPECT_EQ(ports.count(port), 1u) << "port " << port;
    for (HostSocket* socket : sockets) HostSocket_Close(socket);
}

}  // namespace
