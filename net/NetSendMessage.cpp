// Sending one block of bytes as a message over either kind of endpoint.
#include <atomic>

#include "net/FramedStream.h"
#include "net/TcpEndpoint.h"
#include "net/UdpEndpoint.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

// A free buffer of the endpoint's pool: when the pool is empty the owner is
// told (event 14) and may refill it before the one more try.
QueueLink* TakeFree(NetObject* endpoint)
{
    LockedQueue* pool = endpoint->queues[kNetFreePool];
    QueueLink* buffer = Queue_Pop(pool);
    if (buffer == nullptr) {
        Net_NotifyObject(endpoint, kNetEventNoBuffer);
        buffer = Queue_Pop(pool);
    }
    return buffer;
}

int32_t SendDatagram(UdpEndpoint* endpoint, const NetAddress* destination, const uint8_t* bytes, uint32_t size)
{
    auto* buffer = reinterpret_cast<NetDatagramBuffer*>(TakeFree(&endpoint->head));
    if (buffer == nullptr) return kNetErrNoMemory;
    if (size > buffer->capacity) {
        // Cutting it would send a damaged message and call it a success.
        Queue_Push(endpoint->head.queues[kNetFreePool], &buffer->head.link);
        return kPlatformErrBadData;
    }
    Platform_CopyBytes(NetDatagram_Data(buffer), bytes, size);
    buffer->length = size;
    NetAddress_Copy(&buffer->address, destination);
    return Udp_Send(endpoint, buffer);
}

int32_t SendStream(TcpEndpoint* endpoint, const uint8_t* bytes, uint32_t size)
{
    LockedQueue* pool = endpoint->head.queues[kNetFreePool];
    LockedQueue taken{};
    if (Queue_Create(&taken) != 0) return kNetErrNoMemory;
    uint64_t room = 0;
    while (room < size || Queue_IsEmpty(&taken)) {
        auto* buffer = reinterpret_cast<NetStreamBuffer*>(TakeFree(&endpoint->head));
        if (buffer == nullptr) {
            Queue_MoveAll(pool, &taken);
            Queue_Dispose(&taken);
            return kNetErrNoMemory;
        }
        room += buffer->capacity;
        Queue_Push(&taken, &buffer->head.link);
    }
    int32_t result = 0;
    uint32_t done = 0;
    while (auto* buffer = reinterpret_cast<NetStreamBuffer*>(Queue_Pop(&taken))) {
        if (result != 0) {
            Queue_Push(pool, &buffer->head.link);
            continue;
        }
        const uint32_t n = size - done < buffer->capacity ? size - done : buffer->capacity;
        Platform_CopyBytes(NetStream_Data(buffer), bytes + done, n);
        buffer->length = n;
        done += n;
        result = Tcp_Send(endpoint, buffer);
    }
    Queue_Dispose(&taken);
    return result;
}

}  // namespace

int32_t Net_SendMessage(NetObject* endpoint, const NetAddress* destination, PlatformHandle bytes)
{
    const uint16_t kind = Net_GetKind(endpoint);
    if (kind != kNetKindUdp && kind != kNetKindTcp) return kNetErrBadState;
    const uint32_t size = Platform_GetHandleSize(bytes);
    const uint8_t locked = Platform_SetHandleLock(bytes, 1);
    const int32_t result = kind == kNetKindUdp
                               ? SendDatagram(reinterpret_cast<UdpEndpoint*>(endpoint), destination, bytes->data, size)
                               : SendStream(reinterpret_cast<TcpEndpoint*>(endpoint), bytes->data, size);
    Platform_SetHandleLock(bytes, locked);
    return result;
}

uint16_t Net_GetState(NetObject* endpoint)
{
    const uint16_t state = endpoint->state.load();
    NetEventRoutine routine = nullptr;
    void* target = nullptr;
    Net_GetEventRoutine(endpoint, &routine, &target);
    if (routine != FramedStream_Route || target == nullptr) return state;
    const uint32_t flags = std::atomic_ref<uint32_t>(static_cast<FramedStream*>(target)->flags).load();
    // Messages still wait to be handed on: the stream is not over yet for its owner.
    return (flags >> kFramedWaitingForBuffer & 1) != 0 ? uint16_t(kNetStateOpen) : state;
}
