// Finding entries, and the holds, purges and detaches of their loaded data.
#include <algorithm>

#include "platform/RezFileInternal.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

RezEntry* Rez_FindEntry(const RezFile* rez, uint32_t index)
{
    if (rez == nullptr || rez->directory == nullptr) return nullptr;
    RezRun* run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        const uint32_t offset = index - run->firstIndex;  // unsigned: below firstIndex wraps high
        if (offset < run->count) return Rez_RunEntries(run) + offset;
    }
    return nullptr;
}

bool Rez_HasEntry(const RezFile* rez, uint32_t index) { return Rez_FindEntry(rez, index) != nullptr; }

Handle Rez_EntryData(const RezFile* rez, uint32_t index)
{
    const RezEntry* entry = Rez_FindEntry(rez, index);
    return entry != nullptr ? entry->data : nullptr;
}

const char* Rez_NameText(const RezFile* rez, uint32_t namePosition)
{
    return *rez->directory + namePosition + uint64_t{kRezEntryExtra} * rez->entryCount;
}

namespace {

void NoteReleased(RezReleased* released, uint32_t index)
{
    if (released->count < kRezReleasedSlots) {
        released->indexes[released->count++] = index;
    } else {
        released->count = kRezReleasedSlots + 1;
    }
}

void DisposeUnheld(RezEntry* entry)
{
    if (entry->data == nullptr || Rez_Holds(entry) != 0) return;
    DisposeHandle(entry->data);
    entry->data = nullptr;
}

}  // namespace

void Rez_ReleaseEntry(RezFile* rez, uint32_t index)
{
    RezEntry* entry = Rez_FindEntry(rez, index);
    if (entry == nullptr || Rez_Holds(entry) == 0) return;
    // A saturated count no longer knows its holders: the data stays held.
    if (Rez_Holds(entry) == kRezMaxHolds) return;
    Rez_SetHolds(entry, Rez_Holds(entry) - 1);
    if (Rez_Holds(entry) != 0 || entry->data == nullptr) return;
    HUnlock(entry->data);
    if (rez->flags & kRezDisposeOnRelease) {
        DisposeHandle(entry->data);
        entry->data = nullptr;
    } else {
        SetHandlePurgeable(entry->data, 1);
        NoteReleased(&rez->released, index);
    }
}

// Loaded data lose their last hold only in Rez_ReleaseEntry, which notes the
// entry: the noted entries are all a walk of the directory would dispose.
void Rez_PurgeUnheld(RezFile* rez)
{
    if (rez == nullptr || rez->directory == nullptr) return;
    RezReleased& released = rez->released;
    if (released.count > kRezReleasedSlots) {
        RezRun* run = Rez_FirstRun(rez);
        for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
            RezEntry* entries = Rez_RunEntries(run);
            for (uint32_t e = 0; e < run->count; ++e) DisposeUnheld(&entries[e]);
        }
    } else {
        RezEntry* noted[kRezReleasedSlots];
        uint32_t count = 0;
        for (uint32_t i = 0; i < released.count; ++i) {
            if (RezEntry* entry = Rez_FindEntry(rez, released.indexes[i])) noted[count++] = entry;
        }
        // In directory order, as the walk would dispose them (a repeat finds
        // its data gone).
        std::sort(noted, noted + count);
        for (uint32_t i = 0; i < count; ++i) DisposeUnheld(noted[i]);
    }
    released.count = 0;
}

RezEntry* Rez_DetachEntry(RezFile* rez, uint32_t index)
{
    RezEntry* entry = Rez_FindEntry(rez, index);
    if (entry == nullptr) return nullptr;
    entry->data = nullptr;
    Rez_SetHolds(entry, 0);
    return entry;
}

int32_t Rez_FindHandle(RezFile* rez, Handle h, uint32_t* index, char* name, uint32_t nameSize)
{
    if (rez == nullptr || rez->directory == nullptr || h == nullptr) return 1;
    // Only the entries whose index matches the handle's ID can hold it.
    const uint32_t id = GetHandleID(h);
    RezRun* run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        RezEntry* entries = Rez_RunEntries(run);
        for (uint64_t e = (id - run->firstIndex) & kRezHandleIDMask; e < run->count; e += kRezHandleIDSpan) {
            if (entries[e].data != h) continue;
            if (index != nullptr) *index = run->firstIndex + static_cast<uint32_t>(e);
            if (name != nullptr && nameSize != 0) {
                const uint32_t position = entries[e].flags & kRezNameMask;
                const int32_t cap = static_cast<int32_t>(std::min<uint32_t>(nameSize, INT32_MAX));
                Platform_StrNCopy(name, position != 0 ? Rez_NameText(rez, position) : "", cap);
            }
            return 0;
        }
    }
    return 1;
}
