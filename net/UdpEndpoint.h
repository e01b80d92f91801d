// A UDP endpoint: one IPv4 datagram socket with a send thread that drains a
// send queue and a receive thread that hands each datagram to the owner through
// its queues. Buffers (NetDatagramBuffer) circulate between the owner's queues
// and the endpoint; the endpoint never allocates one.
#pragma once
#include <cstdint>

#include "net/NetAddress.h"
#include "net/NetBuffer.h"
#include "net/EndpointCore.h"
#include "net/NetObject.h"

struct UdpEndpoint {
    // kind 2; queues[] are the sent queue, the free pool, the received queue and
    // a fourth queue the endpoint only keeps for its owner.
    NetObject head;
    EndpointCore core;
    NetAddress localAddress;
    NetAddress unreachablePeer;  // first peer reported undeliverable (event 11)
    bool reportResets;
};

// Option codes of Udp_SetOption.
enum : int32_t {
    kUdpOptionReportResets = 0x6000,
    kUdpOptionClearUnreachable = 0x6001,
    kUdpOptionTimeToLive = 0x16000,
};

// Null when memory, the lock, the send queue or a thread cannot be made.
UdpEndpoint* Udp_Create(void* eventTarget, NetEventRoutine eventRoutine, LockedQueue* sentQueue, LockedQueue* freePool,
                        LockedQueue* receivedQueue, LockedQueue* fourthQueue);
// Binds to localAddress (in/out), or to any address and an ephemeral port when
// it is null: 0, -7102, -7103 or -7100.
int32_t Udp_Open(UdpEndpoint* endpoint, NetAddress* localAddress);
// Takes the buffer in every case: 0, or -7109 when the endpoint is closed.
int32_t Udp_Send(UdpEndpoint* endpoint, NetDatagramBuffer* buffer);
void Udp_Close(UdpEndpoint* endpoint);
void Udp_Dispose(UdpEndpoint* endpoint);
int32_t Udp_GetLocalAddress(UdpEndpoint* endpoint, NetAddress* address);
// out (or null): a uint32_t for the time-to-live, a NetAddress for 0x6001.
int32_t Udp_SetOption(UdpEndpoint* endpoint, void* out, int32_t option, uint32_t value);
void Udp_IdleTick(UdpEndpoint* endpoint);
// Undeliverable datagrams are never reported to an unconnected socket here:
// off gives 0, on -7003.
int32_t Net_SetResetReporting(UdpEndpoint* endpoint, bool on);
// One receive step of the receive thread: 0, or -7107 for an unexpected failure.
int32_t Udp_ReceiveOne(UdpEndpoint* endpoint);
