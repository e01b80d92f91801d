/*
 * Moves datagrams between a host UDP socket and the owner's queues with two threads. A buffer
 * given to Udp_Send waits in the core's send queue until SendThread transmits it and pushes it to
 * the sent queue, while ReceiveThread has free buffers filled and pushed to the received queue.
 * The state in the head and the flags in the core decide whether each thread works or sleeps. Both
 * threads acquire and release the socket around each use, since Udp_Close can run meanwhile.
 * Udp_Create comes first, opening and closing may repeat, and Udp_Dispose ends the endpoint's
 * life.
 */
#include "net/UdpEndpoint.h"

#include <new>

#include "host/HostSockets.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

// The IPv4 time-to-live field is one byte wide, so larger requests are clamped to this.
constexpr uint32_t kMaxTimeToLive = 255;

// The role is used as an unchecked index, so it must be 0 to 3.
LockedQueue* QueueOf(UdpEndpoint* endpoint, int32_t role) { return endpoint->head.queues[role]; }

uint16_t StateOf(const UdpEndpoint* endpoint) { return endpoint->head.state.load(); }

void SetState(UdpEndpoint* endpoint, uint16_t state) { endpoint->head.state.store(state); }

void Raise(UdpEndpoint* endpoint, int16_t code) { Net_NotifyObject(&endpoint->head, code); }

// With no socket left the send is skipped, but the accounting and the hand-back still run, so the
// owner gets its buffer either way.
void SendDatagram(UdpEndpoint* endpoint, NetDatagramBuffer* buffer)
{
    EndpointCore* core = &endpoint->core;
    if (HostSocket* socket = EndpointCore_AcquireSocket(core)) {
        // A failed send drops the datagram; the buffer goes back all the same.
        HostSocket_SendTo(socket, NetDatagram_Data(buffer), buffer->length, buffer->address.address,
                          buffer->address.length);
        EndpointCore_ReleaseSocket(core);
    }
    // The length must be read before the push below: once the buffer is in the sent queue, the
    // owner may reuse it.
    EndpointCore_SendDone(core, buffer->length);
    Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
    Raise(endpoint, kNetEventSent);
}

void SendThread(void* argument)
{
    auto* endpoint = static_cast<UdpEndpoint*>(argument);
    EndpointCore* core = &endpoint->core;
    while (!core->stopRequested.load()) {
        while (!core->stopRequested.load() && StateOf(endpoint) == kNetStateOpen) {
            // The cast holds only while the link is the very first member of a buffer.
            auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&core->sendQueue));
            if (buffer == nullptr) break;
            SendDatagram(endpoint, buffer);
        }
        // Read again because the state may have changed while the queue drained. When closing or
        // closed, unsent buffers move to the sent queue in one go, with no sent event raised here.
        const uint16_t state = StateOf(endpoint);
        if (state == kNetStateClosing || state == kNetStateClosed) {
            // Under the lock, the pending count and the send queue are emptied as one step for
            // others that take it.
            Platform_EnterGlobalLock();
            EndpointCore_ZeroPending(core);
            Queue_MoveAll(QueueOf(endpoint, kNetSentQueue), &core->sendQueue);
            Platform_LeaveGlobalLock();
        }
        if (!core->stopRequested.load()) NetWake_Sleep(&core->sendWake);
    }
    core->sendThreadEnded.store(true);
}

void ReceiveThread(void* argument)
{
    auto* endpoint = static_cast<UdpEndpoint*>(argument);
    EndpointCore* core = &endpoint->core;
    while (!core->stopRequested.load()) {
        // A starved or unopened endpoint sends the thread to sleep; without this test it would
        // spin, as Udp_ReceiveOne returns at once when it gets no buffer.
        if (!core->receiveStarved.load() && StateOf(endpoint) == kNetStateOpen) {
            Udp_ReceiveOne(endpoint);  // unexpected failures only cost the one datagram
            continue;
        }
        NetWake_Sleep(&core->receiveWake);
    }
    core->receiveThreadEnded.store(true);
}

// Closing releases the half-prepared socket and leaves the state closed, so the owner can try
// Udp_Open again. The owner also gets a state event.
int32_t FailOpen(UdpEndpoint* endpoint, int32_t code)
{
    Udp_Close(endpoint);
    return code;
}

}  // namespace

