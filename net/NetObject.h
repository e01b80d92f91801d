// What every network object (host-name resolver, UDP endpoint, TCP endpoint)
// shares: the head of its record, the registry of its kind, and the event call
// through which it tells its owner what happened.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/LockedQueue.h"
#include "platform/Threads.h"

enum : uint16_t {
    kNetKindResolver = 1,
    kNetKindUdp = 2,
    kNetKindTcp = 3,
};

enum : uint16_t {
    kNetStateClosed = 0,
    kNetStateListening = 1,
    kNetStateIncoming = 2,
    kNetStateConnecting = 3,
    kNetStateOpen = 4,
    kNetStateSendShut = 5,
    kNetStatePeerClosed = 6,
    kNetStateClosing = 7,
    kNetStateFailed = 8,
};

enum : int16_t {
    kNetEventCreated = 0,
    kNetEventStateChanged = 1,
    kNetEventTick = 2,
    kNetEventDisposing = 3,
    kNetEventAddressResolved = 8,
    kNetEventRequestDone = 9,
    kNetEventSent = 10,
    kNetEventUnreachable = 11,
    kNetEventReceived = 12,
    kNetEventReceivedSecond = 13,
    kNetEventNoBuffer = 14,
    kNetEventAccepted = 15,
    kNetEventConnected = 16,
    kNetEventPeerClosed = 17,
    kNetEventReset = 18,
    kNetEventAborted = 19,
};

// Result codes of the network layer.
enum : int32_t {
    kNetErrBadState = -7001,
    kNetErrNoMemory = -7004,
    kNetErrOptionUnsupported = -7003,
    kNetErrTimedOut = -7008,
    kNetErrSocket = -7100,
    kNetErrStackUnavailable = -7101,
    kNetErrNoSocket = -7102,
    kNetErrBind = -7103,
    kNetErrConnect = -7105,
    kNetErrReceive = -7107,
    kNetErrNotResolved = -7108,
    kNetErrClosed = -7109,
    kNetErrRefused = -7110,
};

// Called on whichever thread raises the event, so it must be safe on any.
using NetEventRoutine = int32_t (*)(void* object, void* target, int16_t code);

// The ready-made routine for owners that poll: target is the address of a
// uint32_t whose bit `code` is set atomically for every event.
int32_t Net_SetEventBit(void* object, void* target, int16_t code);

// Roles of the four queues given at creation, for endpoints.
enum : int32_t {
    kNetSentQueue = 0,
    kNetFreePool = 1,
    kNetReceivedQueue = 2,
    kNetFourthQueue = 3,
};

struct NetObject {
    NetObject* next;  // in the registry of its kind
    uint16_t kind;
    uint16_t subkind;  // always 0
    // Written by one thread and read by another without the lock.
    std::atomic<uint16_t> state;
    PlatformLock lock;
    NetEventRoutine eventRoutine;
    void* eventTarget;
    LockedQueue* queues[4];
};

// Nothing for a null routine; else the routine's result is given back.
int32_t Net_Notify(NetEventRoutine routine, void* target, void* object, int16_t code);
// Raises code with the object's own routine and target.
int32_t Net_NotifyObject(NetObject* object, int16_t code);

void Net_RegisterObject(NetObject* object, uint16_t kind);
void Net_UnregisterObject(NetObject* object, uint16_t kind);
// The newest object of the kind, or null (read under the global lock).
NetObject* Net_FirstObject(uint16_t kind);
// Runs tick on every registered object of the kind, newest first. An object
// may unregister itself during its own tick.
void Net_TickRegistry(uint16_t kind, void (*tick)(NetObject* object));

uint16_t Net_GetKind(const NetObject* object);
uint16_t Net_GetSubkind(const NetObject* object);
void Net_GetEventRoutine(const NetObject* object, NetEventRoutine* routine, void** target);

struct UdpEndpoint;
struct TcpEndpoint;
// Any output may be null.
void Udp_GetQueues(UdpEndpoint* endpoint, LockedQueue** sent, LockedQueue** freePool, LockedQueue** received,
                   LockedQueue** fourth);
void Tcp_GetQueues(TcpEndpoint* endpoint, LockedQueue** sent, LockedQueue** freePool, LockedQueue** received,
                   LockedQueue** fourth);
