#include <cstring>
#include <new>

#include "host/HostMemory.h"
#include "platform/Errors.h"
#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

// The error layer offers no query, so the setting is read by putting it back.
bool ErrorsAreFatal()
{
    const bool fatal = SetErrorsFatal(false);
    SetErrorsFatal(fatal);
    return fatal;
}

// Before the manager starts every handle is its own system block, with the
// record at its start and the data right behind it.
Handle NewOSBlockHandle(size_t size, uint32_t flags)
{
    void* block = size <= SIZE_MAX - sizeof(MMHandle) ? HostMemory_AllocateFixed(sizeof(MMHandle) + size) : nullptr;
    if (block == nullptr) {
        ReportError("Out of memory, I need %ld bytes\n", static_cast<long>(size));
        return nullptr;
    }
    MMHandle* record = new (block) MMHandle{};
    record->data = static_cast<char*>(block) + sizeof(MMHandle);
    record->size = size;
    record->flags = flags | kMMOSBlock;
    return MMHandleOf(record);
}

// Pointer blocks search from the top so that fixed blocks gather there and
// leave the bottom of the heap to relocatable handles.
bool PlaceLowEnd(MMHandle* record, size_t rounded)
{
    bool compacted = false;
    while (!MMCarveBlock(record, rounded, false)) {
        if (PurgeMem(rounded)) continue;
        if (compacted) return false;
        CompactMem();
        compacted = true;
    }
    return true;
}

bool PlaceHighEnd(MMHandle* record, size_t rounded)
{
    while (!MMCarveBlock(record, rounded, true)) {
        CompactMem();
        if (MMCarveBlock(record, rounded, true)) return true;
        if (!PurgeMem(rounded)) return false;
    }
    return true;
}

}  // namespace

Handle NewHandle(size_t size, uint32_t flags)
{
    gMM.carvedUntouched = false;
    if (size == 0) return nullptr;
    if (!gMM.started) return NewOSBlockHandle(size, flags);

    MMHandle* record = MMTakeRecord();
    record->size = size;
    record->flags = flags & ~kMMOSBlock;
    const size_t rounded = MMRound16(size);
    const bool placed = (flags & kMMHighEnd) ? PlaceHighEnd(record, rounded) : PlaceLowEnd(record, rounded);
    if (!placed) {
        MMReturnRecord(record);
        if (ErrorsAreFatal()) MM_DumpHeap();
        ReportError("Out of memory, I need %ld bytes\n", static_cast<long>(rounded));
        return nullptr;
    }
    return MMHandleOf(record);
}

Handle NewHandleIfRoom(size_t size, uint32_t flags)
{
    gMM.carvedUntouched = false;
    if (size == 0 || !gMM.started) return nullptr;
    MMHandle* record = MMTakeRecord();
    record->size = size;
    record->flags = flags & ~kMMOSBlock;
    if (MMCarveBlock(record, MMRound16(size), (flags & kMMHighEnd) != 0)) return MMHandleOf(record);
    MMReturnRecord(record);
    return nullptr;
}

Handle NewHandleClear(size_t size)
{
    Handle h = NewHandle(size, 0);
    if (h != nullptr && !gMM.carvedUntouched) std::memset(*h, 0, size);
    return h;
}

void DisposeHandle(Handle h)
{
    if (h == nullptr) return;
    MMHandle* record = MMRecord(h);
    if (record->flags == kMMPooledRecord) return;  // disposed already
    if (record->flags & kMMOSBlock) {
        HostMemory_FreeFixed(record, sizeof(MMHandle) + record->size);
        return;
    }
    MMPurgeUnlink(record);
    MMHandle* below = record->prev;
    MMListUnlink(record);  // from the block list, or from the purged-handle list
    if (record->data != nullptr) MMFreeRange(record->data, record->size, below);
    MMReturnRecord(record);
}

size_t GetHandleSize(Handle h) { return h == nullptr ? 0 : MMRecord(h)->size; }

uint16_t GetHandleID(Handle h) { return h == nullptr ? 0 : static_cast<uint16_t>(MMRecord(h)->flags >> 16); }

Ptr HLock(Handle h)
{
    if (h == nullptr) return nullptr;
    MMRecord(h)->flags |= kMMLocked;
    return *h;
}

Handle HUnlock(Handle h)
{
    if (h != nullptr) MMRecord(h)->flags &= ~kMMLocked;
    return h;
}
