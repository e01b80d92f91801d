// What a tracker or a peer sends is cut into messages by a framing rule and
// then decoded and dispatched: none of it may crash, read outside a buffer or
// lose a byte. Layout of the input: one byte picks the rule, one the buffer
// capacity, one the chunk size; the rest is the stream. Every message that
// comes out is then decoded as a datagram and as a compressed frame and handed
// to a connection's dispatch.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/FramedStream.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Platform.h"

#include "platform/Forbidden.h"

namespace {

const intptr_t kRules[] = {kFrameWholeBuffer, kFrameLine,         kFrameCrLfLine,
                           kFrameZeroEnded,   kFrameLengthPrefix, reinterpret_cast<intptr_t>(&Tracker_FrameLength)};

uint32_t gCapacity = 0;

// The owner's side of the stream: a shortage of buffers is met at once, so
// that the final flush can hand everything on.
int32_t Refill(void*, void* pool, int16_t code)
{
    if (code == kNetEventNoBuffer) NetBuffer_AddToPool(static_cast<LockedQueue*>(pool), kNetBufferStream, 4, gCapacity);
    return 0;
}

NetStreamBuffer* Pop(LockedQueue* queue) { return reinterpret_cast<NetStreamBuffer*>(Queue_Pop(queue)); }

// A connection with no endpoint: every answer it tries fails and loses it,
// which the dispatch must survive as well.
struct Connection {
    TrackerConnection record{};
    Connection()
    {
        Queue_Create(&record.freePool);
        Queue_Create(&record.receivedQueue);
        record.transport = kTrackerUdp;
        record.compressedMode = true;
    }
    ~Connection()
    {
        Platform_EndStream(&record.inflateState);
        Platform_EndStream(&record.deflateState);
        Queue_Dispose(&record.freePool);
        Queue_Dispose(&record.receivedQueue);
    }
};

int32_t Dispatch(void* context, Dictionary* message)
{
    auto* connection = static_cast<TrackerConnection*>(context);
    connection->state = kTrackerGreetingSent;
    NetAddress from;
    NetAddress_SetIPv4(&from, 0, 0);
    TrackerConnection_HandleMessage(connection, &from, message);
    return 0;
}

void Decode(Connection& connection, const uint8_t* bytes, uint32_t length)
{
    PlatformHandle text = nullptr;
    if (Tracker_DecodeDatagram(bytes, length, &text) == 0) {
        if (text->size > kTrackerMessageLimit) __builtin_trap();
        Tracker_ForEachLine(text, Dispatch, &connection.record);
        Platform_DisposeHandle(text);
    }
    if (Tracker_DecodeFrame(&connection.record, bytes, length, &text) == 0) {
        if (text->size > kTrackerMessageLimit) __builtin_trap();
        Platform_DisposeHandle(text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    static const bool opened = Platform_Open() == 0;
    (void)opened;
    const intptr_t rule = kRules[data[0] % (sizeof kRules / sizeof kRules[0])];
    const uint32_t capacity = 8 + data[1];
    gCapacity = capacity;
    const uint32_t chunk = 1 + data[2] % capacity;
    data += 3;
    size -= 3;

    FramedStream stream{};
    LockedQueue pool{}, output{};
    Queue_Create(&stream.raw1);
    Queue_Create(&stream.raw2);
    Queue_Create(&pool);
    Queue_Create(&output);
    stream.framer = rule;
    stream.freePool = &pool;
    stream.output1 = &output;
    stream.output2 = &output;
    stream.userRoutine = Refill;
    stream.userTarget = &pool;
    NetBuffer_AddToPool(&pool, kNetBufferStream, 4, capacity);

    Connection connection;
    size_t in = 0;
    size_t out = 0;
    bool broken = false;
    for (size_t at = 0; at < size && !broken; at += chunk) {
        NetStreamBuffer* buffer = Pop(&pool);
        if (buffer == nullptr) {
            NetBuffer_AddToPool(&pool, kNetBufferStream, 1, capacity);
            buffer = Pop(&pool);
        }
        const uint32_t n = size - at < chunk ? static_cast<uint32_t>(size - at) : chunk;
        std::memcpy(NetStream_Data(buffer), data + at, n);
        buffer->length = n;
        in += n;
        Queue_Push(&stream.raw1, &buffer->head.link);
        const bool last = at + chunk >= size;
        broken = !FramedStream_Extract(&stream, 1, last);
        while (NetStreamBuffer* message = Pop(&output)) {
            if (message->length > message->capacity) __builtin_trap();
            out += message->length;
            Decode(connection, NetStream_Data(message), message->length);
            Queue_Push(&pool, &message->head.link);
        }
    }
    // A stream within its rule loses no byte: everything came out at the flush.
    if (!broken && out != in) __builtin_trap();

    for (NetStreamBuffer** buffer : {&stream.current1, &stream.held1}) {
        if (*buffer != nullptr) Queue_Push(&pool, &(*buffer)->head.link);
    }
    for (LockedQueue* queue : {&stream.raw1, &stream.raw2, &pool, &output}) {
        Queue_FreeAll(queue);
        Queue_Dispose(queue);
    }
    Queue_FreeAll(&connection.record.freePool);
    Queue_FreeAll(&connection.record.receivedQueue);
    TrackerTransaction_EndAll(&connection.record);
    return 0;
}
