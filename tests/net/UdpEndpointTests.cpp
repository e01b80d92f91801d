#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "net/NetBuffer.h"
#include "net/NetObject.h"
#include "net/UdpEndpoint.h"
#include "tests/net/LoopbackEndpoint.h"
#include "platform/Platform.h"
#include "platform/Forbidden.h"

namespace {

using namespace std::chrono_literals;

using Endpoint = LoopbackEndpoint;

class UdpEndpointTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(Platform_Open(), 0); }
};

TEST_F(UdpEndpointTest, DatagramsTravelBothWaysOverLoopback)
{
    Endpoint a(8);
    Endpoint b(8);
    ASSERT_NE(a.endpoint, nullptr);
    EXPECT_EQ(a.Events() & 0x3u, 0x3u);  // created and state changed, through the bit word
    ASSERT_EQ(a.Open(), 0);
    ASSERT_EQ(b.Open(), 0);
    EXPECT_NE(PortOf(a.address), 0);  // an ephemeral port was bound and reported
    NetAddress reported;
    ASSERT_EQ(Udp_GetLocalAddress(a.endpoint, &reported), 0);
    EXPECT_EQ(PortOf(reported), PortOf(a.address));

    const NetAddress toB = Loopback(PortOf(b.address));
    for (int i = 0; i < 5; ++i) ASSERT_EQ(a.Send(toB, "datagram " + std::to_string(i)), 0);
    ASSERT_TRUE(WaitForCount(&b.received, 5));
    for (int i = 0; i < 5; ++i) {
        NetDatagramBuffer* buffer = b.Take(&b.received);
        EXPECT_EQ(Endpoint::TextOf(buffer), "datagram " + std::to_string(i));
        EXPECT_EQ(PortOf(buffer->address), PortOf(a.address));
        Queue_Push(&b.pool, &buffer->head.link);
    }
    EXPECT_TRUE(WaitForCount(&a.sent, 5));
    EXPECT_TRUE(a.Saw(kNetEventSent));
    EXPECT_TRUE(b.Saw(kNetEventReceived));
}

TEST_F(UdpEndpointTest, SendingOnAClosedEndpointHandsTheBufferBack)
{
    Endpoint a(1);
    EXPECT_EQ(a.Send(Loopback(9), "lost"), kNetErrClosed);
    EXPECT_EQ(Queue_Count(&a.sent), 1);
    EXPECT_TRUE(a.Saw(kNetEventSent));
    NetAddress address;
    EXPECT_EQ(Udp_GetLocalAddress(a.endpoint, &address), kNetErrClosed);
    EXPECT_TRUE(NetAddress_IsEmpty(&address));
}

TEST_F(UdpEndpointTest, ClosingHandsEveryQueuedBufferBackAndClearsTheCounters)
{
    Endpoint a(1);
    ASSERT_EQ(a.Open(), 0);
    ASSERT_TRUE(WaitForCount(&a.pool, 0));  // the one buffer waits in the receive thread
    // Port 9 on loopback: nobody listens, nothing leaves the machine.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Send(Loopback(9), "x"), 0);
    Udp_Close(a.endpoint);
    // Sent or not, each buffer is back: the receive thread's in the pool.
    EXPECT_TRUE(WaitForCount(&a.sent, 20));
    EXPECT_TRUE(WaitForCount(&a.pool, 1));
    EXPECT_TRUE(a.NothingPending());
    EXPECT_EQ(a.Send(Loopback(9), "after"), kNetErrClosed);
}

TEST_F(UdpEndpointTest, DatagramsThatDoNotFitOrAreEmptyNeverReachTheOwner)
{
    Endpoint sender(1);
    Endpoint receiver(4);
    ASSERT_EQ(sender.Open(), 0);
    ASSERT_EQ(receiver.Open(), 0);
    const NetAddress to = Loopback(PortOf(receiver.address));
    ASSERT_EQ(sender.Send(to, ""), 0);
    ASSERT_EQ(sender.Send(to, std::string(kNetDatagramCapacity + 1, 'L')), 0);
    ASSERT_EQ(sender.Send(to, std::string(kNetDatagramCapacity, 'F')), 0);
    ASSERT_TRUE(WaitForCount(&receiver.received, 1));
    NetDatagramBuffer* buffer = receiver.Take(&receiver.received);
    EXPECT_EQ(buffer->length, kNetDatagramCapacity);  // the one that fits exactly
    Queue_Push(&receiver.pool, &buffer->head.link);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Queue_Count(&receiver.received), 0);
    // Every buffer is back, but for the one the receive thread waits with.
    EXPECT_TRUE(WaitForCount(&receiver.pool, 3));
}

TEST_F(UdpEndpointTest, AStarvedReceiverWaitsForTheIdleTickAfterARefill)
{
    Endpoint sender(4);
    Endpoint receiver(0);
    ASSERT_EQ(sender.Open(), 0);
    ASSERT_EQ(receiver.Open(), 0);
    for (int i = 0; i < 50 && !receiver.endpoint->core.receiveStarved.load(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(receiver.endpoint->core.receiveStarved.load());
    EXPECT_TRUE(receiver.Saw(kNetEventNoBuffer));
    ASSERT_EQ(sender.Send(Loopback(PortOf(receiver.address)), "waiting"), 0);
    ASSERT_EQ(NetBuffer_AddToPool(&receiver.pool, kNetBufferDatagram, 1, kNetDatagramCapacity), 0);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(Queue_Count(&receiver.received), 0);  // the datagram waits in the socket
    Udp_IdleTick(receiver.endpoint);
    EXPECT_TRUE(WaitForCount(&receiver.received, 1));
}

TEST_F(UdpEndpointTest, TimeToLiveIsLimitedTo255)
{
    Endpoint a(1);
    ASSERT_EQ(a.Open(), 0);
    uint32_t previous = 0;
    EXPECT_EQ(Udp_SetOption(a.endpoint, &previous, kUdpOptionTimeToLive, 300), 0);
    EXPECT_GT(previous, 0u);
    EXPECT_EQ(Udp_SetOption(a.endpoint, &previous, kUdpOptionTimeToLive, 64), 0);
    EXPECT_EQ(previous, 255u);
    EXPECT_EQ(Udp_SetOption(a.endpoint, nullptr, 0x1234, 0), kNetErrOptionUnsupported);
    EXPECT_EQ(Udp_SetOption(a.endpoint, nullptr, kUdpOptionReportResets, 1), kNetErrOptionUnsupported);
    EXPECT_EQ(Udp_SetOption(a.endpoint, nullptr, kUdpOptionReportResets, 0), 0);
}

TEST_F(UdpEndpointTest, DisposingWhileTheReceiverIsBlockedAlwaysFinishes)
{
    for (int round = 0; round < 100; ++round) {
        auto* a = new Endpoint(2);
        ASSERT_EQ(a->Open(), 0);
        // The receive thread has taken a buffer: it is in (or entering) its receive.
        ASSERT_TRUE(WaitForCount(&a->pool, 1));
        auto finished = std::make_shared<std::promise<void>>();
        std::future<void> done = finished->get_future();
        std::thread([a, finished] {
            delete a;
            finished->set_value();
        }).detach();
        ASSERT_EQ(done.wait_for(1s), std::future_status::ready) << "round " << round;
    }
}

}  // namespace
