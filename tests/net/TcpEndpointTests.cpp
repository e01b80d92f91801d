#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/HostSockets.h"
#include "net/Network.h"
#include "net/TcpEndpoint.h"
#include "platform/Platform.h"
#include "tests/net/FakeTracker.h"
#include "platform/Forbidden.h"

namespace {

// Waits up to ten seconds for the condition.
template <typename Condition>
bool WaitFor(Condition condition)
{
    // 2000 rounds of 5 ms make the ten seconds. The condition runs once more after the loop, so it
    // must not consume anything when it is evaluated.
    for (int i = 0; i < 2000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// A plain listening socket on 127.0.0.1 that the tests accept from by hand.
struct Listener {
    HostSocket* socket = HostSocket_OpenTcp();
    NetAddress address{};
    explicit Listener(int32_t backlog = 4)
    {
        // Port 0 lets the system pick a free port, so the real address has to be read back after
        // the bind.
        NetAddress any = LoopbackAddress(0);
        EXPECT_TRUE(HostSocket_Bind(socket, any.address, any.length));
        EXPECT_TRUE(HostSocket_Listen(socket, backlog));
        // The length goes in as the room available and comes out as the length used; it must be
        // set before the call.
        address.length = kNetAddressCapacity;
        HostSocket_GetLocalAddress(socket, address.address, &address.length);
    }
    ~Listener() { HostSocket_Close(socket); }
    // Hands the accepted socket to the caller, who must close it. The peer's address is fetched
    // but thrown away.
    HostSocket* Accept()
    {
        uint8_t peer[kNetAddressCapacity];
        uint32_t length = sizeof peer;
        return HostSocket_Accept(socket, peer, &length);
    }
};

class Tcp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(Platform_Open(), 0);
        ASSERT_EQ(Network_Open(1), 0);
    }
    void SetUp() override
    {
        // The queues must exist before Tcp_Create, which is given pointers to all three and to the
        // event word.
        for (LockedQueue* queue : {&sent_, &pool_, &received_}) Queue_Create(queue);
        NetBuffer_AddToPool(&pool_, kNetBufferStream, 8, 4096);
        endpoint_ = Tcp_Create(&events_, Net_SetEventBit, &sent_, &pool_, &received_, nullptr);
        ASSERT_NE(endpoint_, nullptr);
    }
    void TearDown() override
    {
        // The endpoint goes first because it was given pointers to the queues. Whatever buffers
        // remain in them are then freed before the queues themselves are disposed of.
        if (endpoint_ != nullptr) Tcp_Dispose(endpoint_);
        for (LockedQueue* queue : {&sent_, &pool_, &received_}) {
            Queue_FreeAll(queue);
            Queue_Dispose(queue);
        }
    }
    // The code is a bit number, not a mask: the shift binds tighter than the "&", so code 3 tests
    // the bit worth 8. The load is atomic because the bits can be set while the test is polling.
    bool Saw(int16_t code) { return (std::atomic_ref<uint32_t>(events_).load() >> code & 1) != 0; }
    uint16_t State() { return endpoint_->head.state.load(); }
    // Takes one of the eight pool buffers, so the text must fit in 4096 bytes and the pool must
    // not be empty. Ownership passes on with the Tcp_Send that follows.
    NetStreamBuffer* Buffer(const std::string& bytes)
    {
        auto* buffer = reinterpret_cast<NetStreamBuffer*>(Queue_Pop(&pool_));
        std::memcpy(NetStream_Data(buffer), bytes.data(), bytes.size());
        buffer->length = static_cast<uint32_t>(bytes.size());
        return buffer;
    }
    // Every byte the peer sends until it closes.
    static std::string ReadAll(HostSocket* socket)
    {
        std::string all;
        uint8_t data[8192];
        // Zero means the peer closed and a negative count means failure; both end the loop, so a
        // broken connection shows up as missing bytes.
        for (int32_t n; (n = HostSocket_Receive(socket, data, sizeof data)) > 0;)
            all.append(reinterpret_cast<char*>(data), size_t(n));
        return all;
    }

    uint32_t events_ = 0;
    LockedQueue sent_{}, pool_{}, received_{};
    TcpEndpoint* endpoint_ = nullptr;
};

TEST_F(Tcp, ConnectWhereNothingListensIsRefused)
{
    NetAddress closed;
    {
        Listener gone;  // its port is free again once it closes
        closed = gone.address;
    }
    EXPECT_EQ(Tcp_Connect(endpoint_, nullptr, &closed, 5000), kNetErrRefused);
    EXPECT_EQ(State(), kNetStateFailed);
    EXPECT_TRUE(Saw(kNetEventReset));
    // Sending on the failed endpoint hands the buffer straight back.
    events_ = 0;
    // Even a refused send gives up the buffer: it lands on the sent queue with the sent event, so
    // the caller must not free or reuse it on an error return.
    EXPECT_EQ(Tcp_Send(endpoint_, Buffer("x")), kNetErrClosed);
    EXPECT_TRUE(Saw(kNetEventSent));
    EXPECT_EQ(Queue_Count(&sent_), 1);
}

TEST_F(Tcp, ConnectWithoutWaitingReportsTheConnection)
{
    Listener listener;
    // With a wait of 0 the call returns 0 before the outcome is known, and the connected event
    // reports it later. The listener need not accept, since the system completes the handshake
    // from its backlog.
    EXPECT_EQ(Tcp_Connect(endpoint_, nullptr, &listener.address, 0), 0);
    EXPECT_TRUE(WaitFor([&] { return Saw(kNetEventConnected); }));
    EXPECT_EQ(State(), kNetStateOpen);
    NetAddress local, remote;
    EXPECT_EQ(Tcp_GetAddresses(endpoint_, &local, &remote), 0);
    EXPECT_TRUE(NetAddress_Equal(&remote, &listener.address));
}

// A connect the peer never completes is abandoned at the deadline: the
// attempt does not run on for as long as the system would try.
TEST_F(Tcp, ConnectThatTimesOutIsAbandoned)
{
    Listener listener(0);
    std::vector<HostSocket*> fillers;
    // Fill the listener's backlog so that further handshakes go unanswered.
    for (int i = 0; i < 4; ++i) {
        HostSocket* filler = HostSocket_OpenTcp();
        // The result is ignored because some of these connects are meant to go unanswered.
        HostSocket_Connect(filler, listener.address.address, listener.address.length, 200);
        fillers.push_back(filler);
    }
    EXPECT_EQ(Tcp_Connect(endpoint_, nullptr, &listener.address, 300), kNetErrTimedOut);
    EXPECT_EQ(State(), kNetStateFailed);
    for (HostSocket* filler : fillers) HostSocket_Close(filler);
}

TEST_F(Tcp, LargeSendArrivesWhole)
{
    Listener listener;
    ASSERT_EQ(Tcp_Connect(endpoint_, nullptr, &listener.address, 5000), 0);
    HostSocket* peer = listener.Accept();
    ASSERT_NE(peer, nullptr);
    // More than the system's buffers hold at once: sends come back short.
    std::string expected;
    LockedQueue big{};
    Queue_Create(&big);
    NetBuffer_AddToPool(&big, kNetBufferStream, 16, 65536);
    for (int i = 0; i < 16; ++i) {
        auto* buffer = reinterpret_cast<NetStreamBuffer*>(Queue_Pop(&big));
        // Each block has its own letter, "a" to "p", so a lost, repeated or swapped block changes
        // the text. Sixteen blocks of 65536 bytes make 1048576 bytes.
        std::string part(65536, char('a' + i));
        std::memcpy(NetStream_Data(buffer), part.data(), part.size());
        buffer->length = static_cast<uint32_t>(part.size());
        expected += part;
        ASSERT_EQ(Tcp_Send(endpoint_, buffer), 0);
    }
    // All 16 buffers have left this queue by now. They end up on the sent queue, where TearDown
    // frees them.
    Queue_Dispose(&big);
    std::string arrived;
    // Reading starts after everything is queued, so the endpoint has to hold unsent data and carry
    // on once there is room.
    std::thread reader([&] { arrived = ReadAll(peer); });
    EXPECT_TRUE(WaitFor([&] { return Queue_Count(&sent_) == 16; }));
    // The close gives the reader its end of stream; without it ReadAll would not return and the
    // join would hang.
    Tcp_Close(endpoint_, true);
    reader.join();
    EXPECT_EQ(arrived.size(), expected.size());
    EXPECT_TRUE(arrived == expected);
    HostSocket_Close(peer);
}

TEST_F(Tcp, PeerCloseStillLetsQueuedSendsGo)
{
    Listener listener;
    ASSERT_EQ(Tcp_Connect(endpoint_, nullptr, &listener.address, 5000), 0);
    HostSocket* peer = listener.Accept();
    ASSERT_NE(peer, nullptr);
    const std::string hello = "hello";
    HostSocket_SendAll(peer, reinterpret_cast<const uint8_t*>(hello.data()), 5);
    // Shuts down one direction: the peer sends no more but can still receive, which the reply
    // below depends on.
    HostSocket_ShutdownSend(peer);
    EXPECT_TRUE(WaitFor([&] { return Saw(kNetEventPeerClosed); }));
    EXPECT_EQ(State(), kNetStatePeerClosed);
    auto* received = reinterpret_cast<NetStreamBuffer*>(Queue_Pop(&received_));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(NetStream_Data(received)), received->length), "hello");
    // A received buffer belongs to whoever pops it, and pushing it back makes it available to the
    // pool again.
    Queue_Push(&pool_, &received->head.link);

    EXPECT_EQ(Tcp_Send(endpoint_, Buffer("reply")), 0);
    uint8_t data[16];
    EXPECT_EQ(HostSocket_Receive(peer, data, sizeof data), 5);
    HostSocket_Close(peer);
}

