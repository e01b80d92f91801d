// The handle memory manager: relocatable blocks (handles) and fixed blocks
// (pointers) carved out of one large block of process memory, the super chunk.
//
// A handle is the address of its record's first word, which holds the current
// data address, so `*h` is the data and `**h` its first byte, exactly as with
// Mac handles. The data of an unlocked handle may move whenever memory is
// allocated; a purged handle keeps its record but its data address is null.
//
// Single-threaded: only the game thread calls it and it takes no locks.
#pragma once

#include <cstddef>
#include <cstdint>

using Ptr = char*;
using Handle = Ptr*;

// One record layout serves handles, free ranges, sentinels and the record pool.
// Addresses and sizes are pointer-sized here; nothing of it is ever written to disk.
struct MMHandle {
    char* data = nullptr;      // block data (null while purged); free range: its start
    size_t size = 0;           // size the caller asked for; free range: its byte count
    uint32_t flags = 0;        // kMM* bits below; high 16 bits: the caller's ID
    MMHandle* next = nullptr;  // block list (or purged-handle list, free list, pool)
    MMHandle* prev = nullptr;
    MMHandle* purgePrev = nullptr;  // purge list; both null when not purgeable
    MMHandle* purgeNext = nullptr;
    MMHandle* below = nullptr;  // free range only: the block just below it
};

constexpr uint32_t kMMLocked = 0x80;
constexpr uint32_t kMMHighEnd = 0x40;  // pointer blocks: taken from the top
constexpr uint32_t kMMOSBlock = 0x20;  // separate operating-system block
constexpr uint32_t kMMPooledRecord = 0xABCD0000;
constexpr size_t kMMDefaultBudget = 4194304;

// The super-chunk budget read by MM_Start (the program entry sets it first).
void MM_SetBudget(size_t bytes);
// Before MM_Start: the budget asked for; after: the heap area's size.
size_t MM_GetBudget();
// The budget for this machine: half its physical memory, at least 128 MB.
size_t MM_MachineBudget();

void MM_Start();
void MM_DumpHeap();

Handle NewHandle(size_t size, uint32_t flags);
Handle NewHandleClear(size_t size);
// NewHandle for data that may never be asked for: only from free room as it
// stands (no purge, no compaction, nothing reported), else null.
Handle NewHandleIfRoom(size_t size, uint32_t flags);
void DisposeHandle(Handle h);
size_t GetHandleSize(Handle h);
// The caller's ID given in the high 16 bits of NewHandle's flags (0 for null).
uint16_t GetHandleID(Handle h);
// Null when the block cannot be had (h is then left as it was) or for size 0
// (h disposed). Growing may move the data even of a locked handle.
Handle SetHandleSize(Handle h, size_t size);
Ptr HLock(Handle h);
Handle HUnlock(Handle h);
void SetHandlePurgeable(Handle h, int purgeable);
// Purgeable, and purged before every handle made purgeable so far: for data
// kept only in case they are asked for.
void SetHandlePurgeableFirst(Handle h);
void EmptyHandle(Handle h);

int PurgeMem(size_t needed);
void CompactMem();
size_t FreeMemWithPurging();

Ptr NewPtr(size_t size);
Ptr NewPtrClear(size_t size);
void DisposePtr(Ptr p);
size_t GetPtrSize(Ptr p);
Ptr ReallocPtr(Ptr p, size_t size);

// Walks every list of the started heap and returns null when it is consistent,
// else a short description of the first broken rule. For tests and debugging.
const char* MM_CheckHeap();
