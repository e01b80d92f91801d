/*
 * Obtains the heap's memory in one piece, lays it out, and keeps the records and list links that
 * its handles use. MM_SetBudget must come before MM_Start, which requests that many bytes and then
 * overwrites the figure. The super chunk holds a link word, the first batch of records, then the
 * heap; later batches are separate blocks, chained through their link words for the exit step to
 * free.
 */
#include <cstdlib>
#include <new>

#include "host/HostMemory.h"
#include "platform/Errors.h"
#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

constinit MMHeapState gMM;

namespace {

constexpr size_t kMinimumOSChunk = 65536;
constexpr size_t kRecordsPerBatch = 500;
// The link word of a record block, padded so that the records behind it stay aligned.
constexpr size_t kLinkBytes = 16;
constexpr size_t kBatchBytes = kLinkBytes + kRecordsPerBatch * sizeof(MMHandle);

static_assert(sizeof(MMHandle) % 16 == 0, "records keep the heap 16-byte aligned");

void LinkRecordBlock(void* block)
{
    *static_cast<void**>(block) = gMM.recordBlocks;
    gMM.recordBlocks = block;
}

// Records from the lowest address up, so that the lowest is handed out first.
void PoolRecords(char* first, size_t count)
{
    // The pool hands out the record returned last, so going from index 499 down to 0 leaves record
    // 0 on top.
    for (size_t i = count; i-- > 0;) MMReturnRecord(new (first + i * sizeof(MMHandle)) MMHandle{});
}

void InitSentinels()
{
    // The sentinels stand for the memory outside the heap: low runs from address 0 to heapStart,
    // high from heapEnd to the top of the address space, where data plus size wraps to 0.
    gMM.low = MMHandle{.size = reinterpret_cast<uintptr_t>(gMM.heapStart)};
    gMM.high = MMHandle{.data = gMM.heapEnd, .size = size_t{0} - reinterpret_cast<uintptr_t>(gMM.heapEnd)};
    gMM.low.next = gMM.low.prev = &gMM.high;
    gMM.high.next = gMM.high.prev = &gMM.low;
    gMM.freeList.next = gMM.freeList.prev = &gMM.freeList;
    gMM.purgeList.purgeNext = gMM.purgeList.purgePrev = &gMM.purgeList;
    gMM.purgedList.next = gMM.purgedList.prev = &gMM.purgedList;
}

// The memory goes back to the system only when nothing in it is in use.
void ExitStep()
{
    // This also returns after a start that failed before the sentinels were linked, as low.next is
    // then still null.
    if (gMM.low.next != &gMM.high) return;
    while (gMM.recordBlocks != nullptr) {
        void* block = gMM.recordBlocks;
        gMM.recordBlocks = *static_cast<void**>(block);
        HostMemory_FreeFixed(block, block == gMM.superChunk ? gMM.superChunkSize : kBatchBytes);
    }
    gMM.superChunk = nullptr;
    gMM.started = false;
}

// The largest block the system will give, to within 2 KiB.
size_t LargestAvailable(size_t budget)
{
    size_t lo = 0;
    size_t hi = budget;
    // lo is a size that was granted, or 0; hi is taken as refused. With a budget of 8192 and 5000
    // to be had, 4096 succeeds, 6144 and 5120 fail, and 4096 is returned.
    while ((hi - lo) / 2 >= 1024) {
        const size_t trial = lo + (hi - lo) / 2;
        if (void* block = HostMemory_AllocateFixed(trial)) {
            HostMemory_FreeFixed(block, trial);
            lo = trial;
        } else {
            hi = trial;
        }
    }
    return lo;
}

}  // namespace

void MM_SetBudget(size_t bytes) { gMM.budget = bytes; }

size_t MM_MachineBudget() { return HostMemory_Budget(); }

size_t MM_GetBudget() { return gMM.budget; }

void MM_Start()
{
    if (gMM.superChunk != nullptr) {
        ReportError("Memory Manager already started!\n");
        return;
    }
    // Held while the large chunk is sought and released afterwards, so that the heap does not take
    // the last 64 KiB.
    void* minimum = HostMemory_AllocateFixed(kMinimumOSChunk);
    if (minimum == nullptr) {
        FatalError("Can't allocate minimum OS memory chunk\n");
        return;
    }
    size_t size = gMM.budget;
    void* chunk = HostMemory_AllocateFixed(size);
    if (chunk == nullptr) {
        size = LargestAvailable(size);
        chunk = HostMemory_AllocateFixed(size);
    }
    HostMemory_FreeFixed(minimum, kMinimumOSChunk);
    if (chunk == nullptr) {
        FatalError("Can't allocate super chunk\n");
        return;
    }
    std::atexit(ExitStep);
    if (size < kMinimumOSChunk) {
        FatalError("Super chunk is less than 64K bytes\n");
        return;
    }

    gMM.superChunk = chunk;
    gMM.superChunkSize = size;
    LinkRecordBlock(chunk);
    char* area = static_cast<char*>(chunk) + kLinkBytes;
    // Rounded down to 16: a chunk of 65536 bytes leaves 65520, records included, which
    // MM_GetBudget reports from then on.
    const size_t areaSize = (size - kLinkBytes) & ~size_t{15};
    gMM.budget = areaSize;
    const size_t recordBytes = kRecordsPerBatch * sizeof(MMHandle);
    if (areaSize < recordBytes) {
        FatalError("Can't allocate default handle array\n");
        return;
    }
    PoolRecords(area, kRecordsPerBatch);
    gMM.heapStart = area + recordBytes;
    gMM.heapEnd = area + areaSize;
    gMM.untouchedStart = gMM.heapStart;
    gMM.untouchedEnd = gMM.heapEnd;
    InitSentinels();
    gMM.started = true;
    MMFreeRange(gMM.heapStart, static_cast<size_t>(gMM.heapEnd - gMM.heapStart), &gMM.low);
}

MMHandle* MMTakeRecord()
{
    if (gMM.pool == nullptr) {
        void* block = HostMemory_AllocateFixed(kBatchBytes);
        if (block == nullptr) {
            FatalError("Out of malloc memory for Handles!\n");
            return nullptr;
        }
        LinkRecordBlock(block);
        PoolRecords(static_cast<char*>(block) + kLinkBytes, kRecordsPerBatch);
    }
    MMHandle* record = gMM.pool;
    // The link is read before the reset below wipes it.
    gMM.pool = record->next;
    *record = MMHandle{};
    return record;
}

// The record must be off its lists by now: its links are overwritten here without mending the
// neighbours.
void MMReturnRecord(MMHandle* record)
{
    *record = MMHandle{.flags = kMMPooledRecord, .next = gMM.pool};
    gMM.pool = record;
}

void MMListInsertAfter(MMHandle* after, MMHandle* record)
{
    record->prev = after;
    record->next = after->next;
    // This must precede the next line, which overwrites after->next. In an empty list after->next
    // is the sentinel itself, so both its links end at the record.
    after->next->prev = record;
    after->next = record;
}

void MMListUnlink(MMHandle* record)
{
    record->prev->next = record->next;
    record->next->prev = record->prev;
    record->next = record->prev = nullptr;
}
