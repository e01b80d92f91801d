// The free list: address-ordered ranges of free heap bytes, each a multiple of
// 16, never two touching. Each range remembers the block just below it, which
// is where a block carved from it enters the block list.
#include <algorithm>

#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

// The first argument is a neighbour in the free list, while below belongs to the block list.
void InsertRangeAfter(MMHandle* after, char* start, size_t size, MMHandle* below)
{
    MMHandle* range = MMTakeRecord();
    range->data = start;
    range->size = size;
    range->below = below;
    MMListInsertAfter(after, range);
}

void DropRange(MMHandle* range)
{
    MMListUnlink(range);
    MMReturnRecord(range);
}

}  // namespace

void MMMarkWritten(char* start, size_t size)
{
    char* const end = start + size;
    if (end <= gMM.untouchedStart || start >= gMM.untouchedEnd) return;
    // Keeps the larger side: for a stretch of 0 to 1000, writing 100 to 200 leaves 200 to 1000.
    // The clamps below leave it empty when the write covers it whole.
    if (start - gMM.untouchedStart >= gMM.untouchedEnd - end) {
        gMM.untouchedEnd = std::max(start, gMM.untouchedStart);
    } else {
        gMM.untouchedStart = std::min(end, gMM.untouchedEnd);
    }
}

void MMFreeRange(char* start, size_t size, MMHandle* below)
{
    size = MMRound16(size);
    if (size == 0) return;
    MMHandle* const head = &gMM.freeList;
    // Searching down from the top finds the highest range not above start, or the head if there is
    // none.
    MMHandle* lower = head->prev;
    while (lower != head && lower->data > start) lower = lower->prev;
    MMHandle* upper = lower->next;
    char* const end = start + size;
    if (lower != head && lower->data + lower->size == start) {
        // The lower range keeps its start and its below; if the freed bytes also close the gap to
        // the upper range, that one is absorbed.
        lower->size += size;
        if (upper != head && upper->data == end) {
            lower->size += upper->size;
            DropRange(upper);
        }
    } else if (upper != head && upper->data == end) {
        upper->data = start;
        upper->size += size;
        // The range now starts lower, so the block it named may be the one just freed.
        upper->below = below;
    } else {
        InsertRangeAfter(lower, start, size, below);
    }
}

bool MMCarveBlock(MMHandle* block, size_t rounded, bool highEnd)
{
    MMHandle* const head = &gMM.freeList;
    MMHandle* range = highEnd ? head->prev : head->next;
    while (range != head && range->size < rounded) range = highEnd ? range->prev : range->next;
    if (range == head) return false;

    // That is the nearest block under the range, so the block list stays in address order
    // whichever end is carved.
    MMListInsertAfter(range->below, block);
    if (highEnd) {
        // A 64-byte range at 1000 gives a 16-byte block at 1048 and keeps its start; from the low
        // end the block sits at 1000 and the range moves to 1016.
        block->data = range->data + range->size - rounded;
    } else {
        block->data = range->data;
        range->data += rounded;
        range->below = block;
    }
    range->size -= rounded;
    if (range->size == 0) DropRange(range);
    // Must come before MMMarkWritten, which takes these bytes out of the stretch and would make
    // the answer false.
    gMM.carvedUntouched = block->data >= gMM.untouchedStart && block->data + rounded <= gMM.untouchedEnd;
    MMMarkWritten(block->data, rounded);
    return true;
}

void MMRenameBelow(const MMHandle* from, MMHandle* to)
{
    for (MMHandle* range = gMM.freeList.next; range != &gMM.freeList; range = range->next) {
        if (range->below == from) {
            range->below = to;
            return;  // only the range right above a block can name it
        }
    }
}
