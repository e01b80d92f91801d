/*
 * Hands out resizable byte blocks through pooled records whose addresses stay fixed while their
 * data moves. Making a handle allocates the data first, then checks the whole pool and takes a
 * record under gPoolMutex; disposing repeats that check before it frees. Setting, copying,
 * appending and prepending all end in Platform_ReplaceBytes, which shifts the tail and resizes
 * through Platform_SetHandleSize. Contents, size reads and the lock byte are outside the mutex, so
 * threads sharing one handle must take turns by their own means.
 */
#include "platform/PlatformHandle.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/Forbidden.h"

struct PlatformHandleTable {
    uint32_t count;
    PlatformHandleTable* next;  // the table made before this one
    PlatformHandleRecord records[kPlatformHandlesPerTable];
};

namespace {

// Handles are made and disposed from any thread (network workers, the mixer, the
// game thread), so the pool is guarded. The lock covers only the pool's own
// bookkeeping: taking a record, clearing it, and publishing a moved data pointer
// that the pool check reads. Copying data happens outside it.
std::mutex gPoolMutex;
PlatformHandleTable* gNewestTable = nullptr;

// Every record must carry the check word, and every record in use must own data.
bool PoolIntact()
{
    // The caller holds gPoolMutex. A free record has null data and still passes.
    for (const PlatformHandleTable* t = gNewestTable; t; t = t->next)
        for (uint32_t i = 0; i < t->count; ++i) {
            const PlatformHandleRecord& r = t->records[i];
            if (r.check != kPlatformHandleCheck || (r.inUse && !r.data)) return false;
        }
    return true;
}

bool IsPoolRecord(const PlatformHandleRecord* h)
{
    // h may be any address, and the built-in < gives no dependable order for pointers into
    // unrelated blocks; std::less does.
    std::less<const PlatformHandleRecord*> before;
    for (const PlatformHandleTable* t = gNewestTable; t; t = t->next) {
        const PlatformHandleRecord* first = t->records;
        // Lying inside the array is not enough, the address must also fall on a record boundary:
        // with 32-byte records, one 40 bytes past first leaves 8 and is refused.
        if (!before(h, first) && before(h, first + t->count))
            return (reinterpret_cast<uintptr_t>(h) - reinterpret_cast<uintptr_t>(first)) %
                       sizeof(PlatformHandleRecord) ==
                   0;
    }
    return false;
}

// The caller holds gPoolMutex and must set inUse before releasing it, or another thread could be
// given the same record.
PlatformHandleRecord* TakeFreeRecord()
{
    for (PlatformHandleTable* t = gNewestTable; t; t = t->next)
        for (uint32_t i = 0; i < t->count; ++i)
            if (!t->records[i].inUse) return &t->records[i];
    // Zeroed memory leaves each record free with null data, the state PoolIntact accepts.
    auto* table = static_cast<PlatformHandleTable*>(std::calloc(1, sizeof(PlatformHandleTable)));
    if (!table) return nullptr;
    table->count = kPlatformHandlesPerTable;
    table->next = gNewestTable;
    for (PlatformHandleRecord& r : table->records) {
        r.check = kPlatformHandleCheck;
        r.table = table;
    }
    gNewestTable = table;
    return &table->records[0];
}

// Call it without gPoolMutex held, since std::mutex is not recursive.
void Publish(PlatformHandle h, uint8_t* data, uint32_t size)
{
    std::lock_guard<std::mutex> lock(gPoolMutex);
    h->data = data;
    h->size = size;
}

bool Overlaps(const uint8_t* block, uint32_t blockSize, const void* p, uint32_t n)
{
    std::less<const uint8_t*> before;
    const auto* q = static_cast<const uint8_t*>(p);
    // Testing where the source starts is enough, as a valid source cannot run in from another
    // allocation. For n = 0 the answer is false and p may be null.
    return n && !before(q, block) && before(q, block + blockSize);
}

}  // namespace

// malloc(0) may return null, which callers would take for lack of memory.
void* Platform_NewPtr(uint32_t n) { return std::malloc(n ? n : 1); }

void* Platform_NewPtrClear(uint32_t n) { return std::calloc(n ? n : 1, 1); }

void Platform_DisposePtr(void* p) { std::free(p); }

int32_t Platform_ZeroBytes(void* p, uint32_t n)
{
    if (n) std::memset(p, 0, n);
    return 0;
}

void Platform_FillBytes(void* p, uint8_t byte, uint32_t n)
{
    if (n) std::memset(p, byte, n);
}

void Platform_CopyBytes(void* dst, const void* src, uint32_t n)
{
    if (n) std::memmove(dst, src, n);
}

void Platform_MoveBytes(void* dst, const void* src, uint32_t n)
{
    if (n) std::memmove(dst, src, n);
}

PlatformHandle Platform_NewHandle(uint32_t size)
{
    // Allocated before the record is taken, so that no record is ever in use without data.
    auto* data = static_cast<uint8_t*>(Platform_NewPtr(size));
    if (!data) return nullptr;
    std::lock_guard<std::mutex> lock(gPoolMutex);
    PlatformHandleRecord* record = PoolIntact() ? TakeFreeRecord() : nullptr;
    if (!record) {
        std::free(data);
        return nullptr;
    }
    record->data = data;
    record->size = size;
    record->locked = 0;
    record->inUse = 1;
    return record;
}

