/*
 * These tests check how a framed stream cuts received bytes into messages and how whole messages
 * are sent in pool buffers. The first fixture has no live endpoint: a test queues raw buffers,
 * runs an extraction or routes an event, then drains the output and looks at what is still being
 * collected. The second fixture runs over real sockets, mostly with a fake peer. Buffers circulate
 * between the pool, the raw queue and the output, so an extraction can run short until the test
 * hands buffers back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/FramedStream.h"
#include "net/Network.h"
#include "net/TcpEndpoint.h"
#include "net/UdpEndpoint.h"
#include "platform/Platform.h"
#include "tests/net/FakeTracker.h"
#include "platform/Forbidden.h"

namespace {

// Set only between SetUp and TearDown. RecordEvent ignores its two pointer arguments and finds the
// running fixture's list through this; while it is null, events are dropped.
std::vector<int16_t>* gEvents = nullptr;
int32_t RecordEvent(void*, void*, int16_t code)
{
    if (gEvents != nullptr) gEvents->push_back(code);
    return 0;
}

// The cast holds only while the queue link is the very first thing in a buffer. An empty queue
// gives null, which ends the draining loops below.
NetStreamBuffer* Take(LockedQueue* queue) { return reinterpret_cast<NetStreamBuffer*>(Queue_Pop(queue)); }
std::string TextOf(NetStreamBuffer* buffer)
{
    // The explicit length keeps zero bytes, so a message such as "ab\0" compares with all three of
    // its bytes.
    return std::string(reinterpret_cast<const char*>(NetStream_Data(buffer)), buffer->length);
}

// A framed stream without an endpoint: the tests play the receive thread.
class Framing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The memory must start cleared: current1 and held1 have to be null until an extraction
        // sets them, because TearDown and Collecting test them.
        stream_ = static_cast<FramedStream*>(Platform_NewPtrClear(sizeof(FramedStream)));
        for (LockedQueue* queue : {&stream_->raw1, &stream_->raw2, &pool_, &output_}) Queue_Create(queue);
        stream_->freePool = &pool_;
        stream_->output1 = &output_;
        stream_->output2 = &output_;
        stream_->userRoutine = RecordEvent;
        stream_->endpoint = reinterpret_cast<TcpEndpoint*>(this);  // only passed on with events
        gEvents = &events_;
    }
    void TearDown() override
    {
        gEvents = nullptr;
        // A buffer being collected or held sits in no queue. It goes to the pool first so that the
        // Queue_FreeAll below releases it too; after that loop there would be no queue left to
        // take it.
        for (NetStreamBuffer* buffer : {stream_->current1, stream_->held1}) {
            if (buffer != nullptr) Queue_Push(&pool_, &buffer->head.link);
        }
        for (LockedQueue* queue : {&stream_->raw1, &stream_->raw2, &pool_, &output_}) {
            Queue_FreeAll(queue);
            Queue_Dispose(queue);
        }
        Platform_DisposePtr(stream_);
    }

    // A raw buffer as the endpoint would receive it.
    void Receive(const std::string& bytes, uint32_t capacity)
    {
        // The buffer comes from a queue of its own, so pool_ keeps exactly the free buffers a test
        // gave it and the pool counts can be checked. The copy has no bounds check: bytes must fit
        // in capacity.
        LockedQueue fresh{};
        Queue_Create(&fresh);
        NetBuffer_AddToPool(&fresh, kNetBufferStream, 1, capacity);
        NetStreamBuffer* buffer = Take(&fresh);
        Queue_Dispose(&fresh);
        std::memcpy(NetStream_Data(buffer), bytes.data(), bytes.size());
        buffer->length = static_cast<uint32_t>(bytes.size());
        Queue_Push(&stream_->raw1, &buffer->head.link);
    }
    // Drains the output in delivery order and hands each buffer back to the pool. A second call
    // therefore returns only what was delivered since the first.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        while (NetStreamBuffer* buffer = Take(&output_)) {
            messages.push_back(TextOf(buffer));
            Queue_Push(&pool_, &buffer->head.link);
        }
        return messages;
    }
    std::string Collecting() const { return stream_->current1 != nullptr ? TextOf(stream_->current1) : ""; }

    FramedStream* stream_ = nullptr;
    LockedQueue pool_{};
    LockedQueue output_{};
    std::vector<int16_t> events_;
};

struct Case {
    const char* name;
    intptr_t rule;
    uint32_t capacity;
    std::vector<std::string> chunks;  // each arrives in its own buffer, then one extraction
    bool flush;
    std::vector<std::string> messages;
    std::string collecting;
};

TEST_F(Framing, RulesCutMessagesAcrossBuffers)
{
    // The length 4 is needed because a plain C string would end at the first zero byte. The prefix
    // is little-endian and counts itself: 4 prefix bytes, "xy" and four of the six z's make 10,
    // which leaves "zz" for the next message.
    const std::string prefix10("\x0A\x00\x00\x00", 4);
    // Capacity bounds a message as well as a buffer. In "long line cut" eight letters fill the 8
    // bytes and go out without a line end, then "IJ\n" follows on its own. In "whole buffers" 3 +
    // 5 bytes fill one message and "ij" keeps waiting; with flush set it is delivered although it
    // is short.
    const Case cases[] = {
        {"line", kFrameLine, 64, {"AB\r\nC"}, false, {"AB\r\n"}, "C"},
        {"line ends", kFrameLine, 64, {"A\nB\rC\r"}, false, {"A\n", "B\r", "C\r"}, ""},
        {"crlf line", kFrameCrLfLine, 64, {"A\rB\r\nC"}, false, {"A\rB\r\n"}, "C"},
        {"zero ended", kFrameZeroEnded, 64, {std::string("ab\0cd", 5)}, false, {std::string("ab\0", 3)}, "cd"},
        {"prefix waits", kFrameLengthPrefix, 64, {prefix10 + "xy"}, false, {}, prefix10 + "xy"},
        {"prefix", kFrameLengthPrefix, 64, {prefix10 + "xy", "zzzzzz"}, false, {prefix10 + "xyzzzz"}, "zz"},
        {"split lines", kFrameLine, 64, {"HEL", "LO\r\nWO", "RLD\n"}, false, {"HELLO\r\n", "WORLD\n"}, ""},
        {"long line cut", kFrameLine, 8, {"ABCDEFGH", "IJ\n"}, false, {"ABCDEFGH", "IJ\n"}, ""},
        {"whole buffers", kFrameWholeBuffer, 8, {"abc", "defgh", "ij"}, false, {"abcdefgh"}, "ij"},
        {"flush", kFrameWholeBuffer, 8, {"abc", "defgh", "ij"}, true, {"abcdefgh", "ij"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so each case first drops that state and
        // builds a new stream. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        stream_->framer = c.rule;
        // Has to follow SetUp, because TearDown has just freed the buffers of the previous case.
        NetBuffer_AddToPool(&pool_, kNetBufferStream, 4, c.capacity);
        for (const std::string& chunk : c.chunks) Receive(chunk, c.capacity);
        EXPECT_TRUE(FramedStream_Extract(stream_, 1, c.flush));
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Collecting(), c.collecting);
    }
}

TEST_F(Framing, LengthBeyondTheBufferBreaksTheStream)
{
    stream_->framer = kFrameLengthPrefix;
    // Read as little-endian, the 0x10 in the second byte stands for 0x1000.
    Receive(std::string("\x00\x10\x00\x00", 4) + "data", 64);  // 4096 bytes can never fit
    EXPECT_FALSE(FramedStream_Extract(stream_, 1, false));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(stream_->current1, nullptr);
    // This test adds nothing to the pool, so the single buffer is the raw one made by Receive.
    EXPECT_EQ(Queue_Count(&pool_), 1);  // the bytes went back, nothing leaks
    // Whatever follows is dropped until the stream is closed.
    Receive("more", 64);
    // Discarding counts as success: the call returns true, no message appears, and the second raw
    // buffer joins the first in the pool.
    EXPECT_TRUE(FramedStream_Extract(stream_, 1, false));
    EXPECT_EQ(Queue_Count(&pool_), 2);
}

TEST_F(Framing, PeerCloseWaitsUntilTheTickHasDeliveredTheMessages)
{
    stream_->framer = kFrameLine;
    Receive("A\nB\n", 64);  // two messages in one buffer: the first needs a free one
    // With the pool empty not even "A\n" can be delivered, so neither the received event nor the
    // close that follows is reported yet; the shortage is reported once.
    FramedStream_Route(nullptr, stream_, kNetEventReceived);
    EXPECT_TRUE(Messages().empty());
    FramedStream_Route(nullptr, stream_, kNetEventPeerClosed);
    EXPECT_EQ(events_, (std::vector<int16_t>{kNetEventNoBuffer}));

    // One buffer is enough for two messages: "A\n" takes it, and "B\n" can stay in the raw buffer.
    NetBuffer_AddToPool(&pool_, kNetBufferStream, 1, 64);
    FramedStream_Route(nullptr, stream_, kNetEventTick);
    // The tick itself is passed on first, then one received event for each message, and the close
    // last, so a client that hears of the close has already been told of both lines.
    EXPECT_EQ(events_, (std::vector<int16_t>{kNetEventNoBuffer, kNetEventTick, kNetEventReceived, kNetEventReceived,
                                             kNetEventPeerClosed}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"A\n", "B\n"}));
}

// --- Sending, and a real stream ---

class FramingOverSockets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(Platform_Open(), 0);
        ASSERT_EQ(Network_Open(1), 0);
    }
};

TEST_F(FramingOverSockets, OverLongDatagramIsRefusedNotCut)
{
    LockedQueue pool{}, sent{}, received{};
    for (LockedQueue* queue : {&pool, &sent, &received}) Queue_Create(queue);
    NetBuffer_AddToPool(&pool, kNetBufferDatagram, 1, kNetDatagramCapacity);
    // Left closed, so that its receive thread never takes the one buffer.
    UdpEndpoint* endpoint = Udp_Create(nullptr, nullptr, &sent, &pool, &received, nullptr);
    const NetAddress to = LoopbackAddress(9);
    // The size has to exceed kNetDatagramCapacity, or the send would not be refused for its
    // length.
    PlatformHandle bytes = Platform_NewHandle(3000);
    EXPECT_EQ(Net_SendMessage(&endpoint->head, &to, bytes), kPlatformErrBadData);
    // A refused message must not cost a buffer: it is back in the pool, and nothing reached the
    // sent queue.
    EXPECT_EQ(Queue_Count(&pool), 1);
    EXPECT_EQ(Queue_Count(&sent), 0);
    Platform_DisposeHandle(bytes);
    // The endpoint was given pointers to the three queues, so it goes before they do.
    Udp_Dispose(endpoint);
    for (LockedQueue* queue : {&pool, &sent, &received}) {
        Queue_FreeAll(queue);
        Queue_Dispose(queue);
    }
}

TEST_F(FramingOverSockets, LongMessageGoesOutInFullBuffersAndArrivesWhole)
{
    FakeTracker peer(true, false);
    LockedQueue pool{}, sent{}, output{};
    for (LockedQueue* queue : {&pool, &sent, &output}) Queue_Create(queue);
    // One more than the message needs: the receive thread holds one.
    NetBuffer_AddToPool(&pool, kNetBufferStream, 4, 2048);
    TcpEndpoint* endpoint = FramedStream_Create(nullptr, nullptr, kFrameLine, &sent, &pool, &output, &output);
    ASSERT_NE(endpoint, nullptr);
    ASSERT_EQ(Tcp_Connect(endpoint, nullptr, &peer.Address(), 5000), 0);
    // 4998 letters and the two line-end bytes make 5000, which splits into 2048 + 2048 + 904. The
    // peer's Next gives the line without its end.
    std::string text(4998, 'x');
    text += "\r\n";
    PlatformHandle bytes = Platform_NewHandleFromBytes(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(Net_SendMessage(&endpoint->head, nullptr, bytes), 0);
    EXPECT_TRUE(peer.Next() == std::string(4998, 'x'));
    std::vector<uint32_t> lengths;
    // Buffers land in the sent queue in sending order, so their lengths show how the message was
    // split.
    while (NetStreamBuffer* buffer = Take(&sent)) {
        lengths.push_back(buffer->length);
        Queue_Push(&pool, &buffer->head.link);
    }
    EXPECT_EQ(lengths, (std::vector<uint32_t>{2048, 2048, 904}));
    // Sending leaves the handle with the caller, who still has to dispose of it.
    Platform_DisposeHandle(bytes);
    Tcp_Dispose(endpoint);
    for (LockedQueue* queue : {&pool, &sent, &output}) {
        Queue_FreeAll(queue);
        Queue_Dispose(queue);
    }
}

// The receive thread extracts while the game thread's ticks extract after a
// shortage of buffers: with both under the one lock every line arrives whole
// and in order.
TEST_F(FramingOverSockets, ExtractionOnBothThreadsKeepsEveryLine)
{
    FakeTracker peer(true, false);
    LockedQueue pool{}, sent{}, output{};
    for (LockedQueue* queue : {&pool, &sent, &output}) Queue_Create(queue);
    // Three small buffers make shortages likely: the 2000 lines come to 18890 bytes, about 295
    // buffers' worth. The longest line is 10 bytes, so the capacity of 64 never cuts one.
    NetBuffer_AddToPool(&pool, kNetBufferStream, 3, 64);
    TcpEndpoint* endpoint = FramedStream_Create(nullptr, nullptr, kFrameLine, &sent, &pool, &output, &output);
    ASSERT_EQ(Tcp_Connect(endpoint, nullptr, &peer.Address(), 5000), 0);
    // Sending needs an accepted connection. The wait gives up after about ten seconds, and the
    // assertion then ends the test.
    for (int i = 0; i < 2000 && peer.Accepted() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(peer.Accepted(), 1);
    constexpr int kLines = 2000;
    std::string all;
    for (int i = 0; i < kLines; ++i) all += "line " + std::to_string(i) + "\n";
    peer.SendRaw(all);
    int next = 0;
    bool inOrder = true;
    // The limit on spins makes a lost line end in a failed count after some twenty seconds of
    // sleeping instead of an endless loop.
    for (int spins = 0; next < kLines && spins < 20000; ++spins) {
        while (NetStreamBuffer* buffer = Take(&output)) {
            inOrder = inOrder && TextOf(buffer) == "line " + std::to_string(next) + "\n";
            ++next;
            // Returning the buffer is what lets extraction go on; without it the pool would stay
            // empty after a few lines.
            Queue_Push(&pool, &buffer->head.link);
        }
        // Runs the ticks on this thread, so that they compete with the receive thread's own
        // extraction.
        Platform_RunIdleHooks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(next, kLines);
    EXPECT_TRUE(inOrder);
    // Disposing comes before the queues are emptied, since the endpoint works on them from another
    // thread.
    Tcp_Dispose(endpoint);
    for (LockedQueue* queue : {&pool, &sent, &output}) {
        Queue_FreeAll(queue);
        Queue_Dispose(queue);
    }
}

}  // namespace
