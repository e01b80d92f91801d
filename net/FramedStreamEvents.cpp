// The framed stream's life and its routing of the endpoint's events.
#include <atomic>

#include "net/FramedStream.h"
#include "net/TcpEndpoint.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

// The flags are a plain word used from two threads, hence the atomic view for reading it.
bool TestFlag(FramedStream* stream, int32_t bit)
{
    return (std::atomic_ref<uint32_t>(stream->flags).load() >> bit & 1) != 0;
}

int32_t PassOn(FramedStream* stream, int16_t code)
{
    return Net_Notify(stream->userRoutine, stream->userTarget, stream->endpoint, code);
}

// Both channels under the global lock; a broken rule is told as a reset.
void ExtractBoth(FramedStream* stream, bool flush)
{
    Platform_EnterGlobalLock();
    const bool wasBroken = TestFlag(stream, kFramedBroken);
    // When channel 1 breaks the rule, channel 2 is not run; the failing call has already emptied
    // both.
    const bool ok = FramedStream_Extract(stream, 1, flush) && FramedStream_Extract(stream, 2, flush);
    Platform_LeaveGlobalLock();
    // Raised after the lock is left, and only by the call that found the break, so one break gives
    // one reset.
    if (!ok && !wasBroken) PassOn(stream, kNetEventReset);
}

// Without a flush, a partial message stays collected until more bytes arrive or the stream ends.
void ExtractOne(FramedStream* stream, int32_t channel)
{
    Platform_EnterGlobalLock();
    const bool wasBroken = TestFlag(stream, kFramedBroken);
    const bool ok = FramedStream_Extract(stream, channel, false);
    Platform_LeaveGlobalLock();
    if (!ok && !wasBroken) PassOn(stream, kNetEventReset);
}

// Puts the stream back to its starting state; messages already in the output queues are left
// alone.
void ReturnEverything(FramedStream* stream)
{
    Platform_EnterGlobalLock();
    for (NetStreamBuffer** buffer : {&stream->current1, &stream->current2, &stream->held1, &stream->held2}) {
        if (*buffer != nullptr) Queue_Push(stream->freePool, &(*buffer)->head.link);
        *buffer = nullptr;
    }
    Queue_MoveAll(stream->freePool, &stream->raw1);
    Queue_MoveAll(stream->freePool, &stream->raw2);
    // This also forgets a broken rule and any held end event, so later bytes are cut afresh.
    std::atomic_ref<uint32_t>(stream->flags).store(0);
    Platform_LeaveGlobalLock();
}

void OnTick(FramedStream* stream)
{
    // The owner hears the tick first: if it refills the pool there, extraction resumes in this
    // same call.
    PassOn(stream, kNetEventTick);
    // The order of the tests matters: the waiting flag is cleared only once the pool has a buffer,
    // or the wait would be forgotten.
    if (Queue_IsEmpty(stream->freePool) || !Platform_AtomicClearBit(&stream->flags, kFramedWaitingForBuffer)) return;
    // A held end means the bytes are complete, so a partial message is flushed too.
    ExtractBoth(stream, TestFlag(stream, kFramedPeerClosedHeld) || TestFlag(stream, kFramedResetHeld));
    // The pool ran dry again, so held end events stay held for a later tick.
    if (TestFlag(stream, kFramedWaitingForBuffer)) return;
    if (Platform_AtomicClearBit(&stream->flags, kFramedPeerClosedHeld)) PassOn(stream, kNetEventPeerClosed);
    if (Platform_AtomicClearBit(&stream->flags, kFramedResetHeld)) PassOn(stream, kNetEventReset);
}

// Keeps the end event behind the last messages: if they cannot all be cut for lack of a buffer,
// the end is noted in a flag and OnTick passes it on once extraction gets through.
void OnEndOfStream(FramedStream* stream, int16_t code)
{
    if (!TestFlag(stream, kFramedWaitingForBuffer)) ExtractBoth(stream, true);
    if (TestFlag(stream, kFramedWaitingForBuffer)) {
        Platform_AtomicSetBit(&stream->flags, code == kNetEventPeerClosed ? kFramedPeerClosedHeld : kFramedResetHeld);
        return;
    }
    PassOn(stream, code);
}

}  // namespace

int32_t FramedStream_Route(void* endpoint, void* target, int16_t code)
{
    auto* stream = static_cast<FramedStream*>(target);
    // The endpoint's first events come while Tcp_Create has not returned yet.
    if (stream->endpoint == nullptr) stream->endpoint = static_cast<TcpEndpoint*>(endpoint);
    switch (code) {
        case kNetEventStateChanged: ReturnEverything(stream); return PassOn(stream, code);
        case kNetEventTick: OnTick(stream); return 0;
        case kNetEventDisposing: {
            // The raw queues must give up their buffers before they are disposed; the free pool
            // belongs to the owner and lives on.
            ReturnEverything(stream);
            Queue_Dispose(&stream->raw1);
            Queue_Dispose(&stream->raw2);
            // Copied out because the stream is freed before the owner gets its last event.
            const NetEventRoutine routine = stream->userRoutine;
            void* userTarget = stream->userTarget;
            Platform_DisposePtr(stream);
            return Net_Notify(routine, userTarget, endpoint, code);
        }
        case kNetEventReceived: ExtractOne(stream, 1); return 0;
        case kNetEventReceivedSecond: ExtractOne(stream, 2); return 0;
        case kNetEventNoBuffer: {
            const int32_t result = PassOn(stream, code);
            // Tested after the owner had its chance to refill; if the pool is still empty, the
            // flag makes a later tick extract again.
            if (Queue_IsEmpty(stream->freePool)) Platform_AtomicSetBit(&stream->flags, kFramedWaitingForBuffer);
            return result;
        }
        case kNetEventPeerClosed:
        case kNetEventReset: OnEndOfStream(stream, code); return 0;
        // Unlike the two ends above, this one is passed on at once, even while messages still wait
        // for a buffer.
        case kNetEventAborted: ExtractBoth(stream, true); return PassOn(stream, code);
        default: return PassOn(stream, code);
    }
}

TcpEndpoint* FramedStream_Create(void* userTarget, NetEventRoutine userRoutine, intptr_t framer, LockedQueue* sentQueue,
                                 LockedQueue* freePool, LockedQueue* output1, LockedQueue* output2)
{
    // Cleared memory is needed: null buffers mean nothing is collected, and the router tests for a
    // null endpoint.
    auto* stream = static_cast<FramedStream*>(Platform_NewPtrClear(sizeof(FramedStream)));
    if (stream == nullptr) return nullptr;
    stream->userTarget = userTarget;
    stream->userRoutine = userRoutine;
    stream->framer = framer;
    stream->freePool = freePool;
    stream->output1 = output1;
    stream->output2 = output2;
    if (Queue_Create(&stream->raw1) != 0 || Queue_Create(&stream->raw2) != 0) {
        Queue_Dispose(&stream->raw1);
        Platform_DisposePtr(stream);
        return nullptr;
    }
    // The fields above must be set by now, because events can reach the router during this call.
    // The endpoint receives straight into the raw queues and draws on the same free pool as the
    // message cutting.
    stream->endpoint = Tcp_Create(stream, FramedStream_Route, sentQueue, freePool, &stream->raw1, &stream->raw2);
    if (stream->endpoint == nullptr) {
        Queue_Dispose(&stream->raw1);
        Queue_Dispose(&stream->raw2);
        Platform_DisposePtr(stream);
        return nullptr;
    }
    return stream->endpoint;
}
