// Named entries: the sorted name index, look-ups, and adding a data-less named
// entry whose data can then come only from the disk file of that name.
#include <algorithm>
#include <cstring>

#include "platform/RezFileInternal.h"
#include "platform/Text.h"
#include "platform/Forbidden.h"

namespace {

// Dereferences the handle on every call, so the pointer is fetched afresh, but nameIndex must not
// be null: with no named entries there is no index, and callers test nameCount or set the index
// first.
RezNamePair* Pairs(const RezFile* rez) { return reinterpret_cast<RezNamePair*>(*rez->nameIndex); }

// Bytes the runs and entries take up as this build's structs; whatever the directory handle holds
// beyond that is the names area.
uint32_t NativeTableSize(uint32_t runCount, uint32_t entryCount)
{
    return runCount * uint32_t{sizeof(RezRun)} + entryCount * uint32_t{sizeof(RezEntry)};
}

// Where a new entry goes. The first run decides, as the format's own rule
// says; but an index some run already holds, or a first run starting at 0
// (whose entries would all be renumbered), gets a run of its own after the
// highest index instead, so that no existing index ever changes meaning.
enum class Where { AppendToFirst, PrependToFirst, RunInFront, RunAtBack };

struct Placement {
    uint32_t index;
    Where where;
    bool join;        // the first run and the second become one
    uint32_t growth;  // how far every name position moves
};

// Gives the new entry an index one past the highest in use. Runs {0, 3} and {10, 2} reach index
// 11, so the new entry becomes 12.
Placement PlaceAtBack(const RezFile* rez)
{
    uint64_t highest = 0;
    RezRun* run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        // An empty run holds no index, and its count - 1 would wrap. The sum is 64-bit so that a
        // run near the top of the range cannot overflow.
        if (run->count != 0) highest = std::max(highest, uint64_t{run->firstIndex} + run->count - 1);
    }
    // Index 0 is the signal that no index is left, as results are returned in an int32_t;
    // Rez_AddNamedEntry turns it into -1.
    const uint32_t index = highest < INT32_MAX ? static_cast<uint32_t>(highest + 1) : 0;
    return {index, Where::RunAtBack, false, kRezFormatRunHeadSize + kRezFormatEntrySize};
}

// Examples by first run: {1, 4} takes the new entry as index 5; {2, 3} grows downwards to {1, 4};
// an empty {0, 0} becomes {1, 1}; {0, 3} sends it to the back; {5, 2} gets a separate run {1, 1}
// in front.
Placement ChoosePlacement(const RezFile* rez)
{
    const Placement front = {1, Where::RunInFront, false, kRezFormatRunHeadSize + kRezFormatEntrySize};
    if (rez->runCount == 0) return front;
    const RezRun* first = Rez_FirstRun(rez);
    Placement place = front;
    if (first->firstIndex == 1) {
        const uint32_t index = first->count + 1;
        // True when the new entry fills a gap exactly one index wide: {1, 4} and {6, 3} become {1,
        // 8}.
        const bool join = rez->runCount > 1 && Rez_NextRun(const_cast<RezRun*>(first))->firstIndex == index + 1;
        // Joining adds an entry but drops the second run's head, so names move by the difference.
        place = {index, Where::AppendToFirst, join,
                 join ? kRezFormatEntrySize - kRezFormatRunHeadSize : kRezFormatEntrySize};
    } else if (first->firstIndex == 2 || (first->firstIndex == 0 && first->count == 0)) {
        place = {1, Where::PrependToFirst, false, kRezFormatEntrySize};
    } else if (first->firstIndex == 0) {
        return PlaceAtBack(rez);
    }
    // Runs need not be in index order, so a later one may already hold the chosen index.
    if (place.index > INT32_MAX || Rez_FindEntry(rez, place.index) != nullptr) return PlaceAtBack(rez);
    return place;
}

// Writes the rebuilt table: runs, their entries with their name positions
// moved by the growth, and the new entry.
struct TableWriter {
    // Next byte to write. After WriteTable it stands right behind the table, where the names area
    // begins.
    uint8_t* at;
    uint32_t growth;

    void Run(uint32_t firstIndex, uint32_t count)
    {
        RezRun run = {firstIndex, count};
        std::memcpy(at, &run, sizeof run);
        at += sizeof run;
    }
    void Entries(const RezEntry* source, uint32_t count)
    {
        for (uint32_t e = 0; e < count; ++e) {
            RezEntry entry = source[e];
            // A zero name position means the entry has no name and must stay zero. The copied
            // entry keeps its data handle, which thereby passes to the new table.
            if (entry.flags & kRezNameMask) entry.flags += growth;
            std::memcpy(at, &entry, sizeof entry);
            at += sizeof entry;
        }
    }
    void NewEntry(uint32_t namePosition)
    {
        const RezEntry entry = {nullptr, 0, 0, namePosition, 0};
        std::memcpy(at, &entry, sizeof entry);
        at += sizeof entry;
    }
};

