// The tracker connection: its life, its states and timers, and the owner calls.
#include "net/TrackerConnection.h"

#include <new>

#include "net/FramedStream.h"
#include "net/Resolver.h"
#include "net/TcpEndpoint.h"
#include "net/TrackerTransaction.h"
#include "net/UdpEndpoint.h"
#include "net/VersionCheck.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

// Moves tracker connections through their states: disconnected, connecting (TCP alone), greeting
// due, greeting sent and established, with refused as a final stop. A pump call first handles the
// received buffers, then a closed peer, then the timer of the current state, and last the
// transactions. Endpoint events and transport hooks do no protocol work themselves: they queue a
// buffer, set peerClosed or raise unreachableCount, and a later pump acts on it. A timeout or
// closed stream goes through TrackerConnection_Lost, after which the pump waits out a delay and
// connects again. The list headed here ties it together, since the pump and the hooks find
// connections by walking it.
TrackerConnection* TrackerConnections = nullptr;

namespace {

// The pool is topped up once it holds this many buffers or fewer: with 2 left, TCP goes to 5 and a
// datagram transport to 7.
constexpr int32_t kLowWater = 2;
constexpr int32_t kStreamBuffersAdded = 3;
constexpr int32_t kDatagramBuffersAdded = 5;
// These limits are compared with ">", so a limit of 10 acts once 11 whole seconds have been
// counted. The ping period is the exception, compared with ">=".
constexpr uint32_t kConnectSeconds = 10;
constexpr uint32_t kUnreachableSeconds = 3;
constexpr uint32_t kGreetingResendSeconds = 5;
constexpr uint32_t kGreetingSeconds = 10;
// Just over four ping periods (4 * 31 = 124), so several pings can go unanswered before the
// connection is given up.
constexpr uint32_t kSilenceSeconds = 130;
constexpr uint32_t kPingSeconds = 31;

// Keeps pumps from nesting (an owner's routine, or an idle hook run inside a
// wait, may reach the pump again).
bool gPumping = false;

// How long a disconnected connection waits, by how long ago the server was
// last heard.
uint32_t ReconnectDelay(uint32_t sinceReceived)
{
    static const struct {
        uint32_t below, delay;
    } kDelays[] = {{15, 10}, {60, 30}, {600, 60}, {1800, 180}, {3600, 360}, {86400, 900}};
    // The first step whose bound exceeds the silence wins, so the table must stay in ascending
    // order. A server last heard 45 seconds ago fails 45 < 15, passes 45 < 60 and gives a delay of
    // 30 seconds.
    for (const auto& step : kDelays) {
        if (sinceReceived < step.below) return step.delay;
    }
    return 3600;
}

// Entering a state restarts its clock, even when the state is unchanged. The pump's timeouts count
// from stateTime, so code that must not extend a running timeout has to leave this alone.
void SetState(TrackerConnection* connection, int32_t state)
{
    connection->state = state;
    connection->stateTime = Platform_Seconds();
    connection->stateTicks = Platform_GetTickCount();
}

// The endpoint's events that reach the connection: the end of a stream, and
// the disposal of the endpoint (also when the network closes everything at
// shut-down). Any thread.
int32_t EndpointEvents(void* endpoint, void* target, int16_t code)
{
    auto* connection = static_cast<TrackerConnection*>(target);
    switch (code) {
        case kNetEventPeerClosed:
        case kNetEventReset:
        // Only a flag is set here, because the event can come on another thread; closing and
        // telling the owner are left to the pump, which takes the flag with an atomic exchange.
        case kNetEventAborted: connection->peerClosed.store(true); break;
        case kNetEventDisposing:
            // The comparison keeps the late disposal of an earlier endpoint from clearing a field
            // that already holds its successor.
            if (connection->endpoint == endpoint) connection->endpoint = nullptr;
            break;
        default: break;
    }
    return 0;
}

// Closes without disposing: the endpoint field stays set, so a datagram transport can open the
// same endpoint again, while TCP disposes it at the next attempt.
void CloseEndpoint(TrackerConnection* connection)
{
    if (connection->endpoint == nullptr) return;
    if (connection->transport == kTrackerTcp) {
        Tcp_Close(reinterpret_cast<TcpEndpoint*>(connection->endpoint), false);
    } else {
        Udp_Close(reinterpret_cast<UdpEndpoint*>(connection->endpoint));
    }
    // Whatever arrived before the close belongs to the old session.
    Queue_MoveAll(&connection->freePool, &connection->receivedQueue);
}

void DisposeEndpoint(TrackerConnection* connection)
{
    // A local copy is needed because the disposal event may set the field to null while the
    // dispose call is still running.
    NetObject* endpoint = connection->endpoint;
    if (endpoint == nullptr) return;
    if (connection->transport == kTrackerTcp) {
        Tcp_Dispose(reinterpret_cast<TcpEndpoint*>(endpoint));  // its event 3 clears the field
    } else {
        Udp_Dispose(reinterpret_cast<UdpEndpoint*>(endpoint));
    }
    connection->endpoint = nullptr;
}

void RefillPool(TrackerConnection* connection)
{
    if (Queue_Count(&connection->freePool) > kLowWater) return;
    if (connection->transport == kTrackerTcp) {
        NetBuffer_AddToPool(&connection->freePool, kNetBufferStream, kStreamBuffersAdded, kTrackerStreamBufferSize);
    } else {
        NetBuffer_AddToPool(&connection->freePool, kNetBufferDatagram, kDatagramBuffersAdded, kNetDatagramCapacity);
    }
}

// Begins one attempt, for a new connection or after a reconnect delay. The state changes only when
// every step succeeds; after a failure it stays as it was, and an endpoint already stored is left
// for the next attempt or for TrackerConnection_Dispose.
int32_t StartConnecting(TrackerConnection* connection)
{
    if (connection->transport == kTrackerTcp) {
        // Compression state carries over from frame to frame, so a new TCP session cannot continue
        // the streams of the old one. Both directions are ended before the new endpoint exists.
        Platform_EndStream(&connection->deflateState);
        Platform_EndStream(&connection->inflateState);
        DisposeEndpoint(connection);
        // Compressed frames are cut by their length prefix, plain ones at line ends.
        const intptr_t framer =
            connection->compressedMode ? reinterpret_cast<intptr_t>(&Tracker_FrameLength) : intptr_t(kFrameLine);
        TcpEndpoint* endpoint =
            FramedStream_Create(connection, EndpointEvents, framer, &connection->freePool, &connection->freePool,
                                &connection->receivedQueue, &connection->receivedQueue);
        if (endpoint == nullptr) return kNetErrNoMemory;
        connection->endpoint = &endpoint->head;
        const int32_t result = Tcp_Connect(endpoint, nullptr, &connection->serverAddress, 0);
        if (result != 0) return result;
        SetState(connection, kTrackerConnecting);
        return 0;
    }
    // A datagram endpoint outlives a lost session, so it is created once and merely opened again
    // on later attempts.
    if (connection->endpoint == nullptr) {
        UdpEndpoint* endpoint = Udp_Create(connection, EndpointEvents, &connection->freePool, &connection->freePool,
                                           &connection->receivedQueue, &connection->receivedQueue);
        if (endpoint == nullptr) return kNetErrNoMemory;
        connection->endpoint = &endpoint->head;
    }
    const int32_t result = Udp_Open(reinterpret_cast<UdpEndpoint*>(connection->endpoint), nullptr);
    if (result != 0) return result;
    // Datagrams have no connection to wait for, so the connecting state is skipped and the next
    // pump sends the greeting.
    SetState(connection, kTrackerGreetingDue);
    return 0;
}

// Builds the greeting back to front. With all texts set on the probing transport the finished
// order is ZOLPER, HELLO, PROBE, $KIND, $USER, $PASS; over TCP it starts at HELLO and has no
// PROBE. Empty texts are left out, and the first failure skips the remaining steps but still
// reaches the wipe.
int32_t SendGreeting(TrackerConnection* connection)
{
    Dictionary* greeting = Dict_New(kDictDollarKeys);
    if (greeting == nullptr) return kNetErrNoMemory;
    // Each key goes in front: the verb last, and the word before it.
    int32_t result = 0;
    if (connection->password[0] != '\0') result = Dict_SetString(greeting, "$PASS", connection->password);
    if (result == 0 && connection->userName[0] != '\0')
        result = Dict_SetString(greeting, "$USER", connection->userName);
    if (result == 0 && connection->hostKind[0] != '\0')
        result = Dict_SetString(greeting, "$KIND", connection->hostKind);
    if (result == 0 && connection->transport == kTrackerUdpProbing) result = Dict_SetString(greeting, "PROBE", "UDP");
    if (result == 0) result = Dict_SetString(greeting, "HELLO", "");
    if (result == 0 && connection->transport != kTrackerTcp) result = Dict_SetString(greeting, "ZOLPER", "");
    if (result == 0) result = TrackerConnection_Send(connection, greeting);
    // The dictionary may hold the password, so it is overwritten as it is freed, whether or not
    // sending worked.
    Tracker_FreeWiped(greeting);
    return result;
}

int32_t SendPing(TrackerConnection* connection)
{
    if (connection->transport == kTrackerTcp) return TrackerConnection_SendText(connection, "PING");
    return TrackerConnection_SendText(connection, "ZOLPER PING HOSTID=%lu",
                                      static_cast<unsigned long>(connection->hostID));
}

int32_t PumpDisconnected(TrackerConnection* connection, uint32_t now)
{
    // The delay is worked out afresh on each pump from the time since the server was last heard,
    // not from the number of attempts. Lost after 131 seconds of silence, a connection gets 60
    // seconds and tries again at 61, when the silence is 192 and still in the same step. A longer
    // outage moves into slower steps.
    if (now - connection->stateTime <= ReconnectDelay(now - connection->lastReceived)) return 0;
    return StartConnecting(connection);
}

int32_t PumpGreetingDue(TrackerConnection* connection)
{
    connection->greetingResent = false;
    // The state is set before sending, so a failed send is still covered by the resend and timeout
    // of the greeting-sent state.
    SetState(connection, kTrackerGreetingSent);
    return SendGreeting(connection);
}

int32_t PumpConnecting(TrackerConnection* connection, uint32_t now)
{
    // A missing endpoint, for example one disposed by a network shut-down, counts as closed and so
    // ends as a refused request.
    const uint16_t state =
        connection->endpoint != nullptr ? Net_GetState(connection->endpoint) : uint16_t(kNetStateClosed);
    // Tested before the timeout, so a stream that opened late is still used if no earlier pump
    // gave it up.
    if (state == kNetStateOpen) {
        SetState(connection, kTrackerGreetingDue);
        return PumpGreetingDue(connection);
    }
    if (now - connection->stateTime > kConnectSeconds) {
        TrackerConnection_Lost(connection, "Connection request timed out");
    } else if (state != kNetStateConnecting) {
        TrackerConnection_Lost(connection, "Connection request refused");
    }
    return 0;
}

int32_t PumpGreetingSent(TrackerConnection* connection, uint32_t now)
{
    const uint32_t waited = now - connection->stateTime;
    // One unreachable report is enough here, but it acts only after more than 3 seconds. Without a
    // report the wait ends after more than 10.
    if ((waited > kUnreachableSeconds && connection->unreachableCount > 0) || waited > kGreetingSeconds) {
        TrackerConnection_Lost(connection, "No response to connection request");
        return 0;
    }
    if (waited > kGreetingResendSeconds && connection->transport != kTrackerTcp && !connection->greetingResent) {
        // The greeting is repeated once, and on datagram transports only, since TCP resends by
        // itself. The state clock is not restarted, so the 10 seconds cover both greetings.
        connection->greetingResent = true;
        return SendGreeting(connection);
    }
    return 0;
}

int32_t PumpEstablished(TrackerConnection* connection, uint32_t now)
{
    const uint32_t silent = now - connection->lastReceived;
    // An established session needs two unreachable reports as well as more than 3 seconds of
    // silence, so a single stray report does not end it.
    if ((connection->unreachableCount > 1 && silent > kUnreachableSeconds) || silent > kSilenceSeconds) {
        TrackerConnection_Lost(connection, "Lost connection to server");
        return 0;
    }
    // Both the last receipt and the last send must be at least 31 seconds old, so recent traffic
    // in either direction holds the ping back.
    if (silent >= kPingSeconds && now - connection->lastSent >= kPingSeconds) return SendPing(connection);
    return 0;
}

TrackerConnection* ConnectionOf(const NetObject* endpoint)
{
    for (TrackerConnection* connection = TrackerConnections; connection != nullptr; connection = connection->next) {
        if (connection->endpoint == endpoint) return connection;
    }
    return nullptr;
}

// The null test matters: a connection without an endpoint holds null in its field, and the search
// would take that for a match.
bool OwnsEndpoint(const NetObject* endpoint) { return endpoint != nullptr && ConnectionOf(endpoint) != nullptr; }

// Only queues the buffer; the message is handled when the pump next empties the queue. On false
// the buffer has not been taken and remains the caller's.
bool DeliverDatagram(NetObject* endpoint, NetDatagramBuffer* buffer)
{
    TrackerConnection* connection = ConnectionOf(endpoint);
    if (connection == nullptr || connection->transport == kTrackerTcp) return false;
    Queue_Push(&connection->receivedQueue, &buffer->head.link);
    return true;  // the dispatch drops what comes from a stranger
}

void NoteUnreachable(const NetAddress* address)
{
    if (!TrackerClientOpen) return;
    for (TrackerConnection* connection = TrackerConnections; connection != nullptr; connection = connection->next) {
        // Several connections may use the same server, so the walk does not stop at the first
        // match. The count is judged later by the greeting and established timers.
        if (NetAddress_Equal(&connection->serverAddress, address)) ++connection->unreachableCount;
    }
}

// Null is taken as empty text, so absent settings and absent reply keys need no test at the calls.
void CopyText(char* to, const char* from) { Platform_StrNCopy(to, from != nullptr ? from : "", kTrackerTextCapacity); }

}  // namespace