UdpEndpoint* Udp_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* sentQueue, LockedQueue* freePool,
                        LockedQueue* receivedQueue, LockedQueue* fourthQueue)
{
    // The empty parentheses zero the members that have no initializer, so reportResets starts as
    // false.
    auto* endpoint = new (std::nothrow) UdpEndpoint();
    if (endpoint == nullptr) return nullptr;
    LockedQueue* const queues[4] = {sentQueue, freePool, receivedQueue, fourthQueue};
    if (!Endpoint_Setup(&endpoint->head, &endpoint->core, kNetKindUdp, eventTarget, eventRoutine, queues, SendThread,
                        ReceiveThread)) {
        delete endpoint;
        return nullptr;
    }
    return endpoint;
}

int32_t Udp_Open(UdpEndpoint* endpoint, NetAddress* localAddress)
{
    // Opening an open endpoint starts over with a new socket.
    if (endpoint->core.socket != nullptr) Udp_Close(endpoint);
    HostSocket* socket = HostSocket_OpenUdp();
    if (socket == nullptr) return kNetErrNoSocket;
    // Stored before the steps that can fail, because FailOpen closes the socket through the core.
    EndpointCore_SetSocket(&endpoint->core, socket);
    if (!HostSocket_SetReuseAddress(socket)) return FailOpen(endpoint, kNetErrSocket);
    NetAddress any;
    NetAddress_SetIPv4(&any, 0, 0);
    const NetAddress* bindTo = localAddress != nullptr ? localAddress : &any;
    if (!HostSocket_Bind(socket, bindTo->address, bindTo->length)) return FailOpen(endpoint, kNetErrBind);
    Net_SetResetReporting(endpoint, endpoint->reportResets);
    NetAddress bound;
    NetAddress_Clear(&bound);
    // The length goes in as the room available and comes out as the bytes used.
    bound.length = kNetAddressCapacity;
    if (HostSocket_GetLocalAddress(socket, bound.address, &bound.length)) {
        NetAddress_Copy(&endpoint->localAddress, &bound);
    } else if (HostSocket_LastError() == HostSocketError::InvalidArgument) {
        NetAddress_Copy(&endpoint->localAddress, &any);
    } else {
        return FailOpen(endpoint, kNetErrSocket);
    }
    // The state is set only once the socket is bound, and before the wake: a receive thread woken
    // earlier would find the endpoint unopened and sleep again.
    SetState(endpoint, kNetStateOpen);
    endpoint->core.receiveStarved.store(false);
    endpoint->core.receiveStarvedOther.store(false);
    NetWake_Signal(&endpoint->core.receiveWake);
    // A caller that asked for port 0 learns here which port the system chose.
    if (localAddress != nullptr) NetAddress_Copy(localAddress, &endpoint->localAddress);
    return 0;
}

// Only the closed state refuses a buffer, which then goes straight to the sent queue. One queued
// while closing is handed back by SendThread.
int32_t Udp_Send(UdpEndpoint* endpoint, NetDatagramBuffer* buffer)
{
    if (StateOf(endpoint) == kNetStateClosed) {
        Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
        Raise(endpoint, kNetEventSent);
        return kNetErrClosed;
    }
    EndpointCore_QueueSend(&endpoint->core, &buffer->head.link, buffer->length);
    return 0;
}

void Udp_Close(UdpEndpoint* endpoint)
{
    EndpointCore* core = &endpoint->core;
    // Acquired only to learn whether a socket exists. It is released at once, before
    // EndpointCore_CloseSocket runs.
    if (EndpointCore_AcquireSocket(core) != nullptr) {
        EndpointCore_ReleaseSocket(core);
        if (StateOf(endpoint) != kNetStateClosed) SetState(endpoint, kNetStateClosing);
        NetWake_Signal(&core->sendWake);  // it hands the queued buffers back
        EndpointCore_CloseSocket(core);
        EndpointCore_ZeroPending(core);
    }
    SetState(endpoint, kNetStateClosed);
    // This second wake lets SendThread hand back buffers that were queued while the state was
    // still closing.
    NetWake_Signal(&core->sendWake);
    Raise(endpoint, kNetEventStateChanged);
}

// The disposing event is raised while the endpoint is still whole, so a handler may read it. The
// pointer is dead on return.
void Udp_Dispose(UdpEndpoint* endpoint)
{
    Udp_Close(endpoint);
    Raise(endpoint, kNetEventDisposing);
    Endpoint_Teardown(&endpoint->head, &endpoint->core);
    delete endpoint;
}

int32_t Udp_GetLocalAddress(UdpEndpoint* endpoint, NetAddress* address)
{
    if (StateOf(endpoint) == kNetStateClosed) {
        NetAddress_Clear(address);
        return kNetErrClosed;
    }
    NetAddress_Copy(address, &endpoint->localAddress);
    return 0;
}

