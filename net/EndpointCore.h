// What the UDP and TCP endpoints share: the socket that the workers hold while
// they call into it, the send queue with its pending counters, and the two
// worker threads that sleep until they are given work.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "net/NetObject.h"
#include "net/NetWake.h"
#include "platform/LockedQueue.h"

struct HostSocket;
struct HostThread;

struct EndpointCore {
    // Null when closed. A worker holds it for each call into it; closing waits
    // for them (released at once by interrupting the socket), so that nobody
    // calls into a closed or reused descriptor.
    HostSocket* socket;
    std::mutex socketMutex;
    std::condition_variable socketReleased;
    int32_t socketUsers;
    LockedQueue sendQueue;
    int32_t pendingSendCount;  // under the global lock
    int32_t pendingSendBytes;
    HostThread* sendThread;
    HostThread* receiveThread;
    NetWake sendWake;
    NetWake receiveWake;
    std::atomic<bool> stopRequested;
    std::atomic<bool> sendThreadEnded;
    std::atomic<bool> receiveThreadEnded;
    std::atomic<bool> receiveStarved;
    std::atomic<bool> receiveStarvedOther;  // cleared with receiveStarved
};

using EndpointWorker = void (*)(void* endpoint);

// The common start of an endpoint record: fills the head (kind, owner's event
// routine and target, the four queues), makes its lock, starts the workers,
// registers the endpoint and raises events 0 and 1. False when the lock or a
// worker cannot be made (nothing is left made).
bool Endpoint_Setup(NetObject* head, EndpointCore* core, uint16_t kind, void* eventTarget, NetEventRoutine eventRoutine,
                    LockedQueue* const queues[4], EndpointWorker send, EndpointWorker receive);
// The common end: stops the workers (queued sends go to the free pool),
// unregisters the endpoint and disposes its lock. The caller frees the record.
void Endpoint_Teardown(NetObject* head, EndpointCore* core);

// Makes the send queue and starts both workers (each sleeps until woken):
// false when anything fails (everything made is undone).
bool EndpointCore_Start(EndpointCore* core, EndpointWorker send, EndpointWorker receive, void* endpoint);
// Stops and joins the workers, hands what the send queue still holds to
// pool, and disposes the send queue.
void EndpointCore_Stop(EndpointCore* core, LockedQueue* pool);

// The socket, held for one call into it, or null when there is none.
HostSocket* EndpointCore_AcquireSocket(EndpointCore* core);
void EndpointCore_ReleaseSocket(EndpointCore* core);
void EndpointCore_SetSocket(EndpointCore* core, HostSocket* socket);
// Interrupts whatever a worker does on the socket and closes it once no worker
// holds it: false when there was none. Never called by a thread holding it.
bool EndpointCore_CloseSocket(EndpointCore* core);

// A buffer of length bytes joins the send queue and the send worker is woken.
void EndpointCore_QueueSend(EndpointCore* core, QueueLink* buffer, uint32_t length);
// The send worker is done with a buffer of length bytes.
void EndpointCore_SendDone(EndpointCore* core, uint32_t length);
void EndpointCore_ZeroPending(EndpointCore* core);
// A free buffer for one receive step: when the pool is empty the worker marks
// itself starved and the owner is told (event 14) and may refill it before
// one more try. Null when there still is none.
QueueLink* EndpointCore_TakeFree(EndpointCore* core, NetObject* head);
// The idle tick: event 2 while open; a starved receiver is woken once the
// pool has a buffer again.
void EndpointCore_IdleTick(EndpointCore* core, NetObject* head);