TrackerTransportHooks TrackerHooks = {};

void TrackerConnection_PublishTransportHooks()
{
    // The values are matched to the hooks by position, so their order must follow the fields of
    // TrackerTransportHooks.
    TrackerHooks = {OwnsEndpoint, DeliverDatagram, NoteUnreachable, Tracker_PeerContact};
}

void TrackerConnection_Notify(TrackerConnection* connection, uint32_t transactionID, int32_t code)
{
    // A code raised while the owner's routine is running is dropped, not kept for later. An owner
    // that starts work inside its routine must not count on a nested call.
    if (connection->ownerRoutine == nullptr || connection->inCallback) return;
    connection->inCallback = true;
    connection->ownerRoutine(connection, connection->ownerData, transactionID, code);
    // The connection is written to after the routine returns, so it must still exist then.
    connection->inCallback = false;
}

int32_t TrackerConnection_Pump(TrackerConnection* connection)
{
    // Refusal is final: no timer leads out of it, and every later pump gives this code until the
    // owner disposes of the connection.
    if (connection->state == kTrackerRefused) return kNetErrRefused;
    // Done before the nesting test, so even a nested call, which does nothing else, tops up the
    // pool.
    RefillPool(connection);
    if (gPumping || connection->inCallback) return 0;
    gPumping = true;
    // Receiving comes before the closed-peer test so that messages which arrived ahead of the
    // close are still handled; the loss would otherwise move them unread to the free pool.
    TrackerConnection_ReceiveAll(connection);
    // The exchange comes first in the test, so the flag is also cleared when the connection is
    // already disconnected and cannot end the next session.
    if (connection->peerClosed.exchange(false) && connection->state != kTrackerDisconnected) {
        TrackerConnection_Lost(connection, "Connection unexpectedly closed");
    }
    // Read after receiving, which can set stateTime. With an older reading the unsigned difference
    // would wrap: 100 - 101 gives 4294967295, and a timeout would fire at once.
    const uint32_t now = Platform_Seconds();
    int32_t result = 0;
    switch (connection->state) {
        case kTrackerDisconnected: result = PumpDisconnected(connection, now); break;
        case kTrackerConnecting: result = PumpConnecting(connection, now); break;
        case kTrackerGreetingDue: result = PumpGreetingDue(connection); break;
        case kTrackerGreetingSent: result = PumpGreetingSent(connection, now); break;
        case kTrackerEstablished: result = PumpEstablished(connection, now); break;
        default: break;
    }
    // The state is looked at again because the step above may just have lost the connection. A
    // failure from the timers replaces the step's own result.
    if (connection->state == kTrackerEstablished) {
        const int32_t timers = TrackerTransaction_RunTimers(connection);
        if (timers != 0) result = timers;
    }
    gPumping = false;
    return result;
}

