// A tracker server for tests, on 127.0.0.1: it receives the client's messages
// on its own thread (one UDP socket, or one TCP listener serving one client at
// a time) and hands them to the test, which answers by script. Messages are
// decoded and encoded as the client's transport and mode want them.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/HostSockets.h"
#include "net/NetAddress.h"
#include "platform/Compression.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"

// Messages flow two ways through this class. The worker thread decodes what arrives in
// ServeDatagrams or ServeStreams and queues it through Deliver, and the test takes it out with
// Next. Replies skip the worker: Send encodes on the calling thread and SendRaw writes to the
// socket at once. mutex_ guards what both threads touch: the inbox, the last peer, the current
// client with its flags, and deflate_. The client under test shares the test's thread, so the
// waiting methods run the idle hooks between polls.
inline NetAddress LoopbackAddress(uint16_t port)
{
    NetAddress address;
    NetAddress_SetIPv4(&address, Net_HostToNet16(port), Net_HostToNet32(0x7F000001));
    return address;
}

// The length comes from the handle, so zero bytes inside a message survive.
inline std::string HandleText(PlatformHandle handle)
{
    return std::string(reinterpret_cast<const char*>(handle->data), handle->size);
}

class FakeTracker {
public:
    FakeTracker(bool tcp, bool compressed) : tcp_(tcp), compressed_(compressed)
    {
        socket_ = tcp ? HostSocket_OpenTcp() : HostSocket_OpenUdp();
        // Port 0 lets the system choose a free port, which is why the bound address is read back
        // below and offered through Address.
        NetAddress any = LoopbackAddress(0);
        HostSocket_SetReuseAddress(socket_);
        EXPECT_TRUE(HostSocket_Bind(socket_, any.address, any.length));
        if (tcp) {
            EXPECT_TRUE(HostSocket_Listen(socket_, 4));
        } else {
            EXPECT_TRUE(HostSocket_ReportTimeToLive(socket_));
        }
        NetAddress_Clear(&address_);
        address_.length = kNetAddressCapacity;
        HostSocket_GetLocalAddress(socket_, address_.address, &address_.length);
        // Started last and in the body: the worker uses socket_ at once, and mutex_ and inbox_ are
        // declared after thread_, so an initializer would start it before they exist.
        thread_ = std::thread([this] { tcp_ ? ServeStreams() : ServeDatagrams(); });
    }
    FakeTracker(const FakeTracker&) = delete;
    FakeTracker& operator=(const FakeTracker&) = delete;
    ~FakeTracker()
    {
        // The worker may be blocked on the main socket or, with TCP, in a receive on the client,
        // so both are interrupted.
        HostSocket_Interrupt(socket_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (client_ != nullptr) HostSocket_Interrupt(client_);
        }
        // The worker uses the sockets and inflate_ until it returns, so they are released only
        // after the join, when no lock is needed any more.
        thread_.join();
        HostSocket_Close(client_);
        HostSocket_Close(socket_);
        Platform_EndStream(&deflate_);
        Platform_EndStream(&inflate_);
    }

    const NetAddress& Address() const { return address_; }

