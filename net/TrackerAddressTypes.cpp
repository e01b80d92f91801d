// Address types: what kind of address translation lies between this host and
// the internet, found by probing, and the peer contact it allows.
#include <chrono>
#include <thread>

#include "net/Network.h"
#include "net/Resolver.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "net/UdpEndpoint.h"
#include "platform/Dictionary.h"
#include "platform/Text.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr int32_t kMaxLocalAddresses = 8;
constexpr uint32_t kLowRangeTimeToLive = 2;
constexpr uint32_t kSendDrainMs = 1000;

// server is the upper-case form that received text is compared with; shown is the form handed out.
// Tracker_AddressTypeOf ignores case, so it reads both back to the same type.
struct TypeName {
    int32_t type;
    const char* server;
    const char* shown;
};
constexpr TypeName kTypeNames[] = {
    {kAddressRestrictive, "RESTRICTIVE", "Restrictive"},
    {kAddressConsistent, "CONSISTENT", "Consistent"},
    {kAddressProtective, "PROTECTIVE", "Protective"},
    {kAddressPermissive, "PERMISSIVE", "Permissive"},
    {kAddressDirect, "DIRECT", "Direct"},
};

// The result is in network byte order, as the loopback comparison in Tracker_AddLocalDescription
// expects, and stays 0 if no address is written.
uint32_t IPv4Of(const NetAddress* address)
{
    uint32_t ipv4 = 0;
    NetAddress_GetIPv4(address, nullptr, &ipv4);
    return ipv4;
}

uint16_t PortOf(const NetAddress* address)
{
    uint16_t port = 0;
    NetAddress_GetIPv4(address, &port, nullptr);
    return port;
}

bool IsOwnAddress(uint32_t ipv4)
{
    NetAddress own[kMaxLocalAddresses];
    const int32_t count = Network_GetLocalAddresses(0, own, kMaxLocalAddresses);
    for (int32_t i = 0; i < count; ++i) {
        if (IPv4Of(&own[i]) == ipv4) return true;
    }
    return false;
}

// The address type a search record gives the peer at that address.
int32_t PeerTypeOf(TrackerConnection* connection, const NetAddress* peer)
{
    // The text with the port is looked for through all search records before the bare address is
    // tried, so an exact match wins even over a bare match that stands earlier in the list.
    char whole[32] = "";
    char bare[32] = "";
    NetAddress_ToText(peer, whole);
    NetAddress withoutPort;
    NetAddress_SetIPv4(&withoutPort, 0, IPv4Of(peer));
    NetAddress_ToText(&withoutPort, bare);
    for (const char* text : {whole, bare}) {
        for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
            if (t->kind != kTransactionSearch) continue;
            for (uint32_t i = 0; i < t->recordCount; ++i) {
                const Dictionary* record = t->records[i].record;
                const char* address = record != nullptr ? Dict_GetValue(record, "$ADDRESS", nullptr) : nullptr;
                if (address != nullptr && Platform_StrCmp(address, text) == 0) {
                    return Tracker_AddressTypeOf(Dict_GetValue(record, "$NETWORK", nullptr));
                }
            }
        }
    }
    return kAddressOther;
}

// Makes the transaction first, then fills in the keys. A failure before sending ends the
// transaction again, so that it does not stay with the connection.
int32_t SendPeerRequest(TrackerConnection* connection, const NetAddress* peer, bool invite)
{
    TrackerTransaction* t = TrackerTransaction_New(connection, invite ? kTransactionInvite : kTransactionMatch);
    if (t == nullptr) return kNetErrNoMemory;
    char sender[32] = "";
    char target[32] = "";
    NetAddress_ToText(&connection->publicAddress, sender);
    NetAddress_ToText(peer, target);
    Dictionary* keys = Dict_New(kDictDollarKeys);
    int32_t result = keys != nullptr ? Dict_SetString(keys, "$TARGET", target) : kNetErrNoMemory;
    if (result == 0) result = Dict_SetString(keys, "$SENDER", sender);
    if (result == 0 && !invite) result = Dict_SetString(keys, "$METHOD", "UDP");
    if (result == 0) {
        // From this call on keys is no longer freed here, even if building fails; only keys that
        // never got this far are freed below.
        result = Tracker_BuildRequest(connection, t, keys, invite ? "INVITE" : "MATCH", "REQUEST");
    } else {
        Dict_Free(keys);
    }
    if (result != 0) {
        TrackerTransaction_End(connection, t, false);
        return result;
    }
    return TrackerTransaction_Send(connection, t);
}

