// A pointer block is a high-end handle with a 16-byte header whose first word
// leads back to the handle record; the caller sees the bytes behind the header.
#include <cstring>

#include "platform/MMHeap.h"
#include "platform/Forbidden.h"

namespace {

constexpr size_t kHeaderBytes = 16;

size_t BlockSize(size_t size) { return size > SIZE_MAX - kHeaderBytes ? SIZE_MAX : size + kHeaderBytes; }

Ptr Publish(Handle h)
{
    MMHandle* record = MMRecord(h);
    std::memcpy(*h, &record, sizeof record);
    return *h + kHeaderBytes;
}

Handle HandleOfPtr(Ptr p)
{
    MMHandle* record = nullptr;
    std::memcpy(&record, p - kHeaderBytes, sizeof record);
    return MMHandleOf(record);
}

}  // namespace

Ptr NewPtr(size_t size)
{
    if (size == 0) return nullptr;
    Handle h = NewHandle(BlockSize(size), kMMHighEnd);
    return h == nullptr ? nullptr : Publish(h);
}

Ptr NewPtrClear(size_t size)
{
    Ptr p = NewPtr(size);
    if (p != nullptr && !gMM.carvedUntouched) std::memset(p, 0, size);
    return p;
}

void DisposePtr(Ptr p)
{
    if (p != nullptr) DisposeHandle(HandleOfPtr(p));
}

size_t GetPtrSize(Ptr p) { return p == nullptr ? 0 : GetHandleSize(HandleOfPtr(p)) - kHeaderBytes; }

Ptr ReallocPtr(Ptr p, size_t size)
{
    if (p == nullptr) return NewPtr(size);
    if (size == 0) {
        DisposePtr(p);
        return nullptr;
    }
    Handle h = SetHandleSize(HandleOfPtr(p), BlockSize(size));
    return h == nullptr ? nullptr : Publish(h);
}
