/*
 * Cuts the byte runs received by a TCP endpoint into messages. On each channel the bytes travel
 * from the raw queue into a collecting buffer, at times with a held buffer whose bytes come next,
 * and finished messages go to the output queue with an event. The framing rule is asked again on
 * each pass of the loop, since newly added bytes can change its answer. When the free pool runs
 * dry, the waiting flag stays set and the collected bytes stay put for a later call.
 */
#include "net/FramedStream.h"

#include <atomic>
#include <new>

#include "net/TcpEndpoint.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

bool TestFlag(FramedStream* stream, int32_t bit)
{
    return (std::atomic_ref<uint32_t>(stream->flags).load() >> bit & 1) != 0;
}
// Each gives the bit's old value.
bool SetFlag(FramedStream* stream, int32_t bit) { return Platform_AtomicSetBit(&stream->flags, bit); }
bool ClearFlag(FramedStream* stream, int32_t bit) { return Platform_AtomicClearBit(&stream->flags, bit); }

// The owner is given the endpoint as the event's object, not the stream.
int32_t PassOn(FramedStream* stream, int16_t code)
{
    return Net_Notify(stream->userRoutine, stream->userTarget, stream->endpoint, code);
}

void Recycle(FramedStream* stream, NetStreamBuffer* buffer)
{
    if (buffer != nullptr) Queue_Push(stream->freePool, &buffer->head.link);
}

// The cast holds because the link is the first member of the head, itself the buffer's first
// member; a null stays null.
NetStreamBuffer* Pop(LockedQueue* queue) { return reinterpret_cast<NetStreamBuffer*>(Queue_Pop(queue)); }

// Everything collected goes back to the free pool.
void DropCollected(FramedStream* stream)
{
    // Both channels are emptied even when only one broke the rule, because they share the broken
    // flag.
    for (NetStreamBuffer** buffer : {&stream->current1, &stream->current2, &stream->held1, &stream->held2}) {
        Recycle(stream, *buffer);
        *buffer = nullptr;
    }
    Queue_MoveAll(stream->freePool, &stream->raw1);
    Queue_MoveAll(stream->freePool, &stream->raw2);
}

struct Channel {
    // Points into the stream, so that a change made through it lands in the stream's own field.
    NetStreamBuffer** current;
    NetStreamBuffer** held;
    LockedQueue* raw;
    LockedQueue* output;
    int16_t event;
};

Channel ChannelOf(FramedStream* stream, int32_t channel)
{
    if (channel == 1) return {&stream->current1, &stream->held1, &stream->raw1, stream->output1, kNetEventReceived};
    return {&stream->current2, &stream->held2, &stream->raw2, stream->output2, kNetEventReceivedSecond};
}

void Output(FramedStream* stream, const Channel& channel, NetStreamBuffer* message)
{
    // Queued before the event, so the owner finds the message when it is told.
    Queue_Push(channel.output, &message->head.link);
    PassOn(stream, channel.event);
}

// A free buffer for a message cut out of the collecting one, or null.
NetStreamBuffer* TakeFree(FramedStream* stream)
{
    NetStreamBuffer* buffer = Pop(stream->freePool);
    // The flag's old value limits the event to one per shortage: while it is set, further calls
    // only try the pool.
    if (buffer == nullptr && !SetFlag(stream, kFramedWaitingForBuffer)) {
        PassOn(stream, kNetEventNoBuffer);  // the owner may refill the pool
        buffer = Pop(stream->freePool);
    }
    if (buffer != nullptr) ClearFlag(stream, kFramedWaitingForBuffer);
    return buffer;
}

// Moves as many bytes of source as fit to the end of current.
void Append(NetStreamBuffer* current, NetStreamBuffer* source)
{
    // With capacity 1000, length 900 and a source of 300 bytes, 100 are copied: current is then
    // full and the other 200 move to the front of source.
    const uint32_t room = current->capacity - current->length;
    const uint32_t n = source->length < room ? source->length : room;
    Platform_CopyBytes(NetStream_Data(current) + current->length, NetStream_Data(source), n);
    current->length += n;
    Platform_MoveBytes(NetStream_Data(source), NetStream_Data(source) + n, source->length - n);
    source->length -= n;
}

}  // namespace

bool FramedStream_Extract(FramedStream* stream, int32_t channelNumber, bool flush)
{
    const Channel channel = ChannelOf(stream, channelNumber);
    if (TestFlag(stream, kFramedBroken)) {
        // The result is still true, so a caller running both channels goes on to drain the second
        // one.
        Queue_MoveAll(stream->freePool, channel.raw);
        return true;
    }
    NetStreamBuffer*& current = *channel.current;
    NetStreamBuffer*& held = *channel.held;
    if (current == nullptr) {
        current = held != nullptr ? held : Pop(channel.raw);
        held = nullptr;
    }
    while (current != nullptr) {
        const uint32_t n = Framing_MessageLength(stream, current, channelNumber);
        // A length of 0 would cut empty messages forever without using up a byte.
        if (n == 0 || n > current->capacity) {
            // A message that can never fit: the stream is out of step for good.
            SetFlag(stream, kFramedBroken);
            DropCollected(stream);
            return false;
        }
        if (n == current->length) {
            NetStreamBuffer* message = current;
            // The stream lets go of the message before Output, because the owner may take it from
            // the queue as soon as it is told.
            current = held != nullptr ? held : Pop(channel.raw);
            held = nullptr;
            Output(stream, channel, message);
        } else if (n < current->length) {
            const uint32_t rest = current->length - n;
            if (NetStreamBuffer* message = TakeFree(stream)) {
                Platform_CopyBytes(NetStream_Data(message), NetStream_Data(current), n);
                message->length = n;
                Platform_MoveBytes(NetStream_Data(current), NetStream_Data(current) + n, rest);
                current->length = rest;
                Output(stream, channel, message);
            } else if (held != nullptr && held->length + rest <= held->capacity) {
                // The rest came from the held buffer: it goes back in front of it.
                Platform_MoveBytes(NetStream_Data(held) + rest, NetStream_Data(held), held->length);
                // If n is 60 of 100 bytes and held has 30, those 30 move up by 40, the 40 left
                // over go in front, and current itself leaves as the 60-byte message.
                Platform_CopyBytes(NetStream_Data(held), NetStream_Data(current) + n, rest);
                held->length += rest;
                current->length = n;
                NetStreamBuffer* message = current;
                current = held;
                held = nullptr;
                Output(stream, channel, message);
            } else {
                // TakeFree left the waiting flag set, which also keeps the flush below from
                // handing out uncut messages as one.
                break;
            }
        } else {
            NetStreamBuffer* source = held != nullptr ? held : Pop(channel.raw);
            if (source == nullptr) break;
            Append(current, source);
            held = source->length == 0 ? (Recycle(stream, source), nullptr) : source;
        }
    }
    if (flush && current != nullptr && !TestFlag(stream, kFramedWaitingForBuffer)) {
        NetStreamBuffer* message = current;
        current = nullptr;
        Output(stream, channel, message);
        // Bytes still behind it are cut and handed on the same way.
        if (held != nullptr || !Queue_IsEmpty(channel.raw)) return FramedStream_Extract(stream, channelNumber, flush);
    }
    return true;
}