PlatformHandle Platform_NewHandleFromBytes(const void* p, uint32_t n)
{
    if (n && !p) return nullptr;
    PlatformHandle h = Platform_NewHandle(n);
    if (h) Platform_CopyBytes(h->data, p, n);
    return h;
}

PlatformHandle Platform_DuplicateHandle(PlatformHandle h)
{
    return h ? Platform_NewHandleFromBytes(h->data, h->size) : nullptr;
}

int32_t Platform_DisposeHandle(PlatformHandle h)
{
    if (!h) return kPlatformErrBadData;
    std::lock_guard<std::mutex> lock(gPoolMutex);
    if (!PoolIntact()) return kPlatformErrPoolDamaged;
    if (!IsPoolRecord(h)) return kPlatformErrBadData;
    // The lock byte is not consulted: a locked handle is disposed too.
    std::free(h->data);
    h->data = nullptr;
    h->size = 0;
    h->locked = 0;
    h->inUse = 0;
    return 0;
}

uint32_t Platform_GetHandleSize(PlatformHandle h) { return h ? h->size : 0; }

uint8_t Platform_IsHandleLocked(PlatformHandle h) { return h ? h->locked : 0; }

uint8_t Platform_SetHandleLock(PlatformHandle h, uint8_t lock)
{
    if (!h) return 0;
    // The lock is a plain byte, not a count, so nested users should put back the value returned
    // here.
    uint8_t previous = h->locked;
    h->locked = lock;
    return previous;
}

int32_t Platform_SetHandleSize(PlatformHandle h, uint32_t size)
{
    if (!h) return kPlatformErrBadData;
    if (h->locked) return kPlatformErrLocked;
    auto* data = static_cast<uint8_t*>(std::realloc(h->data, size ? size : 1));
    if (!data) {
        // A failed realloc leaves the old block valid, so a failed growth changes nothing.
        if (size > h->size) return kPlatformErrNoMemory;
        data = h->data;  // a shrink that could not move keeps the larger block
    }
    Publish(h, data, size);
    return 0;
}

int32_t Platform_ReplaceBytes(PlatformHandle h, uint32_t offset, uint32_t count, const void* p, uint32_t n)
{
    if (!h || (n && !p)) return kPlatformErrBadData;
    if (h->locked) return kPlatformErrLocked;
    uint32_t oldSize = h->size;
    // Added in 64 bits, because offset 0xFFFFFFFF plus count 1 would wrap to 0 and pass.
    if (uint64_t(offset) + count > oldSize) return kPlatformErrBadData;
    uint64_t newSize = uint64_t(oldSize) - count + n;
    if (newSize > UINT32_MAX) return kPlatformErrNoMemory;

    // The source may lie inside this very handle, which the resize may move.
    void* copy = nullptr;
    if (Overlaps(h->data, oldSize, p, n)) {
        copy = Platform_NewPtr(n);
        if (!copy) return kPlatformErrNoMemory;
        std::memcpy(copy, p, n);
        p = copy;
    }
    uint32_t tail = oldSize - offset - count;
    // When shrinking, the tail moves before the resize cuts it off. Replacing 3 bytes at offset 1
    // of "abcdef" by "X" gives tail 2: "ef" moves from 4 to 2, the size becomes 4 and the result
    // is "aXef". When growing, the tail has to wait until the block is larger.
    if (n < count) std::memmove(h->data + offset + n, h->data + offset + count, tail);
    int32_t result = newSize == oldSize ? 0 : Platform_SetHandleSize(h, uint32_t(newSize));
    if (result == 0) {
        if (n > count) std::memmove(h->data + offset + n, h->data + offset + count, tail);
        Platform_CopyBytes(h->data + offset, p, n);
    }
    Platform_DisposePtr(copy);
    return result;
}

int32_t Platform_SetHandleBytes(PlatformHandle h, const void* p, uint32_t n)
{
    return Platform_ReplaceBytes(h, 0, Platform_GetHandleSize(h), p, n);
}

int32_t Platform_CopyHandle(PlatformHandle h, PlatformHandle src)
{
    if (!src) return kPlatformErrBadData;
    // src may be h itself: Platform_ReplaceBytes then works from a temporary copy.
    return Platform_SetHandleBytes(h, src->data, src->size);
}

int32_t Platform_AppendBytes(PlatformHandle h, const void* p, uint32_t n)
{
    // A null h gives size 0 here and is refused inside the call.
    return Platform_ReplaceBytes(h, Platform_GetHandleSize(h), 0, p, n);
}

int32_t Platform_AppendHandle(PlatformHandle h, PlatformHandle src)
{
    if (!src) return kPlatformErrBadData;
    return Platform_AppendBytes(h, src->data, src->size);
}

int32_t Platform_PrependBytes(PlatformHandle h, const void* p, uint32_t n)
{
    return Platform_ReplaceBytes(h, 0, 0, p, n);
}
