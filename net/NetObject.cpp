/*
 * Keeps a linked list of live network objects for each kind and delivers their events to the
 * owner's routine. Objects join and leave the lists under the global lock, and the idle walk takes
 * that lock only for short steps, so that event routines called from a tick run without it. The
 * queue getters serve both endpoint types through their common head.
 */
#include "net/NetObject.h"

#include "platform/Forbidden.h"

namespace {

// Newest first; changed and walked under the platform global lock.
NetObject* gRegistries[4];

// The kind is the index itself, so slot 0 stays unused; other kinds give null and the callers then
// do nothing.
NetObject** RegistryOf(uint16_t kind) { return kind >= 1 && kind <= 3 ? &gRegistries[kind] : nullptr; }

void GetQueues(NetObject* object, LockedQueue** sent, LockedQueue** freePool, LockedQueue** received,
               LockedQueue** fourth)
{
    if (sent != nullptr) *sent = object->queues[kNetSentQueue];
    if (freePool != nullptr) *freePool = object->queues[kNetFreePool];
    if (received != nullptr) *received = object->queues[kNetReceivedQueue];
    if (fourth != nullptr) *fourth = object->queues[kNetFourthQueue];
}

}  // namespace

// A ready-made event routine for owners that poll: target points to a 32-bit word, and event 12
// sets bit 12 in it.
int32_t Net_SetEventBit(void*, void* target, int16_t code)
{
    Platform_AtomicSetBit(static_cast<uint32_t*>(target), code);
    return 0;
}

int32_t Net_Notify(NetEventRoutine routine, void* target, void* object, int16_t code)
{
    if (routine == nullptr) return 0;
    // The order changes here: the routine takes the object first and the target second.
    return routine(object, target, code);
}

int32_t Net_NotifyObject(NetObject* object, int16_t code)
{
    NetEventRoutine routine;
    void* target;
    // The pair is read under the lock, but the call itself is made after the lock is left.
    Net_GetEventRoutine(object, &routine, &target);
    return Net_Notify(routine, target, object, code);
}

void Net_RegisterObject(NetObject* object, uint16_t kind)
{
    NetObject** registry = RegistryOf(kind);
    if (registry == nullptr) return;
    Platform_EnterGlobalLock();
    object->next = *registry;
    *registry = object;
    Platform_LeaveGlobalLock();
}

void Net_UnregisterObject(NetObject* object, uint16_t kind)
{
    NetObject** registry = RegistryOf(kind);
    if (registry == nullptr) return;
    Platform_EnterGlobalLock();
    // Walks the links rather than the objects, so removing the first object needs no special case.
    // An object that is not in the list changes nothing.
    for (NetObject** link = registry; *link != nullptr; link = &(*link)->next) {
        if (*link == object) {
            *link = object->next;
            object->next = nullptr;
            break;
        }
    }
    Platform_LeaveGlobalLock();
}

NetObject* Net_FirstObject(uint16_t kind)
{
    NetObject** registry = RegistryOf(kind);
    if (registry == nullptr) return nullptr;
    Platform_EnterGlobalLock();
    NetObject* first = *registry;
    Platform_LeaveGlobalLock();
    return first;
}

void Net_TickRegistry(uint16_t kind, void (*tick)(NetObject* object))
{
    NetObject** link = RegistryOf(kind);
    if (link == nullptr) return;
    // With A, B, C in the list and B unregistering itself in its tick, the link in A leads to C
    // afterwards; it is then not advanced, and the next pass ticks C instead of skipping it.
    for (;;) {
        Platform_EnterGlobalLock();
        NetObject* object = *link;
        Platform_LeaveGlobalLock();
        if (object == nullptr) return;
        // The tick calls out (events), so the global lock is not held across it.
        tick(object);
        Platform_EnterGlobalLock();
        // Move on only when the link still leads to the object just ticked; else it
        // left the registry and the link already leads to its successor.
        const bool stillThere = *link == object;
        if (stillThere) link = &object->next;
        Platform_LeaveGlobalLock();
    }
}

uint16_t Net_GetKind(const NetObject* object) { return object->kind; }

uint16_t Net_GetSubkind(const NetObject* object) { return object->subkind; }

void Net_GetEventRoutine(const NetObject* object, NetEventRoutine* routine, void** target)
{
    // Held for both reads, so that a routine is not paired with another one's target if a change
    // is made under the same lock.
    Platform_EnterGlobalLock();
    *routine = object->eventRoutine;
    *target = object->eventTarget;
    Platform_LeaveGlobalLock();
}

void Udp_GetQueues(UdpEndpoint* endpoint, LockedQueue** sent, LockedQueue** freePool, LockedQueue** received,
                   LockedQueue** fourth)
{
    GetQueues(reinterpret_cast<NetObject*>(endpoint), sent, freePool, received, fourth);
}

void Tcp_GetQueues(TcpEndpoint* endpoint, LockedQueue** sent, LockedQueue** freePool, LockedQueue** received,
                   LockedQueue** fourth)
{
    GetQueues(reinterpret_cast<NetObject*>(endpoint), sent, freePool, received, fourth);
}