// Whether everything queued on the endpoint has been handed to the system
// (waits up to kSendDrainMs; the send thread takes each datagram at once).
bool SendsLeft(UdpEndpoint* endpoint)
{
    // True means that pendingSendCount has reached 0, false that time ran out. The count is tested
    // before each sleep and once more at waited 1000, so there are at most 1001 tests and 1000
    // sleeps of at least a millisecond.
    for (uint32_t waited = 0;; ++waited) {
        // Held only for the read and never across the sleep, so other threads can get on with
        // their work in between.
        Platform_EnterGlobalLock();
        const bool none = endpoint->core.pendingSendCount == 0;
        Platform_LeaveGlobalLock();
        if (none) return true;
        if (waited >= kSendDrainMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The time-to-live belongs to the socket and the send thread applies it when
// it sends: the earlier datagrams must have left before it is lowered, and
// the ping before it is restored.
void SendLowRangePing(TrackerConnection* connection, UdpEndpoint* endpoint, const NetAddress* peer)
{
    uint32_t oldTimeToLive = 0;
    // If the queue does not drain in time, no ping goes out and the time-to-live is left as it
    // was.
    if (!SendsLeft(endpoint) ||
        Udp_SetOption(endpoint, &oldTimeToLive, kUdpOptionTimeToLive, kLowRangeTimeToLive) != 0) {
        return;
    }
    // With a time-to-live of 2 the first router passes the datagram on with 1 left and the second
    // drops it. That is enough to get through an address translator one hop away without reaching
    // a distant peer.
    TrackerConnection_SendTextTo(connection, peer, "ZOLPER RESULT PING");
    SendsLeft(endpoint);
    Udp_SetOption(endpoint, nullptr, kUdpOptionTimeToLive, oldTimeToLive);
}

}  // namespace

int32_t Tracker_AddressTypeOf(const char* text)
{
    if (text == nullptr) return kAddressOther;
    char upper[256];
    Platform_StrNCopyUpper(upper, text, sizeof upper);
    for (const TypeName& name : kTypeNames) {
        if (Platform_StrCmp(upper, name.server) == 0) return name.type;
    }
    return kAddressOther;
}

const char* Tracker_AddressTypeName(int32_t type)
{
    for (const TypeName& name : kTypeNames) {
        if (name.type == type) return name.shown;
    }
    return "";
}

// Rows are this host's type and columns the peer's, both counted from kAddressRestrictive. Own
// type 4 with peer type 3 reads kActions[2][1], which is 2: Tracker_PeerContact pings and invites.
// Own 3 with peer 3 reads kActions[1][1], which is 1: it sends a match request. The range checks
// keep other types out of the table.
int32_t Tracker_PeerContactAction(int32_t ownType, int32_t peerType)
{
    static const int8_t kActions[5][5] = {
        {4, 4, 1, 0, 0},  // own 2
        {4, 1, 1, 0, 0},  // own 3
        {2, 2, 1, 0, 0},  // own 4
        {2, 2, 1, 0, 0},  // own 5
        {2, 2, 1, 0, 0},  // own 6
    };
    if (ownType < kAddressRestrictive || ownType > kAddressDirect) return 0;
    if (peerType < kAddressRestrictive || peerType > kAddressDirect) return 0;
    return kActions[ownType - kAddressRestrictive][peerType - kAddressRestrictive];
}

// Judges the type by who sent the reply and which address it reports for this host. The server's
// own port supplies publicAddress, against which a later reply from the probe address is compared,
// so the result depends on replies already handled. A null link means the connection's own
// endpoint.
void Tracker_ClassifyAddress(TrackerConnection* connection, TrackerTransaction* link, const NetAddress* from,
                             const NetAddress* reported)
{
    int32_t type;
    if (!NetAddress_IsEmpty(&connection->probeAddress) && NetAddress_Equal(from, &connection->probeAddress)) {
        // The same address seen from a second place means that the mapping does not depend on the
        // destination. The empty tests keep two unset addresses from counting as equal.
        const bool same = !NetAddress_IsEmpty(reported) && NetAddress_Equal(reported, &connection->publicAddress);
        type = same ? (connection->portChanged ? kAddressProtective : kAddressConsistent) : kAddressRestrictive;
    } else if (IPv4Of(from) == IPv4Of(&connection->serverAddress)) {
        if (PortOf(from) != PortOf(&connection->serverAddress)) {
            // A reply from another port of the server is remembered here; a later matching reply
            // from the probe address then gives kAddressProtective instead of kAddressConsistent.
            connection->portChanged = true;
        } else if (!NetAddress_IsEmpty(reported)) {
            NetAddress_Copy(&connection->publicAddress, reported);
        }
        type = kAddressRestrictive;
    } else {
        // The reply came from neither the server nor the probe address. If the reported address is
        // one of this host's own, no translation lies between.
        type = IsOwnAddress(IPv4Of(reported)) ? kAddressDirect : kAddressPermissive;
    }
    // A type only ever rises, for the connection and for each link apart.
    int32_t& current = link != nullptr ? link->linkType : connection->natType;
    // Late or repeated replies end here: with type 4 already stored, a result of 2 changes
    // nothing, registers no hosts again and raises no event.
    if (type <= current) return;
    current = type;
    NetAddress local;
    if (link != nullptr) {
        Tracker_GetPeerLink(connection, link->id, &local, nullptr);
    } else {
        Tracker_LocalAddress(connection, &local);
    }
    Tracker_UpdateProbeRecord(&local, link != nullptr ? reported : &connection->publicAddress, type);
    const uint32_t id = link != nullptr ? link->id : 0;
    Tracker_RegisterHostsAgain(connection);
    TrackerConnection_Notify(connection, id, kTrackerAddressChanged);
}

void Tracker_HandleProbeResult(TrackerConnection* connection, const NetAddress* from, const Dictionary* message)
{
    // A failed probe of the connection's own endpoint has no link to close
    // (replies on a link's endpoint go through the peer-link step).
    if (Tracker_ReplyFailed(message)) return;
    // Cleared first, so a reply without $ADDRESS passes on an empty address, which leaves
    // publicAddress alone and cannot match it.
    NetAddress reported;
    NetAddress_Clear(&reported);
    if (const char* text = Dict_GetValue(message, "$ADDRESS", nullptr)) Net_ParseDottedAddress(&reported, text);
    Tracker_ClassifyAddress(connection, nullptr, from, &reported);
}

// Fills in only the keys that the caller has not set. The first failure skips the remaining ones
// and is returned; having no probe record yet is not an error.
int32_t Tracker_AddLocalDescription(TrackerConnection* connection, Dictionary* keys)
{
    NetAddress bound;
    Tracker_LocalAddress(connection, &bound);
    const ProbeRecord* record = Tracker_FindProbeRecord(&bound);
    if (record == nullptr || record->type == kAddressUnknown) return 0;  // nothing known yet
    int32_t result = 0;
    if (Dict_GetValue(keys, "$NETWORK", nullptr) == nullptr) {
        result = Dict_SetString(keys, "$NETWORK", Tracker_AddressTypeName(record->type));
    }
    if (result == 0 && Dict_GetValue(keys, "$PRIVATE", nullptr) == nullptr) {
        // Room for 8 entries: a dotted address with its port takes at most 21 characters, so 8 of
        // them with 7 separators of 2 come to 182, within the 192 bytes.
        char text[kMaxLocalAddresses * 24] = "";
        NetAddress own[kMaxLocalAddresses];
        // An endpoint bound to any address can be reached on each local one, so all of them are
        // listed with the bound port; otherwise just the bound address is.
        const bool anyAddress = IPv4Of(&bound) == 0;
        const int32_t count = anyAddress ? Network_GetLocalAddresses(0, own, kMaxLocalAddresses) : 1;
        if (!anyAddress) NetAddress_Copy(&own[0], &bound);
        for (int32_t i = 0; i < count; ++i) {
            // The loopback address means nothing to another host. If it is the only one, text
            // stays empty and $PRIVATE is left out.
            if (IPv4Of(&own[i]) == Net_HostToNet32(0x7F000001)) continue;
            NetAddress withPort;
            NetAddress_SetIPv4(&withPort, PortOf(&bound), IPv4Of(&own[i]));
            char one[24] = "";
            NetAddress_ToText(&withPort, one);
            if (text[0] != '\0') Platform_StrNCat(text, ", ", sizeof text);
            Platform_StrNCat(text, one, sizeof text);
        }
        if (text[0] != '\0') result = Dict_SetString(keys, "$PRIVATE", text);
    }
    // Below kAddressConsistent the public address seen by one host need not hold for another, so
    // it is not announced.
    if (result == 0 && Dict_GetValue(keys, "$ADDRESS", nullptr) == nullptr && record->type >= kAddressConsistent &&
        connection->transport != kTrackerUdpProbing && record->publicAddress != 0) {
        NetAddress publicAddress;
        // The record keeps the port in host byte order but the address in network order, so only
        // the port is converted.
        NetAddress_SetIPv4(&publicAddress, Net_HostToNet16(record->publicPort), record->publicAddress);
        char text[24] = "";
        NetAddress_ToText(&publicAddress, text);
        result = Dict_SetString(keys, "$ADDRESS", text);
    }
    return result;
}

// Looks up the connection that uses this endpoint and contacts the sender of the datagram as both
// address types allow. True is returned only for the ping and invitation; a match request returns
// false, as does doing nothing.
bool Tracker_PeerContact(NetObject* endpoint, const NetDatagramBuffer* buffer)
{
    TrackerConnection* connection = TrackerConnections;
    while (connection != nullptr && connection->endpoint != endpoint) connection = connection->next;
    if (connection == nullptr || connection->state != kTrackerEstablished || connection->transport == kTrackerTcp) {
        return false;
    }
    const NetAddress* peer = &buffer->address;
    NetAddress local;
    Tracker_LocalAddress(connection, &local);
    switch (Tracker_PeerContactAction(Tracker_ProbeType(&local), PeerTypeOf(connection, peer))) {
        case 2:
            // The cast relies on the transport test above, which has ruled out a TCP endpoint.
            SendLowRangePing(connection, reinterpret_cast<UdpEndpoint*>(endpoint), peer);
            // Tested again because the ping may have waited for the send queue twice, up to about
            // a second each time, and the connection may have changed since.
            if (connection->state == kTrackerEstablished) SendPeerRequest(connection, peer, true);
            return true;
        case 1:
            // No wait here: the game thread never sleeps for a peer.
            SendPeerRequest(connection, peer, false);
            return false;
        default: return false;
    }
}
