/*
 * Drives one TCP socket from two worker threads, while the owner's calls mostly change the atomic
 * state and wake the right thread. The send thread connects, drains the send queue and shuts the
 * sending side; the receive thread accepts or reads, as the state asks. A new state must be stored
 * before the wake that announces it, because the woken thread looks at the state to decide what to
 * do. Buffers pass from the owner's free pool to its received queue, and from the send queue to
 * its sent queue. Tcp_SetState is how the workers report an ended stream, and a close in progress
 * overrules it.
 */
#include "net/TcpEndpoint.h"

#include <new>

#include "host/HostSockets.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr int32_t kLingerSeconds = 5;
constexpr int32_t kListenBacklog = 4;
constexpr uint32_t kAcceptRetryMs = 10;

LockedQueue* QueueOf(TcpEndpoint* endpoint, int32_t role) { return endpoint->head.queues[role]; }
uint16_t StateOf(const TcpEndpoint* endpoint) { return endpoint->head.state.load(); }
void SetState(TcpEndpoint* endpoint, uint16_t state) { endpoint->head.state.store(state); }
void Raise(TcpEndpoint* endpoint, int16_t code) { Net_NotifyObject(&endpoint->head, code); }

HostSocket* AcquireSocket(TcpEndpoint* endpoint) { return EndpointCore_AcquireSocket(&endpoint->core); }
void ReleaseSocket(TcpEndpoint* endpoint) { EndpointCore_ReleaseSocket(&endpoint->core); }
void CloseSocket(TcpEndpoint* endpoint) { EndpointCore_CloseSocket(&endpoint->core); }

// Runs on the send thread once the host connect has succeeded. Success leaves connectResult at the
// 0 stored by Tcp_Connect; failing to read the local address counts as a failed attempt. Every
// path signals connectDone, since Tcp_Connect may be asleep on it.
int32_t Tcp_Connected(TcpEndpoint* endpoint)
{
    // An attempt that was abandoned (closed, or timed out) meanwhile stays so;
    // whoever abandoned it may be waiting for its end.
    if (StateOf(endpoint) != kNetStateConnecting) {
        NetWake_Signal(&endpoint->connectDone);
        return kNetErrClosed;
    }
    NetAddress local;
    NetAddress_Clear(&local);
    local.length = kNetAddressCapacity;
    HostSocket* socket = AcquireSocket(endpoint);
    const bool ok = socket != nullptr && HostSocket_GetLocalAddress(socket, local.address, &local.length);
    if (socket != nullptr) ReleaseSocket(endpoint);
    if (!ok) {
        Tcp_SetState(endpoint, kNetEventReset);
        // Stored before the signal, because a waiting Tcp_Connect reads the result as soon as it
        // wakes.
        endpoint->connectResult.store(static_cast<int16_t>(kNetErrSocket));
        NetWake_Signal(&endpoint->connectDone);
        return kNetErrSocket;
    }
    Platform_EnterLock(&endpoint->head.lock);
    NetAddress_Copy(&endpoint->localAddress, &local);
    Platform_LeaveLock(&endpoint->head.lock);
    SetState(endpoint, kNetStateOpen);
    // A reused endpoint may still carry these flags from its previous stream; with receiveStarved
    // set, ReceiveThread would go back to sleep instead of reading.
    endpoint->core.receiveStarved.store(false);
    endpoint->core.receiveStarvedOther.store(false);
    NetWake_Signal(&endpoint->connectDone);
    Raise(endpoint, kNetEventConnected);
    NetWake_Signal(&endpoint->core.receiveWake);
    return 0;
}

// Interrupted and NotSocket are what a socket closed under the call gives, so an attempt cut short
// by CloseSocket reports the same code as a real time-out.
int16_t ConnectFailure(HostSocketError error)
{
    switch (error) {
        case HostSocketError::ConnectionRefused: return static_cast<int16_t>(kNetErrRefused);
        case HostSocketError::Interrupted:
        case HostSocketError::NotSocket:
        case HostSocketError::TimedOut: return static_cast<int16_t>(kNetErrTimedOut);
        default: return static_cast<int16_t>(kNetErrConnect);
    }
}