    // The next message the client sent, waiting (and pumping the client's idle
    // work) up to ten seconds; "" when none came.
    std::string Next()
    {
        // Counted in polls, so a loaded machine only waits longer.
        for (int polls = 0; polls < 5000; ++polls) {
            {
                // The lock covers only the look into the inbox. Held through the idle hooks and
                // the sleep, it would keep the worker from delivering.
                std::lock_guard<std::mutex> lock(mutex_);
                if (!inbox_.empty()) {
                    std::string message = inbox_.front().text;
                    lastTimeToLive_ = inbox_.front().timeToLive;
                    inbox_.pop_front();
                    return message;
                }
            }
            Platform_RunIdleHooks();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return "";
    }

    // The time-to-live with which the datagram that Next gave last arrived.
    int32_t LastTimeToLive() const { return lastTimeToLive_; }

    // Whether nothing more arrives within a short while of pumping.
    bool Quiet()
    {
        // At least 100 ms in all (50 times 2 ms). The inbox is only looked at, so a message that
        // breaks the quiet can still be fetched with Next, and one already waiting counts too.
        for (int i = 0; i < 50; ++i) {
            Platform_RunIdleHooks();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return inbox_.empty();
    }

    // Sends one message to the client, encoded as its mode wants.
    void Send(const std::string& text) { SendTo(text, LastPeer()); }
    // A compressed datagram is packed on its own, while compressed TCP messages continue one
    // deflate stream and carry a length in front. Plain TCP text ends in CR LF, and plain
    // datagrams go unchanged. The address matters for UDP only.
    void SendTo(const std::string& text, const NetAddress& to)
    {
        PlatformHandle handle = Platform_NewHandleFromBytes(text.data(), static_cast<uint32_t>(text.size()));
        if (!tcp_) {
            if (compressed_) Platform_CompressHandle(handle, kCompressZlib, nullptr);
        } else if (compressed_) {
            // Released at the end of this branch, because SendRaw takes the same mutex, which is
            // not recursive.
            std::lock_guard<std::mutex> lock(mutex_);  // the stream restarts with each client
            Platform_DeflateStreamHandle(handle, &deflate_);
            // Taken after deflating and before the header is added, so it counts the compressed
            // bytes alone, high byte first: 300 becomes 0x01 0x2C.
            const uint32_t size = handle->size;
            const uint8_t header[2] = {uint8_t(size >> 8), uint8_t(size)};
            Platform_PrependBytes(handle, header, 2);
        } else {
            Platform_AppendBytes(handle, "\r\n", 2);
        }
        SendRaw(std::string(reinterpret_cast<const char*>(handle->data), handle->size), to);
        Platform_DisposeHandle(handle);
    }
    // Sends bytes as they are.
    void SendRaw(const std::string& bytes) { SendRaw(bytes, LastPeer()); }
    // Where the last datagram came from.
    NetAddress LastPeer()
    {
        // Stays a cleared address until a datagram arrives, and throughout with TCP, where SendRaw
        // ignores it.
        std::lock_guard<std::mutex> lock(mutex_);
        return lastPeer_;
    }
    void SendRaw(const std::string& bytes, const NetAddress& to)
    {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        if (!tcp_) {
            HostSocket_SendTo(socket_, data, static_cast<uint32_t>(bytes.size()), to.address, to.length);
            return;
        }
        // Keeps the worker from replacing and closing the client during the send. Without an
        // accepted client the bytes are dropped.
        std::lock_guard<std::mutex> lock(mutex_);
        if (client_ != nullptr) HostSocket_SendAll(client_, data, static_cast<uint32_t>(bytes.size()));
    }
    // Ends the TCP client's stream from this side.
    void HangUp()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the sending half ends. The worker goes on reading, so ClientClosed can still see
        // the client close in answer.
        if (client_ != nullptr) HostSocket_ShutdownSend(client_);
    }
    // How many TCP clients were accepted so far.
    int Accepted()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return accepted_;
    }
    // Whether the current TCP client closed its side (waits up to ten seconds).
    bool ClientClosed()
    {
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (clientClosed_) return true;
            }
            Platform_RunIdleHooks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    // Peer and message are stored under one lock, so once Next returns a datagram, LastPeer gives
    // its sender or that of a later one.
    void Deliver(std::string text, const NetAddress* from = nullptr, int32_t timeToLive = -1)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (from != nullptr) lastPeer_ = *from;
        inbox_.push_back({std::move(text), timeToLive});
    }

    void ServeDatagrams()
    {
        // Larger than any UDP payload, so no datagram is cut.
        std::vector<uint8_t> data(65536);
        for (;;) {
            NetAddress from;
            NetAddress_Clear(&from);
            uint32_t length = kNetAddressCapacity;
            int32_t timeToLive = -1;
            const int32_t n = HostSocket_ReceiveFromWithTimeToLive(
                socket_, data.data(), static_cast<uint32_t>(data.size()), from.address, &length, &timeToLive);
            if (n < 0) {
                // Only the destructor's interrupt ends the loop; after other receive errors it
                // keeps listening.
                if (HostSocket_LastError() == HostSocketError::Interrupted) return;
                continue;
            }
            from.length = length;
            PlatformHandle handle = Platform_NewHandleFromBytes(data.data(), static_cast<uint32_t>(n));
            if (compressed_) Platform_UncompressHandle(handle, kCompressZlib, nullptr);
            Deliver(HandleText(handle), &from, timeToLive);
            Platform_DisposeHandle(handle);
        }
    }

    void ServeStreams()
    {
        for (;;) {
            NetAddress peer;
            NetAddress_Clear(&peer);
            uint32_t length = kNetAddressCapacity;
            HostSocket* client = HostSocket_Accept(socket_, peer.address, &length);
            if (client == nullptr) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // A finished client stays open until its successor is accepted, so client_ remains
                // a valid pointer for SendRaw and HangUp in between.
                HostSocket_Close(client_);
                client_ = client;
                clientClosed_ = false;
                ++accepted_;
                Platform_EndStream(&deflate_);
            }
            // Each connection starts a new compression stream, in both directions. This one needs
            // no lock, as only the worker inflates.
            Platform_EndStream(&inflate_);
            if (!ReadStream(client)) return;
        }
    }

    // Reads one client's stream to its end: false when interrupted.
    bool ReadStream(HostSocket* client)
    {
        // TCP may split a message anywhere, so the unfinished rest waits here for the next
        // receive. It is dropped with its client.
        std::string pending;
        uint8_t data[4096];
        for (;;) {
            const int32_t n = HostSocket_Receive(client, data, sizeof data);
            if (n <= 0) {
                const bool interrupted = n < 0 && HostSocket_LastError() == HostSocketError::Interrupted;
                std::lock_guard<std::mutex> lock(mutex_);
                clientClosed_ = true;
                return !interrupted;
            }
            pending.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
            compressed_ ? TakeFrames(pending) : TakeLines(pending);
        }
    }

    void TakeLines(std::string& pending)
    {
        // CR and LF each end a line, and empty pieces are skipped. "a\r\nb" delivers "a", drops
        // the empty piece before the LF and keeps "b" pending, even when CR and LF arrive
        // separately.
        for (size_t end = pending.find_first_of("\r\n"); end != std::string::npos;
             end = pending.find_first_of("\r\n")) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty()) Deliver(line);
        }
    }

    void TakeFrames(std::string& pending)
    {
        while (pending.size() >= 2) {
            const size_t size = size_t(uint8_t(pending[0])) << 8 | uint8_t(pending[1]);
            // A frame is taken only when complete: with header 0x00 0x05, nothing happens until 7
            // bytes are pending.
            if (pending.size() < size + 2) return;
            PlatformHandle handle = Platform_NewHandleFromBytes(pending.data() + 2, static_cast<uint32_t>(size));
            // Frames must be inflated once each and in order of arrival, since each continues the
            // stream of the one before.
            Platform_InflateStreamHandle(handle, &inflate_);
            Deliver(HandleText(handle));
            Platform_DisposeHandle(handle);
            pending.erase(0, size + 2);
        }
    }

    bool tcp_;
    bool compressed_;
    HostSocket* socket_ = nullptr;
    HostSocket* client_ = nullptr;
    NetAddress address_{};
    NetAddress lastPeer_{};
    CompressionStream deflate_{};
    CompressionStream inflate_{};
    std::thread thread_;
    std::mutex mutex_;
    struct Arrival {
        std::string text;
        int32_t timeToLive;
    };
    std::deque<Arrival> inbox_;
    int32_t lastTimeToLive_ = -1;
    bool clientClosed_ = false;
    int accepted_ = 0;
};
