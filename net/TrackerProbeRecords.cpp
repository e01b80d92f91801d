// What probing found per local port, kept for the whole run: the connection's
// endpoint and every peer link have a port of their own.
#include "net/TcpEndpoint.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "net/UdpEndpoint.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Forbidden.h"

// Keeps the probe results in a linked list and looks them up by local port or by public address. A
// local address counts only by its port, so two addresses with the same port share a record.
// Tracker_UpdateProbeRecord adds and trims; the finders return pointers into the list, which end
// when their record is trimmed or all are forgotten. Nothing here locks the list.
ProbeRecord* ProbeRecords = nullptr;

namespace {

uint16_t PortOf(const NetAddress* address)
{
    uint16_t port = 0;
    NetAddress_GetIPv4(address, &port, nullptr);
    return Net_NetToHost16(port);
}

// Drops the records beyond the limit (the oldest are last).
void Trim()
{
    int32_t kept = 0;
    // Walks the links rather than the records, so that unlinking needs no special case for the
    // head. The 65th record and those behind it go.
    for (ProbeRecord** link = &ProbeRecords; *link != nullptr;) {
        if (++kept <= kMaxProbeRecords) {
            link = &(*link)->next;
            continue;
        }
        ProbeRecord* gone = *link;
        *link = gone->next;
        Platform_DisposePtr(gone);
    }
}

}  // namespace

ProbeRecord* Tracker_FindProbeRecord(const NetAddress* local)
{
    if (NetAddress_IsEmpty(local)) return nullptr;
    const uint16_t port = PortOf(local);
    for (ProbeRecord* record = ProbeRecords; record != nullptr; record = record->next) {
        if (record->localPort == port) return record;
    }
    return nullptr;
}

ProbeRecord* Tracker_FindProbeRecordByPublic(const NetAddress* publicAddress)
{
    uint16_t port = 0;
    uint32_t ipv4 = 0;
    NetAddress_GetIPv4(publicAddress, &port, &ipv4);
    for (ProbeRecord* record = ProbeRecords; record != nullptr; record = record->next) {
        // A public address of 0 means that none was reported yet, and such a record must not
        // match. Ports are compared in host order, addresses in network order.
        if (record->publicAddress != 0 && record->publicPort == Net_NetToHost16(port) &&
            record->publicAddress == ipv4) {
            return record;
        }
    }
    return nullptr;
}

int32_t Tracker_UpdateProbeRecord(const NetAddress* local, const NetAddress* publicAddress, int32_t type)
{
    if (NetAddress_IsEmpty(local)) return 0;  // no port to keep it under
    ProbeRecord* record = Tracker_FindProbeRecord(local);
    if (record == nullptr) {
        record = static_cast<ProbeRecord*>(Platform_NewPtrClear(sizeof(ProbeRecord)));
        if (record == nullptr) return kNetErrNoMemory;
        record->localPort = PortOf(local);
        record->next = ProbeRecords;
        ProbeRecords = record;
        // The new record is already at the head, so the trim cannot take it.
        Trim();
    }
    // Without a new public address the earlier one is kept.
    if (publicAddress != nullptr && !NetAddress_IsEmpty(publicAddress)) {
        record->publicPort = PortOf(publicAddress);
        NetAddress_GetIPv4(publicAddress, nullptr, &record->publicAddress);
    }
    // A record of type 3 stays at 3 when 2 is reported and rises when 5 is.
    if (type > record->type) record->type = type;
    record->updatedAt = Platform_Seconds();
    return 0;
}

int32_t Tracker_ProbeType(const NetAddress* local)
{
    const ProbeRecord* record = Tracker_FindProbeRecord(local);
    return record != nullptr ? record->type : 0;
}

void Tracker_ForgetProbeRecords()
{
    while (ProbeRecord* record = ProbeRecords) {
        // The head moves on before the record it pointed to is freed.
        ProbeRecords = record->next;
        Platform_DisposePtr(record);
    }
}

void Tracker_LocalAddress(TrackerConnection* connection, NetAddress* local)
{
    NetAddress_Clear(local);
    if (connection->endpoint == nullptr) return;
    // The transport decides what the endpoint really is, so the casts depend on the two agreeing.
    if (connection->transport == kTrackerTcp) {
        NetAddress remote;
        Tcp_GetAddresses(reinterpret_cast<TcpEndpoint*>(connection->endpoint), local, &remote);
    } else {
        Udp_GetLocalAddress(reinterpret_cast<UdpEndpoint*>(connection->endpoint), local);
    }
}
