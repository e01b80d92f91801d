// The .rez container: numbered entries (byte blobs addressed by a 32-bit index,
// some of them named), read by the resource manager and written by rezconvert
// and the sample-universe builder.
//
// The reader accepts both byte orders and the older 24-byte header layout,
// keeps loaded entries in handles of the memory manager, counts their holders
// and lets unheld data be purged. A named entry may be replaced by a disk file
// of the same bare name in the current folder.
//
// The writer produces the one canonical form: little-endian, entries numbered
// 1..N in the order added, one run, names in index order, data without gaps.
//
// Everything here runs on the game thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"

// A codec routine decodes one chunk of a stored entry into its data: called
// with (the locked data address, the chunk, the decoded size on the first call
// and 0 after it, the chunk's byte count), and once more with (null, null, 0,
// 0) when every chunk was given. Nonzero fails the load. The game installs none.
using RezCodec = int32_t (*)(void* data, const void* chunk, uint32_t decodedSize, uint32_t chunkSize);

// Entry flags word.
constexpr uint32_t kRezNameMask = 0x7FFFF;    // name position, 0 = unnamed
constexpr uint32_t kRezCodecMask = 0x180000;  // codec slot 1-3
constexpr uint32_t kRezCodecShift = 19;
constexpr uint32_t kRezHighEnd = 0x200000;    // place the data at the heap's high end
constexpr uint32_t kRezDiskTried = 0x400000;  // the disk file of this name was tried
constexpr uint32_t kRezDiskFound = 0x800000;  // ... and found and used
constexpr uint32_t kRezHoldShift = 24;        // hold count in bits 24-31
constexpr uint32_t kRezMaxHolds = 255;        // a saturated count holds for good

// Container flags.
constexpr uint32_t kRezDiskOverride = 1;      // named entries may come from disk files
constexpr uint32_t kRezDisposeOnRelease = 2;  // the last release disposes the data

// One entry of the in-memory directory. A run is a RezRun followed by its
// RezEntry records; the names area follows the last run.
struct RezEntry {
    Handle data;         // null until loaded, after a purge or a detach
    uint32_t position;   // absolute position of the stored bytes
    uint32_t size;       // bytes to read; a codec entry's decoded size once known
    uint32_t flags;      // see the kRez... entry flags
    uint32_t codedSize;  // stored bytes still to decode (codec entries)
};

struct RezRun {
    uint32_t firstIndex;
    uint32_t count;
};

struct RezNamePair {
    uint32_t namePosition;
    uint32_t index;
};

// Entries are small and mostly read in order: the container's stream is read
// a window at a time, and small entries not read ahead of their load (see
// RezReadAhead) are copied out of the window.
struct RezReadWindow {
    Ptr bytes;        // null: every read goes to the stream
    uint32_t size;    // bytes allocated
    uint32_t length;  // bytes that hold the file's data from start on
    uint64_t start;
    uint64_t streamAt;  // where the stream stands, UINT64_MAX when not known
};

// Small entries that follow the one being loaded in the file are read with it,
// each straight into a handle of its own; a later load of one of them takes
// that handle instead of reading again. The handles not yet taken are
// purgeable ahead of any other data, and disposed when the next entries are
// read ahead or the container closes.
constexpr uint32_t kRezReadAheadEntries = 128;
struct RezReadAhead {
    uint32_t firstIndex;  // the entry of handles[0]
    uint32_t count;
    Handle handles[kRezReadAheadEntries];  // null once taken
};

// The entries whose last hold went since the last purge: a purge disposes
// only these instead of walking the whole directory. A count past the slots
// means some were not noted, and the next purge walks the directory.
constexpr uint32_t kRezReleasedSlots = 32;
struct RezReleased {
    uint32_t count;
    uint32_t indexes[kRezReleasedSlots];
};

// One open container. Plain record; Rez_Open fills it, Rez_Close empties it.
struct RezFile {
    RezCodec codecs[3];  // slots 1 to 3
    uint32_t runCount;
    uint32_t nameCount;  // pairs in the name index
    std::FILE* stream;
    Handle directory;     // runs with their entries, then the names area
    Handle nameIndex;     // RezNamePair array sorted by name, or null
    uint32_t flags;       // kRezDiskOverride, kRezDisposeOnRelease
    uint32_t entryCount;  // entries in all runs
    uint64_t fileLength;  // bytes in the file, for checking entry positions
    RezReadWindow window;
    RezReadAhead readAhead;
    RezReleased released;
};

// Set by Rez_LoadEntry when that call read the data from a file rather than
// returning data already in memory.
extern bool RezJustLoaded;

// Reader ---------------------------------------------------------------------

// 0 on success, 1 on failure (no such file, not a container, or a directory
// that does not add up against its own size and the file).
int32_t Rez_Open(RezFile* rez, const char* path, uint32_t base);

// Closes the stream, disposes every entry's data (held or not), the directory
// and the name index.
void Rez_Close(RezFile* rez);

// The entry's data handle (unlocked) with one more hold, or null. The handle's
// ID (GetHandleID) is the low 16 bits of the index.
Handle Rez_LoadEntry(RezFile* rez, uint32_t index);

// Removes one hold; the last one makes the data purgeable.
void Rez_ReleaseEntry(RezFile* rez, uint32_t index);

// Disposes the data of every loaded entry that has no hold.
void Rez_PurgeUnheld(RezFile* rez);

// Forgets the entry's data handle (the caller now owns it) and its holds.
// The entry record, or null.
RezEntry* Rez_DetachEntry(RezFile* rez, uint32_t index);

// 0 when an entry holds h (index and name filled in when given; the name cut
// to nameSize - 1 characters, empty for an unnamed entry), 1 otherwise.
int32_t Rez_FindHandle(RezFile* rez, Handle h, uint32_t* index, char* name, uint32_t nameSize);

// True when the directory holds an entry of that index (with data or not).
bool Rez_HasEntry(const RezFile* rez, uint32_t index);

// The data handle the entry holds, or null (no such entry, or not loaded).
// Nothing is loaded and no hold is added.
Handle Rez_EntryData(const RezFile* rez, uint32_t index);

// The index of the named entry, or -1. A leading "N:" prefix is ignored.
int32_t Rez_IndexOfName(RezFile* rez, const char* name);

// The index of the name, adding a data-less entry when there is none (its data
// can then only come from a disk file); -1 when memory runs out.
int32_t Rez_AddNamedEntry(RezFile* rez, const char* name);

// Rez_IndexOfName, else Rez_AddNamedEntry, then Rez_LoadEntry.
Handle Rez_LoadEntryByName(RezFile* rez, const char* name);

// HLock of the handle from Rez_LoadEntryByName: the data address, or null.
Ptr Rez_LockEntryByName(RezFile* rez, const char* name);

// Writer ---------------------------------------------------------------------

struct RezWriterEntry {
    bool named;
    std::string name;
    std::vector<uint8_t> data;
};

struct RezWriter {
    std::vector<RezWriterEntry> entries;  // entry i + 1
};

// Adds an entry (name null for an unnamed one) and returns its index.
uint32_t RezWriter_AddEntry(RezWriter* writer, const char* name, const void* data, uint32_t size);

// The whole container file in image. 0, or 1 when the content exceeds the
// format's limits (data positions from 2^29, name positions from 2^19).
int32_t RezWriter_Build(const RezWriter* writer, std::vector<uint8_t>* image);

// Builds and saves to the prefixed path (a failed save keeps the old file).
// 0, or 1 on failure.
int32_t RezWriter_Save(const RezWriter* writer, const char* path);
