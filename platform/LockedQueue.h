// First-in first-out lists handed between threads. A queue links records that
// the caller owns and never allocates or frees one (except Queue_FreeAll). Each
// queue has its own mutex, held only for the pointer moves of one operation and
// never while calling out. Lock order: the global lock, then a queue's mutex.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

struct LockedQueue;

// The first field of every record put in a queue; a record is in at most one
// queue at a time.
struct QueueLink {
    QueueLink* next;
    LockedQueue* owner;  // written only by the thread that holds the record
};

struct LockedQueue {
    // head and count are read without the mutex as hints, hence atomic.
    std::atomic<QueueLink*> head;
    QueueLink* tail;
    std::atomic<int32_t> count;
    std::mutex* mutex;  // null after Queue_Dispose or a failed Queue_Create
};

// Clears the queue and makes its mutex: 0, or -7004 (the queue is left cleared).
int32_t Queue_Create(LockedQueue* queue);
// Drops the mutex and clears the queue; linked records are forgotten, not freed.
// Harmless on a cleared queue.
void Queue_Dispose(LockedQueue* queue);
// A queue without its mutex (disposed, or its creation failed) takes nothing.
void Queue_Push(LockedQueue* queue, QueueLink* record);
// The head record, or null (an empty queue is seen without taking the mutex).
QueueLink* Queue_Pop(LockedQueue* queue);
// Unlinks the record from anywhere in this queue; null when it is not in it.
QueueLink* Queue_Remove(LockedQueue* queue, QueueLink* record);
// Moves every record of source to the tail of destination, in order.
void Queue_MoveAll(LockedQueue* destination, LockedQueue* source);
// Snapshots that may be stale at once: hints only.
int32_t Queue_Count(const LockedQueue* queue);
bool Queue_IsEmpty(const LockedQueue* queue);
// Pops every record and frees it with Platform_DisposePtr (records made by
// Platform_NewPtr only).
void Queue_FreeAll(LockedQueue* queue);
// Pops, waiting up to timeoutSeconds in short sleeps that keep the idle hooks
// running; null at the time-out.
QueueLink* Queue_WaitPop(LockedQueue* queue, uint32_t timeoutSeconds);