void MakeConnection(TcpEndpoint* endpoint)
{
    HostSocket* socket = AcquireSocket(endpoint);
    bool ok = false;
    HostSocketError error = HostSocketError::NotSocket;
    if (socket != nullptr) {
        ok = HostSocket_Connect(socket, endpoint->remoteAddress.address, endpoint->remoteAddress.length, -1);
        // Read before ReleaseSocket, which could disturb the last error.
        error = HostSocket_LastError();
        ReleaseSocket(endpoint);
    }
    if (ok) {
        Tcp_Connected(endpoint);
        return;
    }
    endpoint->connectResult.store(ConnectFailure(error));
    Tcp_SetState(endpoint, kNetEventReset);
    CloseSocket(endpoint);
    EndpointCore_ZeroPending(&endpoint->core);
    NetWake_Signal(&endpoint->connectDone);
}

// The buffer comes back through the sent queue whether or not it went out, even when the socket is
// gone, so kNetEventSent alone does not prove delivery.
void SendBuffer(TcpEndpoint* endpoint, NetStreamBuffer* buffer)
{
    bool ok = false;
    if (HostSocket* socket = AcquireSocket(endpoint)) {
        // Every byte goes or the stream is broken: a short send must never drop
        // the rest of a buffer and desynchronise what the peer reads.
        ok = HostSocket_SendAll(socket, NetStream_Data(buffer), buffer->length);
        ReleaseSocket(endpoint);
    }
    // The length must be read before the push: from then on the buffer is the owner's and may be
    // refilled.
    EndpointCore_SendDone(&endpoint->core, buffer->length);
    Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
    Raise(endpoint, kNetEventSent);
    // Read after the send: if Tcp_Close has moved the state to closing or closed meanwhile, the
    // failure is only a result of the close and raises no reset.
    const uint16_t state = StateOf(endpoint);
    if (!ok && (state == kNetStateOpen || state == kNetStatePeerClosed)) Tcp_SetState(endpoint, kNetEventReset);
}

// Each round makes a pending connection, drains the queue, handles a shutdown request and then
// sleeps on sendWake. In that order, buffers queued during kNetStateConnecting go out once the
// connection is open, and a shutdown follows the data queued before it.
void SendThread(void* argument)
{
    auto* endpoint = static_cast<TcpEndpoint*>(argument);
    while (!endpoint->core.stopRequested.load()) {
        if (StateOf(endpoint) == kNetStateConnecting) MakeConnection(endpoint);
        for (uint16_t state = StateOf(endpoint); state == kNetStateOpen || state == kNetStatePeerClosed;
             state = StateOf(endpoint)) {
            auto* buffer = reinterpret_cast<NetStreamBuffer*>(Queue_Pop(&endpoint->core.sendQueue));
            if (buffer == nullptr) break;
            SendBuffer(endpoint, buffer);
        }
        if (endpoint->shutdownSendRequested.exchange(false)) {
            SetState(endpoint, kNetStateSendShut);
            if (HostSocket* socket = AcquireSocket(endpoint)) {
                HostSocket_ShutdownSend(socket);  // a failure is only noted
                ReleaseSocket(endpoint);
            }
        }
        const uint16_t state = StateOf(endpoint);
        // Nothing more is sent in these states. What is left in the queue goes back to the owner
        // unsent, and the pending counts are zeroed because SendBuffer will not see those buffers.
        if (state == kNetStateClosed || state == kNetStateSendShut || state == kNetStateClosing ||
            state == kNetStateFailed) {
            EndpointCore_ZeroPending(&endpoint->core);
            Queue_MoveAll(QueueOf(endpoint, kNetSentQueue), &endpoint->core.sendQueue);
        }
        if (!endpoint->core.stopRequested.load()) NetWake_Sleep(&endpoint->core.sendWake);
    }
    endpoint->core.sendThreadEnded.store(true);
}

// At most one accepted connection waits in acceptedSocket: kNetStateIncoming makes ReceiveThread
// sleep rather than accept again, until Tcp_TakeAccepted moves the endpoint to another state.
void AcceptOne(TcpEndpoint* endpoint)
{
    HostSocket* socket = AcquireSocket(endpoint);
    if (socket == nullptr) return;
    NetAddress peer;
    NetAddress_Clear(&peer);
    peer.length = kNetAddressCapacity;
    HostSocket* accepted = HostSocket_Accept(socket, peer.address, &peer.length);
    ReleaseSocket(endpoint);
    if (accepted == nullptr) {
        // Not a closed endpoint: a passing failure; try again a little later.
        if (StateOf(endpoint) == kNetStateListening) Platform_ThreadSleep(kAcceptRetryMs);
        return;
    }
    Platform_EnterGlobalLock();
    endpoint->acceptedSocket = accepted;
    NetAddress_Copy(&endpoint->acceptedPeer, &peer);
    Platform_LeaveGlobalLock();
    if (StateOf(endpoint) == kNetStateClosed) return;  // Tcp_Close frees it
    SetState(endpoint, kNetStateIncoming);
    Raise(endpoint, kNetEventAccepted);
}