void TrackerConnection_PumpAll()
{
    for (TrackerConnection* connection = TrackerConnections; connection != nullptr; connection = connection->next) {
        TrackerConnection_Pump(connection);
    }
}

// Ends a session but keeps the connection for another try. lastReceived is left alone, because the
// reconnect delay is measured from it. The state is already disconnected when the transactions and
// the owner are told, so they see the connection as it now is.
void TrackerConnection_Lost(TrackerConnection* connection, const char*)
{
    CloseEndpoint(connection);
    SetState(connection, kTrackerDisconnected);
    connection->natType = kAddressUnknown;
    NetAddress_Clear(&connection->probeAddress);
    NetAddress_Clear(&connection->publicAddress);
    // Cleared after the close, so an end-of-stream event from the old session is not reported as a
    // second loss.
    connection->peerClosed.store(false);
    connection->unreachableCount = 0;
    TrackerTransaction_ConnectionLost(connection);
    TrackerConnection_Notify(connection, 0, kTrackerEnded);
}

void TrackerConnection_Refused(TrackerConnection* connection, const char*)
{
    CloseEndpoint(connection);
    // Set directly with a zero time, as no timer runs in this state. Unlike a loss, the
    // transactions are ended for good, since no later session could carry them.
    connection->state = kTrackerRefused;
    connection->stateTime = 0;
    connection->unreachableCount = 0;
    TrackerTransaction_EndAll(connection);
    TrackerConnection_Notify(connection, 0, kTrackerEnded);
}