// Emits the new entry exactly once, in the spot the placement names, and copies the other runs in
// their old order. It relies on runCount still being the old count.
void WriteTable(const RezFile* rez, const Placement& place, uint32_t namePosition, TableWriter* out)
{
    if (place.where == Where::RunInFront) {
        out->Run(1, 1);
        out->NewEntry(namePosition);
    }
    RezRun* run = rez->runCount != 0 ? Rez_FirstRun(rez) : nullptr;
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        if (r != 0 || place.where == Where::RunInFront || place.where == Where::RunAtBack) {
            out->Run(run->firstIndex, run->count);
            out->Entries(Rez_RunEntries(run), run->count);
        } else if (place.where == Where::PrependToFirst) {
            out->Run(1, run->count + 1);
            out->NewEntry(namePosition);
            out->Entries(Rez_RunEntries(run), run->count);
        } else {
            RezRun* second = place.join ? Rez_NextRun(run) : nullptr;
            out->Run(run->firstIndex, run->count + 1 + (second != nullptr ? second->count : 0));
            out->Entries(Rez_RunEntries(run), run->count);
            out->NewEntry(namePosition);
            if (second != nullptr) {
                out->Entries(Rez_RunEntries(second), second->count);
                // The second run has been written as part of the first, so the loop must step past
                // it.
                run = second;
                ++r;
            }
        }
    }
    if (place.where == Where::RunAtBack) {
        out->Run(place.index, 1);
        out->NewEntry(namePosition);
    }
}

}  // namespace

// Strips a leading prefix up to the first colon, but only if the name starts with a digit:
// "12:door" gives "door", while "7up" and "a:door" stay whole. The result points into the
// argument.
const char* Rez_NameKey(const char* name)
{
    if (name[0] >= '0' && name[0] <= '9') {
        const char* colon = std::strchr(name, ':');
        if (colon != nullptr) return colon + 1;
    }
    return name;
}

// Counts the named entries first so that the index can be allocated at its exact size. Having none
// is a success with a null index; only a failed allocation returns false.
bool Rez_BuildNameIndex(RezFile* rez)
{
    DisposeHandle(rez->nameIndex);
    rez->nameIndex = nullptr;
    rez->nameCount = 0;
    if (rez->directory == nullptr) return true;
    uint32_t named = 0;
    RezRun* run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        for (uint32_t e = 0; e < run->count; ++e) named += (Rez_RunEntries(run)[e].flags & kRezNameMask) != 0;
    }
    if (named == 0) return true;
    Handle index = NewHandle(size_t{named} * sizeof(RezNamePair), 0);
    if (index == nullptr) return false;
    RezNamePair* pair = reinterpret_cast<RezNamePair*>(*index);
    run = Rez_FirstRun(rez);
    for (uint32_t r = 0; r < rez->runCount; ++r, run = Rez_NextRun(run)) {
        for (uint32_t e = 0; e < run->count; ++e) {
            const uint32_t position = Rez_RunEntries(run)[e].flags & kRezNameMask;
            if (position != 0) *pair++ = {position, run->firstIndex + e};
        }
    }
    // Must be set before the sort, because Pairs reads the index through rez.
    rez->nameIndex = index;
    rez->nameCount = named;
    // Stable, so that of two equal names the one earlier in the directory is found.
    std::stable_sort(Pairs(rez), Pairs(rez) + named, [rez](const RezNamePair& a, const RezNamePair& b) {
        return CaseCompareStrings(Rez_NameText(rez, a.namePosition), Rez_NameText(rez, b.namePosition)) < 0;
    });
    return true;
}

// Expects a key already passed through Rez_NameKey. When the name is absent, the slot returned is
// where it would have to be inserted to keep the order, which Rez_AddNamedEntry uses.
uint32_t Rez_SearchName(const RezFile* rez, const char* key, bool* found)
{
    *found = false;
    if (rez->nameCount == 0) return 0;
    const RezNamePair* pairs = Pairs(rez);
    const RezNamePair* place =
        std::lower_bound(pairs, pairs + rez->nameCount, key, [rez](const RezNamePair& pair, const char* k) {
            return CaseCompareStrings(Rez_NameText(rez, pair.namePosition), k) < 0;
        });
    const uint32_t slot = static_cast<uint32_t>(place - pairs);
    *found = slot < rez->nameCount && CaseCompareStrings(Rez_NameText(rez, place->namePosition), key) == 0;
    return slot;
}