// Takes a free buffer before reading and returns it to the pool on every path that brings no data.
// Without a free buffer nothing is read and the bytes stay with the system; ReceiveThread tests
// receiveStarved so as not to keep asking.
int32_t ReceiveOne(TcpEndpoint* endpoint)
{
    LockedQueue* freePool = QueueOf(endpoint, kNetFreePool);
    auto* buffer = reinterpret_cast<NetStreamBuffer*>(EndpointCore_TakeFree(&endpoint->core, &endpoint->head));
    if (buffer == nullptr) return 0;
    HostSocket* socket = AcquireSocket(endpoint);
    if (socket == nullptr) {
        Queue_Push(freePool, &buffer->head.link);
        return 0;
    }
    const int32_t received = HostSocket_Receive(socket, NetStream_Data(buffer), buffer->capacity);
    const HostSocketError error = HostSocket_LastError();
    ReleaseSocket(endpoint);
    if (received > 0) {
        buffer->length = static_cast<uint32_t>(received);
        Queue_Push(QueueOf(endpoint, kNetReceivedQueue), &buffer->head.link);
        Raise(endpoint, kNetEventReceived);
        return 0;
    }
    Queue_Push(freePool, &buffer->head.link);
    // Zero bytes is how a stream socket says that the peer has finished sending. SendThread still
    // sends in kNetStatePeerClosed, but ReceiveThread no longer reads.
    if (received == 0) {
        Tcp_SetState(endpoint, kNetEventPeerClosed);
        return 0;
    }
    switch (error) {
        case HostSocketError::Interrupted:
        case HostSocketError::NotSocket: return 0;  // what a closed socket gives
        case HostSocketError::ConnectionAborted: Tcp_SetState(endpoint, kNetEventAborted); return 0;
        case HostSocketError::ConnectionReset: Tcp_SetState(endpoint, kNetEventReset); return 0;
        default:
            // Any other failure would come back on every retry: the stream is over.
            Tcp_SetState(endpoint, kNetEventReset);
            return kNetErrReceive;
    }
}

// kNetStateSendShut still reads, because the peer may go on sending after this side has stopped.
// In states with nothing to do, or while starved, the thread sleeps, so whoever makes the endpoint
// listening or open must signal receiveWake.
void ReceiveThread(void* argument)
{
    auto* endpoint = static_cast<TcpEndpoint*>(argument);
    while (!endpoint->core.stopRequested.load()) {
        const uint16_t state = StateOf(endpoint);
        if (state == kNetStateListening) {
            AcceptOne(endpoint);
        } else if (!endpoint->core.receiveStarved.load() && (state == kNetStateOpen || state == kNetStateSendShut)) {
            ReceiveOne(endpoint);
        } else {
            NetWake_Sleep(&endpoint->core.receiveWake);
        }
    }
    endpoint->core.receiveThreadEnded.store(true);
}

// A fresh socket bound to local (or any address, port 0) in place of any old one.
int32_t OpenBound(TcpEndpoint* endpoint, const NetAddress* local)
{
    CloseSocket(endpoint);
    HostSocket* socket = HostSocket_OpenTcp();
    if (socket == nullptr) return kNetErrNoSocket;
    NetAddress any;
    NetAddress_SetIPv4(&any, 0, 0);
    const NetAddress* bindTo = local != nullptr ? local : &any;
    HostSocket_SetReuseAddress(socket);
    if (!HostSocket_Bind(socket, bindTo->address, bindTo->length)) {
        HostSocket_Close(socket);
        return kNetErrBind;
    }
    EndpointCore_SetSocket(&endpoint->core, socket);
    return 0;
}

// The pointer is taken out under the lock and closed outside it, so this and Tcp_TakeAccepted
// cannot both end up with the same socket.
void FreeAccepted(TcpEndpoint* endpoint)
{
    Platform_EnterGlobalLock();
    HostSocket* accepted = endpoint->acceptedSocket;
    endpoint->acceptedSocket = nullptr;
    NetAddress_Clear(&endpoint->acceptedPeer);
    Platform_LeaveGlobalLock();
    HostSocket_Close(accepted);
}

}  // namespace

