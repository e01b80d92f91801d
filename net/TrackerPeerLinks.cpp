// Direct links to peers. Each link has an endpoint of its own: on UDP the
// peer's probe replies that reach it tell how this host is seen from outside;
// on TCP a peer that manages to connect shows that this host can be reached
// directly. A link that learns nothing within a few seconds gives up.
#include "net/FramedStream.h"
#include "net/NetBuffer.h"
#include "net/Resolver.h"
#include "net/TcpEndpoint.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "net/UdpEndpoint.h"
#include "platform/Dictionary.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Text.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr int32_t kLinkBuffers = 4;
constexpr uint32_t kLinkSeconds = 5;

// Only the disposal matters: the network may close every endpoint at
// shut-down, before the link ends.
int32_t LinkEvents(void* endpoint, void* target, int16_t code)
{
    auto* link = static_cast<TrackerTransaction*>(target);
    if (code == kNetEventDisposing && link->linkEndpoint == endpoint) link->linkEndpoint = nullptr;
    return 0;
}

int32_t OpenLinks(TrackerConnection* connection)
{
    int32_t open = 0;
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->kind == kTransactionPeerLink && t->linkEndpoint != nullptr) ++open;
    }
    return open;
}

bool OpenEndpoint(TrackerTransaction* link)
{
    if (Queue_Create(&link->linkPool) != 0 || Queue_Create(&link->linkReceived) != 0) return false;
    NetAddress any;
    NetAddress_SetIPv4(&any, 0, 0);
    if (link->overTcp) {
        // An accepting endpoint never reads: the connection is refused at once.
        TcpEndpoint* endpoint =
            Tcp_Create(link, LinkEvents, &link->linkPool, &link->linkPool, &link->linkReceived, nullptr);
        if (endpoint == nullptr) return false;
        link->linkEndpoint = &endpoint->head;
        return Tcp_Listen(endpoint, &any) == 0;
    }
    if (NetBuffer_AddToPool(&link->linkPool, kNetBufferDatagram, kLinkBuffers, kNetDatagramCapacity) != 0) return false;
    UdpEndpoint* endpoint =
        Udp_Create(link, LinkEvents, &link->linkPool, &link->linkPool, &link->linkReceived, nullptr);
    if (endpoint == nullptr) return false;
    link->linkEndpoint = &endpoint->head;
    return Udp_Open(endpoint, &any) == 0;
}

const char* KeyAt(Dictionary* message, uint32_t n)
{
    const char* key = nullptr;
    Dict_GetEntry(message, n, &key, nullptr);
    return key;
}

struct ProbeContext {
    TrackerConnection* connection;
    TrackerTransaction* link;
    const NetAddress* from;
    bool failed;
};

// One line of a datagram on the link's endpoint: a probe reply, or nothing.
int32_t ProbeLine(void* context, Dictionary* message)
{
    auto* probe = static_cast<ProbeContext*>(context);
    Dict_Remove(message, "ZOLPER");
    const char* first = KeyAt(message, 0);
    const char* second = KeyAt(message, 1);
    if (first == nullptr || second == nullptr || Platform_StrCmp(first, "RESULT") != 0 ||
        Platform_StrCmp(second, "PROBE") != 0) {
        return 0;
    }
    if (Tracker_ReplyFailed(message)) {
        probe->failed = true;
        return 1;  // the link ends: nothing more of it is read
    }
    NetAddress reported;
    NetAddress_Clear(&reported);
    if (const char* text = Dict_GetValue(message, "$ADDRESS", nullptr)) Net_ParseDottedAddress(&reported, text);
    probe->link->linkSucceeded = true;
    Tracker_ClassifyAddress(probe->connection, probe->link, probe->from, &reported);
    return 0;
}

// Handles every datagram that reached the link: false when a failed probe
// ended it (the caller closes it).
bool ReadProbes(TrackerConnection* connection, TrackerTransaction* link)
{
    const uint32_t id = link->id;
    while (auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_Pop(&link->linkReceived))) {
        NetAddress from;
        NetAddress_Copy(&from, &buffer->address);
        PlatformHandle text = nullptr;
        const int32_t decoded = Tracker_DecodeDatagram(NetDatagram_Data(buffer), buffer->length, &text);
        Queue_Push(&link->linkPool, &buffer->head.link);
        if (decoded != 0) continue;
        ProbeContext context = {connection, link, &from, false};
        Tracker_ForEachLine(text, ProbeLine, &context);
        Platform_DisposeHandle(text);
        if (context.failed) return false;
        // The owner, told of a new type, may have ended the link.
        if (TrackerTransaction_FindID(connection, id) != link) return true;
    }
    return true;
}

