// Threads and locks of the platform tool: the process-wide recursive global
// lock, atomic words, PlatformLock, the thread table and PlatformTimer.
// Result codes: -7001 full table, -7004 out of memory, -7005 no such thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/LockedQueue.h"

struct HostThread;

// --- The global recursive lock (guards the thread table, the timer bookkeeping
// and the atomics that have no lock-free form). Recursive for its owner.
void Platform_EnterGlobalLock();
void Platform_LeaveGlobalLock();
bool Platform_OwnsGlobalLock();
// Leaves the global lock as often as the calling thread holds it (close steps).
void Platform_DropGlobalLock();

// --- Atomic 32-bit words. A word that is not 4-byte aligned is handled under
// the global lock. Each gives the old value (of the word or of the bit, 0-31).
int32_t Platform_AtomicAdd(int32_t* word, int32_t n);
bool Platform_AtomicSetBit(uint32_t* word, int32_t bit);
bool Platform_AtomicClearBit(uint32_t* word, int32_t bit);
bool Platform_TestBit(uint32_t word, int32_t bit);

// --- PlatformLock: a recursive lock; each thread counts how many platform locks
// it holds.
constexpr uint32_t kPlatformLockCheck = 0xDEAD1CE5u;
struct PlatformLock {
    uint32_t check;
    void* section;  // the lock itself, made by Platform_NewLock
    bool initialised;
    uint32_t reserved;  // left zero
};
int32_t Platform_NewLock(PlatformLock* lock);
int32_t Platform_DisposeLock(PlatformLock* lock);
void Platform_EnterLock(PlatformLock* lock);
void Platform_LeaveLock(PlatformLock* lock);
bool Platform_HoldsAnyLock();

// --- Suspending and resuming threads made through the host layer. A thread can
// only suspend itself; resuming one that is not suspended has no effect. Both
// give the previous suspend count, or -1 on failure.
int32_t Platform_SuspendThread(HostThread* thread);
int32_t Platform_ResumeThread(HostThread* thread);

// --- Worker threads of the layers above (the sound read-ahead, the network's
// workers). Start gives null when no thread could be made; Join waits until
// the routine has returned, then frees the handle.
using PlatformThreadProc = void (*)(void* argument);
HostThread* Platform_StartThread(PlatformThreadProc proc, void* argument, size_t stackSize, bool timeCritical);
void Platform_JoinThread(HostThread* thread);
// Sleeps the calling thread for ms milliseconds without running the idle hooks
// (0 only yields): for worker threads, which must not run the game's hooks.
void Platform_ThreadSleep(uint32_t ms);

// --- The thread table. A thread id is index << 16 | generation; it is valid
// while the table entry's generation equals its low 16 bits.
// Records are made only for the opening thread and as idle entries: no record
// runs a thread of its own in this program.
struct ThreadRecord {
    QueueLink link;  // first: records live in LockedQueues
    uint32_t id;
    uint16_t index;
};
// Called by Platform_Open with count 0: on the first call (or after a shut-down)
// makes the queues and the id table with the calling thread's record at index 0,
// generation 1, and registers ThreadTable_Shutdown as a shut-down hook; then adds
// count idle records.
int32_t ThreadTable_Start(int32_t count, uint32_t stackSize);
// Retires a thread id (its generation moves on, so the id turns stale): 0, or
// -7005 for a stale or unknown id.
int32_t ThreadTable_Kill(uint32_t id);
// Shut-down hook: frees every record, the queues and the id table.
void ThreadTable_Shutdown();
// The id of the calling thread's record, 0 when it has none.
uint32_t ThreadTable_CurrentId();

// --- PlatformTimer: a re-armable one-shot timer with its own high-priority
// thread. The caller owns the record; its state lives on the platform heap.
struct PlatformTimer;
struct PlatformTimerState;
using PlatformTimerProc = void (*)(PlatformTimer* timer, void* userData);
struct PlatformTimer {
    PlatformTimerState* state;
    PlatformTimerProc callback;
    void* userData;
};
// 0, or -7004 (memory or thread); on failure the timer is left zeroed.
int32_t PlatformTimer_New(PlatformTimer* timer, void* userData, PlatformTimerProc callback);
// ms -1 only asks, 0 cancels, any other (re)arms the timer to fire ms from now.
// Gives the previous pending request, else the armed delay's time left (at least
// 1), else 0. From inside the timer's own callback the request is taken up when
// the callback returns.
int32_t PlatformTimer_Set(PlatformTimer* timer, int32_t ms);
// Cancels the timer, waits for its thread to end and frees it; gives what
// PlatformTimer_Set gave. From inside its own callback the wait is left to the
// next dispose or to Platform_Close.
int32_t PlatformTimer_Dispose(PlatformTimer* timer);
// Waits for the threads of timers disposed from their own callbacks.
void PlatformTimer_JoinDisposed();