TEST_F(Tcp, AcceptedConnectionsAreRefusedOrTakenOver)
{
    NetAddress local = LoopbackAddress(0);
    // The address is passed in with port 0 and used below to connect, so Tcp_Listen fills in the
    // port it was given.
    ASSERT_EQ(Tcp_Listen(endpoint_, &local), 0);
    EXPECT_EQ(State(), kNetStateListening);
    HostSocket* first = HostSocket_OpenTcp();
    ASSERT_TRUE(HostSocket_Connect(first, local.address, local.length, 5000));
    ASSERT_TRUE(WaitFor([&] { return Saw(kNetEventAccepted); }));
    EXPECT_EQ(State(), kNetStateIncoming);
    // A null target refuses the waiting connection. Either way of taking it puts the endpoint back
    // to listening, ready for the next one.
    EXPECT_EQ(Tcp_TakeAccepted(endpoint_, nullptr), 0);
    EXPECT_EQ(endpoint_->acceptedSocket, nullptr);
    EXPECT_EQ(State(), kNetStateListening);
    uint8_t data[8];
    EXPECT_EQ(HostSocket_Receive(first, data, sizeof data), 0);  // refused: closed at once
    HostSocket_Close(first);

    // Cleared so that the wait below sees the second connection and not the bit left by the first.
    events_ = 0;
    uint32_t targetEvents = 0;
    // The target shares the fixture's queues but has its own event word, so its events cannot be
    // mistaken for the listener's.
    TcpEndpoint* target = Tcp_Create(&targetEvents, Net_SetEventBit, &sent_, &pool_, &received_, nullptr);
    HostSocket* second = HostSocket_OpenTcp();
    ASSERT_TRUE(HostSocket_Connect(second, local.address, local.length, 5000));
    ASSERT_TRUE(WaitFor([&] { return Saw(kNetEventAccepted); }));
    EXPECT_EQ(Tcp_TakeAccepted(endpoint_, target), 0);
    EXPECT_EQ(target->head.state.load(), kNetStateOpen);
    EXPECT_EQ(State(), kNetStateListening);
    HostSocket_SendAll(second, reinterpret_cast<const uint8_t*>("ping"), 4);
    // The bytes reach the shared received queue through the target, which shows that it now owns
    // the accepted socket.
    EXPECT_TRUE(WaitFor([&] { return Queue_Count(&received_) == 1; }));
    HostSocket_Close(second);
    // TearDown disposes of endpoint_ alone, so the target has to go here, while the queues it uses
    // still exist.
    Tcp_Dispose(target);
}

}  // namespace
