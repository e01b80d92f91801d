#include <algorithm>
#include <cstring>

#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

// The caller's record takes over the new block, so that the handle the caller
// holds stays valid; the new block's own record goes back to the pool.
void MoveBlockIntoRecord(MMHandle* record, MMHandle* moved)
{
    MMHandle* below = record->prev;
    MMListUnlink(record);
    MMFreeRange(record->data, record->size, below);

    record->data = moved->data;
    record->size = moved->size;
    record->flags = moved->flags;
    record->next = moved->next;
    record->prev = moved->prev;
    record->prev->next = record;
    record->next->prev = record;
    MMRenameBelow(moved, record);
    MMReturnRecord(moved);
}

Handle Grow(Handle h, size_t size)
{
    MMHandle* record = MMRecord(h);
    // Off the purge list while room is found, or the search could purge the very
    // block that is to be copied.
    const bool purgeable = MMInPurgeList(record);
    MMPurgeUnlink(record);
    Handle grown = NewHandle(size, record->flags);
    if (grown == nullptr) {
        if (purgeable) MMPurgeAppend(record);
        return nullptr;
    }
    // Read the data address only now: finding room may have compacted the heap.
    MMHandle* moved = MMRecord(grown);
    std::memcpy(moved->data, record->data, std::min(record->size, size));
    if ((record->flags | moved->flags) & kMMOSBlock) {
        DisposeHandle(h);
        return grown;
    }
    MoveBlockIntoRecord(record, moved);
    if (purgeable) MMPurgeAppend(record);
    return h;
}

}  // namespace

Handle SetHandleSize(Handle h, size_t size)
{
    if (h == nullptr) return NewHandle(size, 0);
    if (size == 0) {
        DisposeHandle(h);
        return nullptr;
    }
    MMHandle* record = MMRecord(h);
    if (size == record->size) return h;
    // A purged handle has no bytes to keep or to free: it stays purged and the
    // caller sees the same null as for any resize that cannot be done.
    if (record->data == nullptr) return nullptr;
    if (size > record->size || (record->flags & kMMOSBlock)) return Grow(h, size);

    const size_t oldRounded = MMRound16(record->size);
    const size_t newRounded = MMRound16(size);
    record->size = size;
    if (newRounded < oldRounded) MMFreeRange(record->data + newRounded, oldRounded - newRounded, record);
    return h;
}