// During a close a call changes nothing and raises nothing: a zero-byte receive that comes in
// while Tcp_Close is at work leaves kNetStateClosing in place. The event is raised only after the
// global lock is released.
void Tcp_SetState(TcpEndpoint* endpoint, int16_t event)
{
    uint16_t state;
    switch (event) {
        case kNetEventPeerClosed: state = kNetStatePeerClosed; break;
        case kNetEventReset: state = kNetStateFailed; break;
        case kNetEventAborted: state = kNetStateClosed; break;
        default: return;
    }
    Platform_EnterGlobalLock();
    // A worker that meets the end of a stream being closed does not reopen it.
    const uint16_t old = StateOf(endpoint);
    const bool closing = old == kNetStateClosed || old == kNetStateClosing;
    if (!closing) SetState(endpoint, state);
    Platform_LeaveGlobalLock();
    if (!closing) Raise(endpoint, event);
}

TcpEndpoint* Tcp_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* sentQueue, LockedQueue* freePool,
                        LockedQueue* receivedQueue, LockedQueue* fourthQueue)
{
    // The empty parentheses zero the plain members, so acceptedSocket starts as null; FreeAccepted
    // reads it on a close even if nothing was ever accepted.
    auto* endpoint = new (std::nothrow) TcpEndpoint();
    if (endpoint == nullptr) return nullptr;
    LockedQueue* const queues[4] = {sentQueue, freePool, receivedQueue, fourthQueue};
    if (!Endpoint_Setup(&endpoint->head, &endpoint->core, kNetKindTcp, eventTarget, eventRoutine, queues, SendThread,
                        ReceiveThread)) {
        delete endpoint;
        return nullptr;
    }
    return endpoint;
}

int32_t Tcp_Connect(TcpEndpoint* endpoint, const NetAddress* local, const NetAddress* remote, uint32_t waitMs)
{
    const int32_t opened = OpenBound(endpoint, local);
    if (opened != 0) return opened;
    NetAddress any;
    NetAddress_SetIPv4(&any, 0, 0);
    Platform_EnterLock(&endpoint->head.lock);
    NetAddress_Copy(&endpoint->localAddress, local != nullptr ? local : &any);
    NetAddress_Copy(&endpoint->remoteAddress, remote);
    Platform_LeaveLock(&endpoint->head.lock);
    // The addresses are stored before this state is set, because MakeConnection on the send thread
    // reads remoteAddress once it sees kNetStateConnecting.
    SetState(endpoint, kNetStateConnecting);
    endpoint->connectResult.store(0);
    NetWake_Reset(&endpoint->connectDone);
    NetWake_Signal(&endpoint->core.sendWake);
    if (waitMs == 0) return 0;
    if (NetWake_SleepFor(&endpoint->connectDone, waitMs)) return endpoint->connectResult.load();
    // Abandon the attempt: interrupting the socket ends the thread's wait in
    // poll at once, and it signals the end of the attempt.
    SetState(endpoint, kNetStateFailed);
    CloseSocket(endpoint);
    NetWake_Sleep(&endpoint->connectDone);
    return kNetErrTimedOut;
}

int32_t Tcp_Listen(TcpEndpoint* endpoint, NetAddress* local)
{
    const int32_t opened = OpenBound(endpoint, local);
    if (opened != 0) return opened;
    HostSocket* socket = AcquireSocket(endpoint);
    NetAddress bound;
    NetAddress_Clear(&bound);
    bound.length = kNetAddressCapacity;
    // The address is read back because a bind to port 0 lets the system choose: the owner asks for
    // port 0 and finds the real port in localAddress and in its own local.
    const bool ok =
        HostSocket_Listen(socket, kListenBacklog) && HostSocket_GetLocalAddress(socket, bound.address, &bound.length);
    ReleaseSocket(endpoint);
    if (!ok) {
        CloseSocket(endpoint);
        return kNetErrSocket;
    }
    Platform_EnterLock(&endpoint->head.lock);
    NetAddress_Copy(&endpoint->localAddress, &bound);
    Platform_LeaveLock(&endpoint->head.lock);
    if (local != nullptr) NetAddress_Copy(local, &bound);
    SetState(endpoint, kNetStateListening);
    NetWake_Signal(&endpoint->core.receiveWake);
    return 0;
}

// A return of 0 means queued, not sent. During kNetStateConnecting the buffer waits for the
// connection; in kNetStateSendShut the send thread hands it back unsent.
int32_t Tcp_Send(TcpEndpoint* endpoint, NetStreamBuffer* buffer)
{
    const uint16_t state = StateOf(endpoint);
    if (state == kNetStateClosed || state == kNetStateFailed) {
        Queue_Push(QueueOf(endpoint, kNetSentQueue), &buffer->head.link);
        Raise(endpoint, kNetEventSent);
        return kNetErrClosed;
    }
    EndpointCore_QueueSend(&endpoint->core, &buffer->head.link, buffer->length);
    return 0;
}

