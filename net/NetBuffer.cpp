/*
 * Allocates zeroed buffers of one kind and pushes each on a queue as soon as it is ready.
 */
#include "net/NetBuffer.h"

#include <algorithm>

#include "platform/PlatformHandle.h"
#include "platform/Forbidden.h"

namespace {

// Bytes of the whole block for a buffer of the kind; 0 for an unknown kind.
uint32_t BlockSize(int32_t kind, uint32_t capacity)
{
    switch (kind) {
        // A raw buffer has no separate record in front, so capacity is the whole block: 100
        // becomes 536, while 1000 stays.
        case kNetBufferRaw: return std::max(capacity, kNetRawBufferMinimum);
        case kNetBufferDatagram: return sizeof(NetDatagramBuffer) + capacity;
        case kNetBufferStream: return sizeof(NetStreamBuffer) + capacity;
        default: return 0;
    }
}

}  // namespace

int32_t NetBuffer_AddToPool(LockedQueue* queue, int32_t kind, int32_t count, uint32_t capacity)
{
    const uint32_t size = BlockSize(kind, capacity);
    if (size == 0) return 0;
    for (int32_t i = 0; i < count; ++i) {
        void* block = Platform_NewPtrClear(size);
        if (block == nullptr) return -7004;
        // The other fields stay zero from the allocation, so a new buffer has length 0.
        if (kind == kNetBufferDatagram) {
            static_cast<NetDatagramBuffer*>(block)->capacity = capacity;
        } else if (kind == kNetBufferStream) {
            static_cast<NetStreamBuffer*>(block)->capacity = capacity;
        }
        // The cast relies on the link being at the very start of the block.
        Queue_Push(queue, static_cast<QueueLink*>(block));
    }
    return 0;
}
