// A UDP endpoint on 127.0.0.1 with its own queues, for tests that need a peer.
#pragma once
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "net/NetBuffer.h"
#include "net/NetObject.h"
#include "net/UdpEndpoint.h"
#include "platform/Threads.h"

inline NetAddress Loopback(uint16_t port)
{
    NetAddress address;
    NetAddress_SetIPv4(&address, Net_HostToNet16(port), Net_HostToNet32(0x7F000001));
    return address;
}

inline uint16_t PortOf(const NetAddress& address)
{
    uint16_t port = 0;
    NetAddress_GetIPv4(&address, &port, nullptr);
    return Net_NetToHost16(port);
}

// Waits (up to two seconds) until the queue holds count records.
inline bool WaitForCount(const LockedQueue* queue, int32_t count)
{
    for (int i = 0; i < 400 && Queue_Count(queue) != count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Queue_Count(queue) == count;
}

struct LoopbackEndpoint {
    LockedQueue sent{};
    LockedQueue pool{};
    LockedQueue received{};
    uint32_t events = 0;
    UdpEndpoint* endpoint = nullptr;
    NetAddress address{};

    explicit LoopbackEndpoint(int32_t buffers)
    {
        Queue_Create(&sent);
        Queue_Create(&pool);
        Queue_Create(&received);
        NetBuffer_AddToPool(&pool, kNetBufferDatagram, buffers, kNetDatagramCapacity);
        endpoint = Udp_Create(&events, Net_SetEventBit, &sent, &pool, &received, nullptr);
    }
    LoopbackEndpoint(const LoopbackEndpoint&) = delete;
    LoopbackEndpoint& operator=(const LoopbackEndpoint&) = delete;
    ~LoopbackEndpoint()
    {
        if (endpoint != nullptr) Udp_Dispose(endpoint);
        for (LockedQueue* queue : {&sent, &pool, &received}) {
            Queue_FreeAll(queue);
            Queue_Dispose(queue);
        }
    }
    // Binds 127.0.0.1 and an ephemeral port.
    int32_t Open()
    {
        address = Loopback(0);
        return Udp_Open(endpoint, &address);
    }
    // The event bits so far; the workers set them as they go.
    uint32_t Events() { return std::atomic_ref<uint32_t>(events).load(); }
    bool Saw(int16_t code) { return (Events() >> code & 1) != 0; }
    // Both pending-send counters are zero (read as the endpoint writes them).
    bool NothingPending()
    {
        Platform_EnterGlobalLock();
        const bool none = endpoint->core.pendingSendCount == 0 && endpoint->core.pendingSendBytes == 0;
        Platform_LeaveGlobalLock();
        return none;
    }
    NetDatagramBuffer* Take(LockedQueue* queue) { return reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(queue)); }
    // Sends the bytes in a new buffer, so that the pool stays for receiving; the
    // buffer ends in the sent queue.
    int32_t Send(const NetAddress& to, const std::string& text)
    {
        LockedQueue fresh{};
        Queue_Create(&fresh);
        NetBuffer_AddToPool(&fresh, kNetBufferDatagram, 1, static_cast<uint32_t>(text.size()));
        NetDatagramBuffer* buffer = Take(&fresh);
        Queue_Dispose(&fresh);
        if (buffer == nullptr) return -1;
        buffer->address = to;
        std::memcpy(NetDatagram_Data(buffer), text.data(), text.size());
        buffer->length = static_cast<uint32_t>(text.size());
        return Udp_Send(endpoint, buffer);
    }
    static std::string TextOf(NetDatagramBuffer* buffer)
    {
        return std::string(reinterpret_cast<char*>(NetDatagram_Data(buffer)), buffer->length);
    }
};