// Whichever branch runs, the accepting endpoint leaves kNetStateIncoming: back to listening when
// it refuses the connection or passes it on, to open when it takes the connection itself.
// ReceiveThread sleeps in the incoming state, hence a wake after each change.
int32_t Tcp_TakeAccepted(TcpEndpoint* endpoint, TcpEndpoint* target)
{
    Platform_EnterGlobalLock();
    HostSocket* accepted = endpoint->acceptedSocket;
    NetAddress peer;
    NetAddress_Copy(&peer, &endpoint->acceptedPeer);
    endpoint->acceptedSocket = nullptr;
    NetAddress_Clear(&endpoint->acceptedPeer);
    Platform_LeaveGlobalLock();
    if (target == nullptr) {
        HostSocket_Close(accepted);
        SetState(endpoint, kNetStateListening);
        NetWake_Signal(&endpoint->core.receiveWake);
        return 0;
    }
    if (target == endpoint) CloseSocket(endpoint);  // the listening socket goes
    NetAddress local;
    NetAddress_Copy(&local, &endpoint->localAddress);
    EndpointCore_CloseSocket(&target->core);  // a target's own old socket, if any
    EndpointCore_SetSocket(&target->core, accepted);
    Platform_EnterLock(&target->head.lock);
    NetAddress_Copy(&target->localAddress, &local);
    NetAddress_Copy(&target->remoteAddress, &peer);
    Platform_LeaveLock(&target->head.lock);
    target->core.receiveStarved.store(false);
    target->core.receiveStarvedOther.store(false);
    SetState(target, kNetStateOpen);
    Raise(target, kNetEventConnected);
    NetWake_Signal(&target->core.receiveWake);
    if (target != endpoint) {
        SetState(endpoint, kNetStateListening);
        NetWake_Signal(&endpoint->core.receiveWake);
    }
    return 0;
}

int32_t Tcp_GetAddresses(TcpEndpoint* endpoint, NetAddress* local, NetAddress* remote)
{
    if (StateOf(endpoint) == kNetStateClosed) {
        if (local != nullptr) NetAddress_Clear(local);
        if (remote != nullptr) NetAddress_Clear(remote);
        return kNetErrClosed;
    }
    Platform_EnterLock(&endpoint->head.lock);
    if (local != nullptr) NetAddress_Copy(local, &endpoint->localAddress);
    if (remote != nullptr) NetAddress_Copy(remote, &endpoint->remoteAddress);
    Platform_LeaveLock(&endpoint->head.lock);
    return 0;
}

void Tcp_ShutdownSend(TcpEndpoint* endpoint)
{
    endpoint->shutdownSendRequested.store(true);
    NetWake_Signal(&endpoint->core.sendWake);
}

// kNetStateClosing comes first, so that errors the workers meet when their socket vanishes are not
// reported as a reset. The closing event is raised even if the endpoint was closed already.
void Tcp_Close(TcpEndpoint* endpoint, bool linger)
{
    if (HostSocket* socket = AcquireSocket(endpoint)) {
        if (StateOf(endpoint) != kNetStateClosed) SetState(endpoint, kNetStateClosing);
        // Must be set before the close it governs. With 0 seconds the system drops unsent data and
        // resets the connection.
        HostSocket_SetLinger(socket, true, linger ? kLingerSeconds : 0);
        ReleaseSocket(endpoint);
        NetWake_Signal(&endpoint->core.sendWake);  // it hands the queued buffers back
        CloseSocket(endpoint);
        EndpointCore_ZeroPending(&endpoint->core);
    }
    FreeAccepted(endpoint);
    SetState(endpoint, kNetStateClosed);
    // Signalled again for an endpoint that had no socket and for buffers queued during the close:
    // in kNetStateClosed the send thread moves them to the sent queue.
    NetWake_Signal(&endpoint->core.sendWake);
    Raise(endpoint, kNetEventStateChanged);
}

void Tcp_Dispose(TcpEndpoint* endpoint)
{
    Tcp_Close(endpoint, false);
    Endpoint_Teardown(&endpoint->head, &endpoint->core);
    // Raise uses endpoint->head, so it has to come before the delete.
    Raise(endpoint, kNetEventDisposing);
    delete endpoint;
}

void Tcp_IdleTick(TcpEndpoint* endpoint) { EndpointCore_IdleTick(&endpoint->core, &endpoint->head); }