// An incoming connection reached the TCP link: refused at once, it still
// shows that the peer could reach this host.
bool PeerConnected(TrackerTransaction* link)
{
    auto* endpoint = reinterpret_cast<TcpEndpoint*>(link->linkEndpoint);
    if (Net_GetState(link->linkEndpoint) != kNetStateIncoming) return false;
    Tcp_TakeAccepted(endpoint, nullptr);
    link->linkType = kAddressDirect;
    return true;
}

// Tells the owner of the link's outcome and closes it: 0, or -7004 when a TCP
// link cannot keep its result (it then stays).
int32_t Conclude(TrackerConnection* connection, TrackerTransaction* link)
{
    if (link->overTcp) {
        NetAddress local;
        Tracker_GetPeerLink(connection, link->id, &local, nullptr);
        if (Tracker_UpdateProbeRecord(&local, &link->target, link->linkType) != 0) return kNetErrNoMemory;
    }
    const uint32_t id = link->id;
    TrackerConnection_Notify(connection, id, kTrackerAddressChanged);
    if (TrackerTransaction* still = TrackerTransaction_FindID(connection, id)) {
        TrackerTransaction_End(connection, still, false);
    }
    return 0;
}

}  // namespace

uint32_t Tracker_StartPeerLink(TrackerConnection* connection, const NetAddress* peer, bool overTcp)
{
    if (OpenLinks(connection) >= kMaxPeerLinks) return 0;
    TrackerTransaction* link = TrackerTransaction_New(connection, kTransactionPeerLink);
    if (link == nullptr) return 0;
    NetAddress_Copy(&link->target, peer);
    link->overTcp = overTcp;
    link->linkStartedAt = Platform_Seconds();
    if (!OpenEndpoint(link)) {
        TrackerTransaction_End(connection, link, false);
        return 0;
    }
    return link->id;
}

int32_t Tracker_LinkForRequest(TrackerConnection* connection, const NetAddress* peer, bool overTcp)
{
    if (OpenLinks(connection) >= kMaxPeerLinks) return 0;  // the request was answered all the same
    return Tracker_StartPeerLink(connection, peer, overTcp) != 0 ? 0 : kNetErrNoMemory;
}

bool Tracker_GetPeerLink(TrackerConnection* connection, uint32_t id, NetAddress* local, int32_t* type)
{
    TrackerTransaction* link = TrackerTransaction_FindID(connection, id);
    if (local != nullptr) NetAddress_Clear(local);
    if (link == nullptr || link->kind != kTransactionPeerLink) return false;
    if (type != nullptr) *type = link->linkType;
    if (local != nullptr && link->linkEndpoint != nullptr) {
        if (link->overTcp) {
            NetAddress remote;
            Tcp_GetAddresses(reinterpret_cast<TcpEndpoint*>(link->linkEndpoint), local, &remote);
        } else {
            Udp_GetLocalAddress(reinterpret_cast<UdpEndpoint*>(link->linkEndpoint), local);
        }
    }
    return true;
}

int32_t Tracker_PeerLinkStep(TrackerConnection* connection, TrackerTransaction* link)
{
    if (link->linkEndpoint == nullptr) return 0;  // closed under it; the owner ends it
    const uint32_t id = link->id;
    if (link->overTcp) {
        if (PeerConnected(link)) return Conclude(connection, link);
    } else if (!ReadProbes(connection, link)) {
        TrackerTransaction_End(connection, link, false);
        return 0;
    } else if (TrackerTransaction_FindID(connection, id) != link) {
        return 0;
    }
    if (link->linkSucceeded || Platform_Seconds() - link->linkStartedAt <= kLinkSeconds) return 0;
    if (link->linkType < kAddressRestrictive) link->linkType = kAddressRestrictive;
    return Conclude(connection, link);
}

void Tracker_ClosePeerLink(TrackerTransaction* link)
{
    if (NetObject* endpoint = link->linkEndpoint) {
        if (link->overTcp) {
            Tcp_Dispose(reinterpret_cast<TcpEndpoint*>(endpoint));
        } else {
            Udp_Dispose(reinterpret_cast<UdpEndpoint*>(endpoint));
        }
        link->linkEndpoint = nullptr;
    }
    Queue_FreeAll(&link->linkReceived);
    Queue_FreeAll(&link->linkPool);
    Queue_Dispose(&link->linkReceived);
    Queue_Dispose(&link->linkPool);
}
