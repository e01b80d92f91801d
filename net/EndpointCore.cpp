/*
 * Runs the shared part of a network endpoint: two worker threads, a send queue, a socket that can
 * be closed while in use, and the counts of what waits to go out. Buffers come from the owner's
 * free pool; when it is empty a flag is set, which the idle tick later answers with a wake-up. The
 * socket must be closed before EndpointCore_Stop, which joins the workers and would wait for one
 * still blocked on it.
 */
#include "net/EndpointCore.h"

#include "host/HostSockets.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kWorkerStackSize = 64 * 1024;

}  // namespace

bool EndpointCore_Start(EndpointCore* core, EndpointWorker send, EndpointWorker receive, void* endpoint)
{
    if (Queue_Create(&core->sendQueue) != 0) return false;
    core->sendThread = Platform_StartThread(send, endpoint, kWorkerStackSize, false);
    if (core->sendThread != nullptr) {
        core->receiveThread = Platform_StartThread(receive, endpoint, kWorkerStackSize, false);
    }
    if (core->receiveThread != nullptr) return true;
    // Undoes a half start: the send worker may already be running and must end before its queue
    // goes.
    EndpointCore_Stop(core, nullptr);
    return false;
}

void EndpointCore_Stop(EndpointCore* core, LockedQueue* pool)
{
    // Set before the signals, so a woken worker finds the request.
    core->stopRequested.store(true);
    NetWake_Signal(&core->sendWake);
    NetWake_Signal(&core->receiveWake);
    // Neither worker can stay blocked: its socket is interrupted by the close
    // and its sleep has just been signalled.
    Platform_JoinThread(core->sendThread);
    Platform_JoinThread(core->receiveThread);
    core->sendThread = nullptr;
    core->receiveThread = nullptr;
    // Unsent buffers return to the pool only now, when no worker can take from the queue any more.
    if (pool != nullptr) Queue_MoveAll(pool, &core->sendQueue);
    Queue_Dispose(&core->sendQueue);
}

HostSocket* EndpointCore_AcquireSocket(EndpointCore* core)
{
    std::lock_guard<std::mutex> lock(core->socketMutex);
    // Only a non-null result is counted, so only that may be paired with
    // EndpointCore_ReleaseSocket.
    if (core->socket != nullptr) ++core->socketUsers;
    return core->socket;
}

void EndpointCore_ReleaseSocket(EndpointCore* core)
{
    {
        std::lock_guard<std::mutex> lock(core->socketMutex);
        --core->socketUsers;
    }
    core->socketReleased.notify_all();
}

void EndpointCore_SetSocket(EndpointCore* core, HostSocket* socket)
{
    std::lock_guard<std::mutex> lock(core->socketMutex);
    core->socket = socket;
}

bool EndpointCore_CloseSocket(EndpointCore* core)
{
    std::unique_lock<std::mutex> lock(core->socketMutex);
    HostSocket* socket = core->socket;
    if (socket == nullptr) return false;
    // Once the pointer is null no new user can get the socket, and a second closer returns false.
    // The interrupt makes blocked users return, and the wait lets go of the mutex so that they can
    // release; the close comes after the last one.
    core->socket = nullptr;
    HostSocket_Interrupt(socket);
    core->socketReleased.wait(lock, [core] { return core->socketUsers == 0; });
    lock.unlock();
    HostSocket_Close(socket);
    return true;
}

void EndpointCore_QueueSend(EndpointCore* core, QueueLink* buffer, uint32_t length)
{
    Platform_EnterGlobalLock();
    // Counted under the same lock as the push, so EndpointCore_SendDone cannot run for this buffer
    // before it is counted.
    core->pendingSendBytes += static_cast<int32_t>(length);
    core->pendingSendCount += 1;
    Queue_Push(&core->sendQueue, buffer);
    Platform_LeaveGlobalLock();
    NetWake_Signal(&core->sendWake);
}

void EndpointCore_SendDone(EndpointCore* core, uint32_t length)
{
    Platform_EnterGlobalLock();
    // Closing may have zeroed the counters while the buffer was in hand.
    if (core->pendingSendCount > 0) {
        core->pendingSendCount -= 1;
        core->pendingSendBytes -= static_cast<int32_t>(length);
    }
    Platform_LeaveGlobalLock();
}

void EndpointCore_ZeroPending(EndpointCore* core)
{
    Platform_EnterGlobalLock();
    core->pendingSendCount = 0;
    core->pendingSendBytes = 0;
    Platform_LeaveGlobalLock();
}

QueueLink* EndpointCore_TakeFree(EndpointCore* core, NetObject* head)
{
    LockedQueue* pool = head->queues[kNetFreePool];
    QueueLink* buffer = Queue_Pop(pool);
    if (buffer != nullptr) return buffer;
    // Raised before the owner is told, and left up if the second try fails too, so that
    // EndpointCore_IdleTick wakes the receiver once the pool has buffers.
    core->receiveStarved.store(true);
    Net_NotifyObject(head, kNetEventNoBuffer);  // the owner may refill the pool now
    buffer = Queue_Pop(pool);
    if (buffer != nullptr) core->receiveStarved.store(false);
    return buffer;
}

void EndpointCore_IdleTick(EndpointCore* core, NetObject* head)
{
    if (head->state.load() != kNetStateClosed) Net_NotifyObject(head, kNetEventTick);
    const bool starved = core->receiveStarved.load() || core->receiveStarvedOther.load();
    if (starved && !Queue_IsEmpty(head->queues[kNetFreePool])) {
        core->receiveStarved.store(false);
        core->receiveStarvedOther.store(false);
        NetWake_Signal(&core->receiveWake);
    }
}

bool Endpoint_Setup(NetObject* head, EndpointCore* core, uint16_t kind, void* eventTarget, NetEventRoutine eventRoutine,
                    LockedQueue* const queues[4], EndpointWorker send, EndpointWorker receive)
{
    head->kind = kind;
    head->eventTarget = eventTarget;
    head->eventRoutine = eventRoutine;
    for (int32_t role = 0; role < 4; ++role) head->queues[role] = queues[role];
    if (Platform_NewLock(&head->lock) != 0) return false;
    // The head comes first in every endpoint record: the workers get the record.
    if (!EndpointCore_Start(core, send, receive, head)) {
        // EndpointCore_Start has cleaned up its own part; only the lock remains.
        Platform_DisposeLock(&head->lock);
        return false;
    }
    Net_RegisterObject(head, kind);
    Net_NotifyObject(head, kNetEventCreated);
    Net_NotifyObject(head, kNetEventStateChanged);
    return true;
}

void Endpoint_Teardown(NetObject* head, EndpointCore* core)
{
    // The workers end first, since they are given this record and could still use its lock.
    EndpointCore_Stop(core, head->queues[kNetFreePool]);
    Net_UnregisterObject(head, head->kind);
    Platform_DisposeLock(&head->lock);
}
