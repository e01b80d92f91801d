// Inside the handle memory manager: the process-wide heap state and the list
// operations that the manager's source files share. Not for other callers.
#pragma once

#include "platform/MMMemoryManager.h"

struct MMHeapState {
    bool started = false;
    size_t budget = kMMDefaultBudget;
    void* recordBlocks = nullptr;  // newest block holding records; its first word links to the older one
    void* superChunk = nullptr;
    size_t superChunkSize = 0;
    char* heapStart = nullptr;
    char* heapEnd = nullptr;
    MMHandle low;  // block-list sentinels at both ends of the heap
    MMHandle high;
    MMHandle freeList;         // next: lowest range, prev: highest
    MMHandle purgeList;        // purgeNext: the handle made purgeable first
    MMHandle purgedList;       // next: the handle purged last
    MMHandle* pool = nullptr;  // unused records, linked through next
    // The stretch of the heap that nothing has written since the system gave
    // it zero-filled: blocks gather at both ends, so it is the middle. A block
    // cleared on request needs no clearing there, and its pages stay out of
    // the process's memory until the caller really writes them.
    char* untouchedStart = nullptr;
    char* untouchedEnd = nullptr;
    bool carvedUntouched = false;  // the block carved last lies wholly in that stretch
};

extern MMHeapState gMM;

// Rounded up to the block granule; sizes too large to round stay too large.
inline size_t MMRound16(size_t size)
{
    return size > SIZE_MAX - 15 ? SIZE_MAX & ~size_t{15} : (size + 15) & ~size_t{15};
}

inline MMHandle* MMRecord(Handle h) { return reinterpret_cast<MMHandle*>(h); }
inline Handle MMHandleOf(MMHandle* record) { return &record->data; }

// The first heap address above the block (for the low sentinel: the heap's start).
inline char* MMBlockEnd(const MMHandle* block)
{
    return block == &gMM.low ? gMM.heapStart : block->data + MMRound16(block->size);
}

// Record pool (MMStart.cpp).
MMHandle* MMTakeRecord();
void MMReturnRecord(MMHandle* record);

// Doubly linked lists through next/prev: the block list and the purged-handle list.
void MMListInsertAfter(MMHandle* after, MMHandle* record);
void MMListUnlink(MMHandle* record);

// Purge list (MMPurge.cpp).
bool MMInPurgeList(const MMHandle* record);
void MMPurgeAppend(MMHandle* record);
void MMPurgeUnlink(MMHandle* record);

// Notes that the bytes are about to be written: the untouched stretch keeps
// the larger of its parts on either side of them (MMFreeList.cpp).
void MMMarkWritten(char* start, size_t size);

// Free ranges (MMFreeList.cpp).
void MMFreeRange(char* start, size_t size, MMHandle* below);
// Places the block in the first range that fits, from the bottom (or from the
// top for high-end blocks) and links it into the block list; carvedUntouched
// tells whether it came from the untouched stretch.
bool MMCarveBlock(MMHandle* block, size_t rounded, bool highEnd);
void MMRenameBelow(const MMHandle* from, MMHandle* to);