int32_t Rez_IndexOfName(RezFile* rez, const char* name)
{
    if (rez == nullptr || name == nullptr) return -1;
    bool found = false;
    const uint32_t slot = Rez_SearchName(rez, Rez_NameKey(name), &found);
    return found ? static_cast<int32_t>(Pairs(rez)[slot].index) : -1;
}

// Returns the existing index if the name is known. Otherwise it builds a new directory and index
// beside the old ones and swaps them in last, so every failure returns -1 with rez unchanged.
int32_t Rez_AddNamedEntry(RezFile* rez, const char* name)
{
    if (rez == nullptr || name == nullptr) return -1;
    const char* key = Rez_NameKey(name);
    bool found = false;
    const uint32_t slot = Rez_SearchName(rez, key, &found);
    if (found) return static_cast<int32_t>(Pairs(rez)[slot].index);
    const Placement place = ChoosePlacement(rez);
    if (place.index == 0) return -1;

    // The new name goes at the end of the names area; positions count the
    // directory as the format lays it out in memory.
    const uint32_t oldSize = rez->directory != nullptr ? static_cast<uint32_t>(GetHandleSize(rez->directory)) : 0;
    const uint32_t oldTable = NativeTableSize(rez->runCount, rez->entryCount);
    // Native entries are kRezEntryExtra bytes larger than the format's, so that excess is taken
    // off. If it were 4, an old size of 100 with 2 entries and a growth of 20 would give 112.
    const uint64_t namePosition = uint64_t{oldSize} - uint64_t{kRezEntryExtra} * rez->entryCount + place.growth;
    const size_t keySize = Platform_StrLen(key) + 1;
    // The new name lies behind the old ones, so this limit covers their moved positions too.
    if (namePosition >= kRezNamePositionLimit) return -1;
    const size_t newSize = oldSize + place.growth + kRezEntryExtra + keySize;
    Handle directory = NewHandle(newSize, 0xFFF10000);
    Handle index = NewHandle((size_t{rez->nameCount} + 1) * sizeof(RezNamePair), 0);
    if (directory == nullptr || index == nullptr) {
        DisposeHandle(directory);
        DisposeHandle(index);
        return -1;
    }
    HLock(directory);

    TableWriter out = {reinterpret_cast<uint8_t*>(*directory), place.growth};
    WriteTable(rez, place, static_cast<uint32_t>(namePosition), &out);
    // Also keeps a null directory from being dereferenced, since both sizes are then 0.
    if (oldSize > oldTable) {
        std::memcpy(out.at, *rez->directory + oldTable, oldSize - oldTable);
        out.at += oldSize - oldTable;
    }
    std::memcpy(out.at, key, keySize);

    RezNamePair* pairs = reinterpret_cast<RezNamePair*>(*index);
    // Inserts the new pair at its slot without sorting again: every old name moves by the same
    // growth, so their order by text is unchanged.
    for (uint32_t i = 0, from = 0; i <= rez->nameCount; ++i) {
        if (i == slot) {
            pairs[i] = {static_cast<uint32_t>(namePosition), place.index};
        } else {
            pairs[i] = Pairs(rez)[from++];
            pairs[i].namePosition += place.growth;
        }
    }

    // Only the old table goes, not the entries' data handles, which the new table now holds.
    // Pointers into the old directory are invalid from here on.
    DisposeHandle(rez->directory);
    DisposeHandle(rez->nameIndex);
    rez->directory = directory;
    rez->nameIndex = index;
    rez->nameCount += 1;
    rez->entryCount += 1;
    if (place.where == Where::RunInFront || place.where == Where::RunAtBack) rez->runCount += 1;
    if (place.join) rez->runCount -= 1;
    return static_cast<int32_t>(place.index);
}

// Asking for an unknown name adds it to the directory, which replaces the directory block.
Handle Rez_LoadEntryByName(RezFile* rez, const char* name)
{
    int32_t index = Rez_IndexOfName(rez, name);
    if (index < 0) index = Rez_AddNamedEntry(rez, name);
    if (index < 0) return nullptr;
    return Rez_LoadEntry(rez, static_cast<uint32_t>(index));
}

// The handle is left locked, which keeps the returned pointer valid.
Ptr Rez_LockEntryByName(RezFile* rez, const char* name)
{
    Handle data = Rez_LoadEntryByName(rez, name);
    return data != nullptr ? HLock(data) : nullptr;
}
