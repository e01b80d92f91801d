// Purgeable handles: their data may be freed whenever room is needed, oldest
// first. A purged handle keeps its record (data address null) until disposed.
#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

bool MMInPurgeList(const MMHandle* record) { return record->purgeNext != nullptr; }

void MMPurgeAppend(MMHandle* record)
{
    MMHandle* const head = &gMM.purgeList;
    record->purgeNext = head;
    record->purgePrev = head->purgePrev;
    head->purgePrev->purgeNext = record;
    head->purgePrev = record;
}

void MMPurgeUnlink(MMHandle* record)
{
    if (!MMInPurgeList(record)) return;
    record->purgePrev->purgeNext = record->purgeNext;
    record->purgeNext->purgePrev = record->purgePrev;
    record->purgePrev = record->purgeNext = nullptr;
}

void SetHandlePurgeable(Handle h, int purgeable)
{
    if (h == nullptr) return;
    MMHandle* record = MMRecord(h);
    if (record->flags & kMMOSBlock) return;
    MMPurgeUnlink(record);
    // A purged handle has nothing left to purge; listing it would stall PurgeMem.
    if (purgeable && record->data != nullptr) MMPurgeAppend(record);
}

void SetHandlePurgeableFirst(Handle h)
{
    if (h == nullptr) return;
    MMHandle* record = MMRecord(h);
    if ((record->flags & kMMOSBlock) || record->data == nullptr) return;
    MMPurgeUnlink(record);
    MMHandle* const head = &gMM.purgeList;
    record->purgePrev = head;
    record->purgeNext = head->purgeNext;
    head->purgeNext->purgePrev = record;
    head->purgeNext = record;
}

// The lock bit does not protect a handle in the purge list: callers take a
// handle off the list before they rely on its data.
void EmptyHandle(Handle h)
{
    if (h == nullptr) return;
    MMHandle* record = MMRecord(h);
    if (record->data == nullptr || (record->flags & kMMOSBlock)) return;
    record->flags &= ~kMMLocked;
    MMPurgeUnlink(record);
    MMHandle* below = record->prev;
    MMListUnlink(record);
    MMFreeRange(record->data, record->size, below);
    record->data = nullptr;
    MMListInsertAfter(&gMM.purgedList, record);
}

int PurgeMem(size_t needed)
{
    int purged = 0;
    while (gMM.started && gMM.purgeList.purgeNext != &gMM.purgeList) {
        MMHandle* oldest = gMM.purgeList.purgeNext;
        const size_t rounded = MMRound16(oldest->size);
        EmptyHandle(MMHandleOf(oldest));
        purged = 1;
        if (rounded >= needed) return 1;
        needed -= rounded;
    }
    return purged;
}

size_t FreeMemWithPurging()
{
    if (!gMM.started) return 0;
    size_t bytes = 0;
    for (const MMHandle* range = gMM.freeList.next; range != &gMM.freeList; range = range->next) bytes += range->size;
    for (const MMHandle* h = gMM.purgeList.purgeNext; h != &gMM.purgeList; h = h->purgeNext) {
        if (!(h->flags & kMMLocked)) bytes += MMRound16(h->size);
    }
    return bytes;
}
