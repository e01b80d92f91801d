// Reading small entries straight into their handles. One read per entry would
// cost a system call each, and reading a window and copying out of it costs the
// copy; so the small entries that follow the one asked for get their handles
// first, and one scattered read fills them all, a small gap between two
// entries going to scratch bytes.
#include <algorithm>

#include "host/HostFiles.h"
#include "platform/RezFileInternal.h"
#include "platform/Forbidden.h"

namespace {

// Gaps up to this size are read over; a larger one ends the entries read together.
constexpr uint32_t kGapScratchSize = 4096;

// An entry read along with another: plain, small, not loaded, and not one
// whose data may come from a disk file.
bool ReadsAlong(const RezFile* rez, const RezEntry* entry)
{
    return entry->data == nullptr && (entry->flags & kRezCodecMask) == 0 && entry->position != 0 && entry->size != 0 &&
           entry->size < kRezDirectReadSize && !Rez_TriesDiskFile(rez, entry);
}

// The entries of the directory that follow the one of that index (the entry
// the index finds) and are read with it: in its run, each further on in the
// file than the one before it, all in one window's span of the file. An index
// an earlier run holds finds that run's entry, which ends them too.
uint32_t CountFollowers(const RezFile* rez, uint32_t index, const RezEntry* entry)
{
    uint32_t limit = std::min<uint32_t>(kRezReadAheadEntries, UINT32_MAX - index);
    RezRun* run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        const uint32_t offset = index - run->firstIndex;
        if (offset < run->count) {
            limit = std::min(limit, run->count - offset - 1);
            break;
        }
        if (run->firstIndex > index) limit = std::min(limit, run->firstIndex - index - 1);
    }
    const uint64_t spanEnd = std::min<uint64_t>(uint64_t{entry->position} + kRezWindowSize, rez->fileLength);
    uint64_t end = uint64_t{entry->position} + entry->size;
    uint32_t count = 0;
    for (; count < limit; ++count) {
        const RezEntry* next = entry + 1 + count;
        if (!ReadsAlong(rez, next) || next->position < end || next->position - end > kGapScratchSize ||
            uint64_t{next->position} + next->size > spanEnd) {
            break;
        }
        end = uint64_t{next->position} + next->size;
    }
    return count;
}

}  // namespace

bool Rez_ReadEntry(RezFile* rez, uint32_t index, const RezEntry* entry, Handle data)
{
    const uint32_t followers = entry->size < kRezDirectReadSize && !Rez_WindowHolds(rez, entry->position, entry->size)
                                   ? CountFollowers(rez, index, entry)
                                   : 0;
    if (followers == 0) return Rez_ReadContainer(rez, entry->position, *data, entry->size);

    Rez_DropReadAhead(rez);
    RezReadAhead& ahead = rez->readAhead;
    ahead.firstIndex = index + 1;
    // Each entry and the gap before it; nothing allocated between here and the
    // read moves a block.
    HostReadSpan spans[2 * (kRezReadAheadEntries + 1)];
    uint8_t scratch[kGapScratchSize];
    size_t spanCount = 0;
    spans[spanCount++] = {*data, entry->size};
    uint64_t end = uint64_t{entry->position} + entry->size;
    for (; ahead.count < followers; ++ahead.count) {
        const RezEntry* next = entry + 1 + ahead.count;
        Handle h = NewHandleIfRoom(next->size, Rez_HandleFlags(ahead.firstIndex + ahead.count, next));
        if (h == nullptr) break;
        ahead.handles[ahead.count] = h;
        if (next->position != end) spans[spanCount++] = {scratch, next->position - end};
        spans[spanCount++] = {*h, next->size};
        end = uint64_t{next->position} + next->size;
    }

    const size_t read = HostFiles_ReadSpansAt(rez->stream, entry->position, spans, spanCount);
    // What the read did not fill is of no use: such handles go at once.
    for (uint32_t i = 0; i < ahead.count; ++i) {
        const RezEntry* next = entry + 1 + i;
        if (next->position + uint64_t{next->size} - entry->position <= read) {
            SetHandlePurgeableFirst(ahead.handles[i]);
        } else {
            DisposeHandle(ahead.handles[i]);
            ahead.handles[i] = nullptr;
        }
    }
    return read >= entry->size;
}

Handle Rez_TakeReadAhead(RezFile* rez, uint32_t index)
{
    RezReadAhead& ahead = rez->readAhead;
    const uint32_t slot = index - ahead.firstIndex;
    if (slot >= ahead.count || ahead.handles[slot] == nullptr) return nullptr;
    Handle h = ahead.handles[slot];
    ahead.handles[slot] = nullptr;
    if (*h == nullptr) {
        DisposeHandle(h);
        return nullptr;
    }
    SetHandlePurgeable(h, 0);
    return h;
}

void Rez_DropReadAhead(RezFile* rez)
{
    RezReadAhead& ahead = rez->readAhead;
    for (uint32_t i = 0; i < ahead.count; ++i) DisposeHandle(ahead.handles[i]);
    ahead.count = 0;
}
