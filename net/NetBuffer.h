// Buffers that carry data between the owner of a network object and its worker
// threads. They live in LockedQueues and are made on the platform heap, so
// Queue_FreeAll frees them. The data bytes follow the record directly.
#pragma once
#include <cstdint>

#include "net/NetAddress.h"
#include "platform/LockedQueue.h"

enum : int32_t {
    kNetBufferRaw = 1,
    kNetBufferDatagram = 2,
    kNetBufferStream = 3,
};
constexpr uint32_t kNetRawBufferMinimum = 536;
constexpr uint32_t kNetDatagramCapacity = 2048;

// The head of every kind; the three words are zero when the buffer is made.
struct NetBuffer {
    QueueLink link;
    uint32_t reserved[3];
};

struct NetDatagramBuffer {
    NetBuffer head;
    NetAddress address;  // destination when sending, sender when received
    uint32_t capacity;   // bytes of data
    uint32_t length;     // bytes in use
};

struct NetStreamBuffer {
    NetBuffer head;
    uint32_t capacity;
    uint32_t length;
};

inline uint8_t* NetDatagram_Data(NetDatagramBuffer* buffer) { return reinterpret_cast<uint8_t*>(buffer + 1); }
inline uint8_t* NetStream_Data(NetStreamBuffer* buffer) { return reinterpret_cast<uint8_t*>(buffer + 1); }

// Makes count buffers of kind with capacity data bytes each and pushes them on
// queue: 0, or -7004 (those made so far stay queued). An unknown kind makes
// nothing and gives 0.
int32_t NetBuffer_AddToPool(LockedQueue* queue, int32_t kind, int32_t count, uint32_t capacity);
