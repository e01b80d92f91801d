#include <cstring>

#include "platform/Errors.h"
#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

// The free range that starts exactly at the address, or null.
MMHandle* RangeStartingAt(const char* start)
{
    for (MMHandle* range = gMM.freeList.next; range != &gMM.freeList && range->data <= start; range = range->next) {
        if (range->data == start) return range;
    }
    return nullptr;
}

}  // namespace

// Locked and high-end blocks never move, so movable blocks pile up below each
// of them; a moved block keeps its place in the block list.
void CompactMem()
{
    if (!gMM.started) return;
    for (MMHandle* block = gMM.low.next; block != &gMM.high; block = block->next) {
        if (block->flags & (kMMLocked | kMMHighEnd)) continue;
        char* const target = MMBlockEnd(block->prev);
        if (block->data <= target) continue;

        const size_t rounded = MMRound16(block->size);
        char* const from = block->data;
        MMFreeRange(from, rounded, block->prev);
        MMHandle* range = RangeStartingAt(target);
        if (range == nullptr || range->size < rounded) {
            FatalError("Requested memory range to free is not in the free list\n");
            return;
        }
        // The range now reaches at least to the block's old end, so it never empties here.
        range->data += rounded;
        range->size -= rounded;
        range->below = block;
        MMMarkWritten(target, block->size);
        std::memmove(target, from, block->size);
        block->data = target;
    }
}
