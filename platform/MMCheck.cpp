/*
 * Walks the heap's lists without changing them and returns the text of the first broken rule, or
 * null. After testing the heap's start, it merges the block list and the free list by address to
 * prove that they cover the heap without gap or overlap, then goes through the purgeable and the
 * purged handles.
 */
#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

// Blocks and free ranges together, in address order, must tile the heap:
// each one starts where the previous one ends.
const char* CheckTiling()
{
    const MMHandle* block = gMM.low.next;
    const MMHandle* range = gMM.freeList.next;
    const MMHandle* lastBlock = &gMM.low;
    const char* cursor = gMM.heapStart;
    bool lastWasFree = false;
    while (block != &gMM.high || range != &gMM.freeList) {
        if (cursor > gMM.heapEnd) return "blocks and ranges run past the heap's end";
        // Takes whichever entry lies lower; once one list is back at its sentinel, the other
        // supplies the rest.
        const bool rangeNext = range != &gMM.freeList && (block == &gMM.high || range->data < block->data);
        if (rangeNext) {
            if (range->data != cursor) return "a free range does not start where the previous block or range ends";
            if (range->size == 0 || range->size % 16 != 0)
                return "a free range's size is not a positive multiple of 16";
            if (lastWasFree) return "two free ranges touch";
            // MMCarveBlock links a new block after this one, so a wrong value would put the block
            // list out of address order.
            if (range->below != lastBlock) return "a free range names the wrong block below it";
            if (range->next->prev != range) return "free-list links disagree";
            cursor += range->size;
            lastWasFree = true;
            range = range->next;
        } else {
            if (block->data != cursor) return "a block does not start where the previous block or range ends";
            if (block->size == 0) return "a block has size 0";
            if (block->prev != lastBlock || block->next->prev != block) return "block-list links disagree";
            if (block->flags == kMMPooledRecord || (block->flags & kMMOSBlock))
                return "a foreign record is in the block list";
            // The size is the caller's figure but the space taken is rounded: a 20-byte block
            // moves the cursor by 32.
            cursor += MMRound16(block->size);
            lastBlock = block;
            lastWasFree = false;
            block = block->next;
        }
    }
    if (cursor != gMM.heapEnd) return "blocks and ranges do not reach the heap's end";
    // The loop tests this link only when there is a block; with none, high must point straight
    // back to low.
    if (gMM.high.prev != lastBlock) return "block-list links disagree at the top";
    return nullptr;
}

const char* CheckPurgeLists()
{
    for (const MMHandle* h = gMM.purgeList.purgeNext; h != &gMM.purgeList; h = h->purgeNext) {
        if (h->purgeNext->purgePrev != h) return "purge-list links disagree";
        // Null data fails here too, since it compares below heapStart.
        if (h->data < gMM.heapStart || h->data >= gMM.heapEnd || h->flags == kMMPooledRecord) {
            return "the purge list holds a handle without heap data";
        }
    }
    for (const MMHandle* h = gMM.purgedList.next; h != &gMM.purgedList; h = h->next) {
        if (h->next->prev != h) return "purged-list links disagree";
        if (h->data != nullptr || h->purgeNext != nullptr || h->flags == kMMPooledRecord) {
            return "the purged list holds a handle that is not purged";
        }
    }
    return nullptr;
}

}  // namespace

const char* MM_CheckHeap()
{
    if (!gMM.started) return "the memory manager has not started";
    if (reinterpret_cast<uintptr_t>(gMM.heapStart) % 16 != 0) return "the heap does not start on a 16-byte boundary";
    if (const char* fault = CheckTiling()) return fault;
    return CheckPurgeLists();
}