int32_t TrackerConnection_Established(TrackerConnection* connection, const NetAddress* from, const Dictionary* reply)
{
    // A key missing from the reply empties the text kept from an earlier session. The host ID and
    // time offset below behave differently: without their keys they keep their old values.
    CopyText(connection->serverInstance, Dict_GetValue(reply, "$INSTANCE", nullptr));
    CopyText(connection->motd, Dict_GetValue(reply, "$MOTD", nullptr));
    CopyText(connection->motdURL, Dict_GetValue(reply, "$MOTD$URL", nullptr));
    // Addresses as text only: a name look-up here would stall the game thread
    // for as long as the server's text makes the system's resolver take.
    if (const char* probe = Dict_GetValue(reply, "$PROBE", nullptr)) {
        Net_ParseDottedAddress(&connection->probeAddress, probe);
    }
    if (const char* address = Dict_GetValue(reply, "$ADDRESS", nullptr)) {
        Net_ParseDottedAddress(&connection->publicAddress, address);
    }
    if (const char* serverTime = Dict_GetValue(reply, "$TIME", nullptr)) {
        // With local time 1000 and server time 940 the offset is 60; subtracting it from a local
        // time gives the server's.
        connection->timeOffset =
            static_cast<int32_t>(Platform_LocalSeconds() - static_cast<int64_t>(Platform_StrToUInt(serverTime)));
    }
    if (const char* hostID = Dict_GetValue(reply, "$HOSTID", nullptr)) connection->hostID = Platform_StrToUInt(hostID);
    NetAddress reported;
    // The classification gets its own copy, so the address it reads is separate from the
    // connection it is given.
    NetAddress_Copy(&reported, &connection->publicAddress);
    Tracker_ClassifyAddress(connection, nullptr, from, &reported);
    SetState(connection, kTrackerEstablished);
    connection->unreachableCount = 0;
    // Pending access goes out before the owner hears of the connection, and so ahead of anything
    // the owner starts from that call.
    const int32_t result = Tracker_SendPendingAccess(connection);
    if (result != 0) return result;
    TrackerConnection_Notify(connection, 0, kTrackerConnected);
    if (connection->transport == kTrackerUdpProbing && connection->natType <= kAddressRestrictive &&
        !NetAddress_IsEmpty(&connection->probeAddress)) {
        // Sent twice because a datagram may be lost; the results are ignored for the same reason.
        // The state is tested each time, as the owner's routine or the first send may have ended
        // the session.
        for (int i = 0; i < 2 && connection->state == kTrackerEstablished; ++i) {
            TrackerConnection_SendTextTo(connection, &connection->probeAddress, "ZOLPER PROBE=UDP SIMPLE");
        }
    }
    return 0;
}

