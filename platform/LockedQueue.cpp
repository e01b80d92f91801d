/*
 * Links caller-owned records into a chain guarded by the queue's mutex, with an atomic head so
 * that an empty queue can be noticed without locking. Push appends at the tail and pop takes from
 * the head; moving, freeing and waiting are loops over those two. Queue_Create must run first,
 * since the others act on the head and mutex it sets.
 */
#include "platform/LockedQueue.h"

#include <cstdint>
#include <mutex>
#include <new>

#include "host/HostThreads.h"
#include "platform/PlatformCore.h"
#include "platform/PlatformHandle.h"
#include "platform/Threads.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint64_t kWaitSliceMs = 20;

void Clear(LockedQueue* queue)
{
    queue->head.store(nullptr, std::memory_order_relaxed);
    queue->tail = nullptr;
    queue->count.store(0, std::memory_order_relaxed);
    queue->mutex = nullptr;
}

}  // namespace

int32_t Queue_Create(LockedQueue* queue)
{
    Clear(queue);
    queue->mutex = new (std::nothrow) std::mutex;
    return queue->mutex != nullptr ? 0 : -7004;
}

void Queue_Dispose(LockedQueue* queue)
{
    std::mutex* mutex = queue->mutex;
    if (mutex != nullptr) {
        mutex->lock();
        queue->mutex = nullptr;
        mutex->unlock();
        delete mutex;
    }
    Clear(queue);
}

void Queue_Push(LockedQueue* queue, QueueLink* record)
{
    if (queue->mutex == nullptr) return;
    // The tail's next has to be null: Queue_Pop takes a null next as the sign that the queue is
    // now empty.
    record->next = nullptr;
    record->owner = queue;
    std::lock_guard<std::mutex> lock(*queue->mutex);
    if (queue->tail != nullptr) {
        queue->tail->next = record;
    } else {
        // Only a push into an empty queue changes head; later ones link behind the tail.
        queue->head.store(record, std::memory_order_release);
    }
    queue->tail = record;
    queue->count.fetch_add(1, std::memory_order_relaxed);
}

QueueLink* Queue_Pop(LockedQueue* queue)
{
    // A record pushed just after this test is missed until the next call.
    if (queue->head.load(std::memory_order_acquire) == nullptr || queue->mutex == nullptr) return nullptr;
    QueueLink* record;
    {
        std::lock_guard<std::mutex> lock(*queue->mutex);
        // Read again under the mutex, because another thread may have taken the last record since
        // the test above.
        record = queue->head.load(std::memory_order_relaxed);
        if (record == nullptr) return nullptr;
        queue->head.store(record->next, std::memory_order_release);
        // A stale tail would make the next push link behind a record that has already left.
        if (record->next == nullptr) queue->tail = nullptr;
        record->next = nullptr;
        queue->count.fetch_sub(1, std::memory_order_relaxed);
    }
    record->owner = nullptr;
    return record;
}

QueueLink* Queue_Remove(LockedQueue* queue, QueueLink* record)
{
    if (queue->head.load(std::memory_order_acquire) == nullptr || queue->mutex == nullptr) return nullptr;
    {
        std::lock_guard<std::mutex> lock(*queue->mutex);
        QueueLink* previous = nullptr;
        QueueLink* link = queue->head.load(std::memory_order_relaxed);
        // Membership is settled by walking the chain, not by the record's owner field; previous
        // stays null when the record is the head.
        while (link != nullptr && link != record) {
            previous = link;
            link = link->next;
        }
        if (link == nullptr) return nullptr;
        if (previous != nullptr) {
            previous->next = record->next;
        } else {
            queue->head.store(record->next, std::memory_order_release);
        }
        // With A, B, C queued, removing C makes B the tail; removing a sole record leaves both
        // head and tail null.
        if (queue->tail == record) queue->tail = previous;
        record->next = nullptr;
        queue->count.fetch_sub(1, std::memory_order_relaxed);
    }
    record->owner = nullptr;
    return record;
}

// Each record leaves source's mutex before destination's is taken, so the two are never held
// together.
void Queue_MoveAll(LockedQueue* destination, LockedQueue* source)
{
    if (source->head.load(std::memory_order_acquire) == nullptr) return;
    // Keeps two movers from interleaving their records.
    Platform_EnterGlobalLock();
    while (QueueLink* record = Queue_Pop(source)) Queue_Push(destination, record);
    Platform_LeaveGlobalLock();
}

int32_t Queue_Count(const LockedQueue* queue) { return queue->count.load(std::memory_order_relaxed); }

bool Queue_IsEmpty(const LockedQueue* queue) { return queue->head.load(std::memory_order_relaxed) == nullptr; }

void Queue_FreeAll(LockedQueue* queue)
{
    while (QueueLink* record = Queue_Pop(queue)) Platform_DisposePtr(record);
}

QueueLink* Queue_WaitPop(LockedQueue* queue, uint32_t timeoutSeconds)
{
    if (QueueLink* record = Queue_Pop(queue)) return record;
    uint64_t now = Platform_Milliseconds();
    // Widened before multiplying, as 4294968 seconds or more would overflow 32 bits of
    // milliseconds.
    uint64_t deadline = now + static_cast<uint64_t>(timeoutSeconds) * 1000;
    // The deadline itself still waits, so a time-out of 0 gets one more try.
    while (now <= deadline) {
        uint64_t left = deadline - now;
        // With 50 ms left the sleeps are about 20, 20 and 10 ms, then 0 at the deadline.
        HostThread_Sleep(static_cast<uint32_t>(left < kWaitSliceMs ? left : kWaitSliceMs));
        Platform_RunIdleHooks();
        if (QueueLink* record = Queue_Pop(queue)) return record;
        now = Platform_Milliseconds();
    }
    return nullptr;
}