int32_t Net_SetResetReporting(UdpEndpoint*, bool on)
{
    // An unconnected socket here is never told of undeliverable datagrams.
    return on ? kNetErrOptionUnsupported : 0;
}

int32_t Udp_SetOption(UdpEndpoint* endpoint, void* out, int32_t option, uint32_t value)
{
    switch (option) {
        case kUdpOptionReportResets: {
            // Only the lowest bit counts: 2 means off, 3 means on. The choice is kept even when an
            // error is returned, and Udp_Open applies it again.
            endpoint->reportResets = (value & 1) != 0;
            if (StateOf(endpoint) != kNetStateOpen) return 0;
            return Net_SetResetReporting(endpoint, endpoint->reportResets);
        }
        case kUdpOptionClearUnreachable:
            if (out != nullptr) NetAddress_Clear(static_cast<NetAddress*>(out));
            return 0;
        case kUdpOptionTimeToLive: {
            HostSocket* socket = EndpointCore_AcquireSocket(&endpoint->core);
            if (socket == nullptr) return kNetErrSocket;
            int32_t current = 0;
            bool ok = out == nullptr || HostSocket_GetTimeToLive(socket, &current);
            // The old value is delivered before the new one is set, so it stays in out even if
            // setting fails.
            if (ok && out != nullptr) *static_cast<uint32_t*>(out) = static_cast<uint32_t>(current);
            // Compared while unsigned: 300 and 0xFFFFFFFF both become 255, where casting first
            // would turn the latter into -1.
            ok = ok && HostSocket_SetTimeToLive(socket,
                                                static_cast<int32_t>(value < kMaxTimeToLive ? value : kMaxTimeToLive));
            EndpointCore_ReleaseSocket(&endpoint->core);
            return ok ? 0 : kNetErrSocket;
        }
        default: return kNetErrOptionUnsupported;
    }
}

void Udp_IdleTick(UdpEndpoint* endpoint) { EndpointCore_IdleTick(&endpoint->core, &endpoint->head); }

// Once taken, the buffer ends in exactly one queue on every path: the received queue if it holds
// data, else the free pool.
int32_t Udp_ReceiveOne(UdpEndpoint* endpoint)
{
    EndpointCore* core = &endpoint->core;
    LockedQueue* freePool = QueueOf(endpoint, kNetFreePool);
    auto* buffer = reinterpret_cast<NetDatagramBuffer*>(EndpointCore_TakeFree(core, &endpoint->head));
    if (buffer == nullptr) return 0;
    HostSocket* socket = EndpointCore_AcquireSocket(core);
    if (socket == nullptr) {
        Queue_Push(freePool, &buffer->head.link);
        return 0;
    }
    NetAddress_Clear(&buffer->address);
    uint32_t addressLength = kNetAddressCapacity;
    const int32_t received = HostSocket_ReceiveFrom(socket, NetDatagram_Data(buffer), buffer->capacity,
                                                    buffer->address.address, &addressLength);
    // Saved right after the receive, before the release can replace the error.
    const HostSocketError error = HostSocket_LastError();
    EndpointCore_ReleaseSocket(core);
    if (received >= 0) {
        buffer->address.length = addressLength;
        buffer->length = static_cast<uint32_t>(received);
        // An empty datagram is legal in UDP, but it is recycled without an event.
        if (received == 0) {
            Queue_Push(freePool, &buffer->head.link);
        } else {
            Queue_Push(QueueOf(endpoint, kNetReceivedQueue), &buffer->head.link);
            Raise(endpoint, kNetEventReceived);
        }
        return 0;
    }
    int32_t result = 0;
    switch (error) {
        case HostSocketError::ConnectionReset:
            if (endpoint->reportResets) {
                Platform_EnterLock(&endpoint->head.lock);
                // Only the first peer is recorded; while one is stored, later resets change
                // nothing and raise no event.
                const bool first = NetAddress_IsEmpty(&endpoint->unreachablePeer);
                if (first) {
                    buffer->address.length = addressLength;
                    NetAddress_Copy(&endpoint->unreachablePeer, &buffer->address);
                }
                Platform_LeaveLock(&endpoint->head.lock);
                // Raised after leaving the lock, so the handler does not run with it held.
                if (first) Raise(endpoint, kNetEventUnreachable);
            }
            break;
        case HostSocketError::Interrupted:
        case HostSocketError::InvalidArgument:
        case HostSocketError::NotSocket: break;  // what a closed socket gives
        default: result = kNetErrReceive;        // an over-long datagram among them: dropped
    }
    Queue_Push(freePool, &buffer->head.link);
    return result;
}