TrackerConnection* TrackerConnection_Create(const TrackerConnectionSettings* settings)
{
    // The parentheses zero every field, which makes the state disconnected and the endpoint and
    // list pointers null. The early disposals below depend on this. Texts are copied, so the
    // caller's strings need not outlive the call, but ownerData must stay valid as long as the
    // owner's routine uses it.
    auto* connection = new (std::nothrow) TrackerConnection();
    if (connection == nullptr) return nullptr;
    connection->transport = settings->transport;
    NetAddress_Copy(&connection->serverAddress, &settings->serverAddress);
    connection->compressedMode = settings->compressed;
    CopyText(connection->hostKind, settings->hostKind);
    CopyText(connection->userName, settings->userName);
    CopyText(connection->password, settings->password);
    connection->ownerRoutine = settings->ownerRoutine;
    connection->ownerData = settings->ownerData;
    if (Queue_Create(&connection->freePool) != 0 || Queue_Create(&connection->receivedQueue) != 0) {
        TrackerConnection_Dispose(connection);
        return nullptr;
    }
    RefillPool(connection);
    connection->next = TrackerConnections;
    // Linked before connecting, so the hooks can already match the new endpoint to its connection.
    // If connecting fails, the disposal unlinks it again.
    TrackerConnections = connection;
    // A new connection has no delay to wait out.
    if (StartConnecting(connection) != 0) {
        TrackerConnection_Dispose(connection);
        return nullptr;
    }
    return connection;
}

// Also takes a half-built connection from TrackerConnection_Create; one not yet linked is simply
// not found in the list. It is unlinked first so that the list no longer leads to it while it is
// taken apart.
void TrackerConnection_Dispose(TrackerConnection* connection)
{
    // Walking the links rather than the connections lets the head of the list be removed in the
    // same way as any other entry.
    for (TrackerConnection** link = &TrackerConnections; *link != nullptr; link = &(*link)->next) {
        if (*link == connection) {
            *link = connection->next;
            break;
        }
    }
    TrackerTransaction_EndAll(connection);
    // The endpoint goes before the queues, because it was created with pointers to them and may
    // still return or deliver buffers until it is disposed.
    DisposeEndpoint(connection);
    Platform_EndStream(&connection->deflateState);
    Platform_EndStream(&connection->inflateState);
    Queue_FreeAll(&connection->receivedQueue);
    Queue_FreeAll(&connection->freePool);
    Queue_Dispose(&connection->receivedQueue);
    Queue_Dispose(&connection->freePool);
    Platform_FillBytes(connection->password, 0, sizeof connection->password);
    delete connection;
}
