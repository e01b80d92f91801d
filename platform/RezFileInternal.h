// Shared by the container reader and writer: the byte layout on disk, the
// limits of the in-memory directory, and the reader's internal steps.
//
// On disk (newer layout, either byte order):
//   "TRZK", run count R, directory size D       12-byte header
//   R runs: {kind, first index, count} + count entries {offset, size, name offset}
//   names area: zero-terminated names
//   entry data
// The older layout (little-endian only) has a 24-byte header, 8-byte run heads
// {first index, count} and 16-byte entries {offset, size, name offset, coded size}.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/RezFile.h"

constexpr uint8_t kRezMagic[4] = {'T', 'R', 'Z', 'K'};

constexpr uint32_t kRezHeaderSize = 12;
constexpr uint32_t kRezRunHeadSize = 12;
constexpr uint32_t kRezEntrySize = 12;
constexpr uint32_t kRezOldHeaderSize = 24;
constexpr uint32_t kRezOldRunHeadSize = 8;
constexpr uint32_t kRezOldEntrySize = 16;

// Byte 15 below this value marks the newer layout.
constexpr uint8_t kRezOldLayoutMark = 0x20;

constexpr uint32_t kRezRunKindPlain = 1;
constexpr uint32_t kRezRunKindRaised = 5;  // first index read 5000 higher
constexpr uint32_t kRezRaisedIndexStep = 5000;

// Offset word of a newer-layout entry.
constexpr uint32_t kRezOffsetPositionMask = 0x1FFFFFFF;
constexpr uint32_t kRezOffsetCodecMask = 0x60000000;
constexpr uint32_t kRezOffsetCodecToFlags = 10;  // bits 29-30 -> 19-20
constexpr uint32_t kRezOffsetHighEnd = 0x80000000;

constexpr uint64_t kRezDataPositionLimit = uint64_t{1} << 29;
constexpr uint64_t kRezNamePositionLimit = uint64_t{1} << 19;

// Name positions count bytes of the directory as the format defines it in
// memory: 8-byte run heads and 20-byte entries. Our entries carry a native
// pointer, so a name's text lies kRezEntryExtra bytes further per entry.
constexpr uint32_t kRezFormatRunHeadSize = 8;
constexpr uint32_t kRezFormatEntrySize = 20;
constexpr uint32_t kRezEntryExtra = sizeof(RezEntry) - kRezFormatEntrySize;
static_assert(sizeof(RezRun) == kRezFormatRunHeadSize);
static_assert(sizeof(RezEntry) % alignof(RezEntry) == 0 && sizeof(RezRun) % alignof(RezEntry) == 0);

// The 32-bit field at p in the given byte order.
uint32_t Rez_ReadWord(const uint8_t* p, bool bigEndian);
void Rez_WriteWord(uint8_t* p, uint32_t value, bool bigEndian);
uint32_t Rez_SwapWord(uint32_t value);

enum class RezLayout { Newer, Older };

// The on-disk directory (D bytes at raw) converted into a new directory handle,
// or null when it does not add up: runs and entries that overrun D, a name
// outside the names area or unterminated, a name position from 2^19, a data
// position past 32 bits. entryCount receives the number of entries.
Handle Rez_ParseDirectory(const uint8_t* raw, uint32_t size, uint32_t runCount, RezLayout layout, bool bigEndian,
                          uint32_t base, uint32_t* entryCount);

// A named entry's data come from the disk file of its name first, while
// the container allows it and that file was not tried and missed.
inline bool Rez_TriesDiskFile(const RezFile* rez, const RezEntry* entry)
{
    return (entry->flags & kRezNameMask) != 0 && (rez->flags & kRezDiskOverride) &&
           (!(entry->flags & kRezDiskTried) || (entry->flags & kRezDiskFound));
}

// Makes the container's stream unbuffered (the window buffers it); call
// before anything else is done with the stream.
void Rez_StartStream(RezFile* rez, std::FILE* stream);

// Allocates the window once the file's length is known; without one every
// read goes to the stream.
void Rez_OpenWindow(RezFile* rez);

// Closes the stream and disposes the window and the entries read ahead.
void Rez_CloseStream(RezFile* rez);

// The bytes one read of the window takes, and its largest size.
constexpr uint32_t kRezWindowSize = 256 * 1024;

// True when the window holds count bytes of the container from position.
bool Rez_WindowHolds(const RezFile* rez, uint64_t position, uint32_t count);

// Reads count bytes of the container from position; false on a short read.
// From kRezDirectReadSize bytes on they go straight to dst in one read: one
// more system call then costs less than copying them out of the window.
constexpr uint32_t kRezDirectReadSize = 32 * 1024;
bool Rez_ReadContainer(RezFile* rez, uint64_t position, void* dst, uint32_t count);

// Reads the plain entry of that index into data, a handle of its size. An
// entry below kRezDirectReadSize bytes that the window does not hold brings
// the small plain entries after it along (see RezReadAhead). False on a short
// read.
bool Rez_ReadEntry(RezFile* rez, uint32_t index, const RezEntry* entry, Handle data);

// The handle the entry of that index was read ahead into (no longer
// purgeable), or null when it was not or its data were purged since.
Handle Rez_TakeReadAhead(RezFile* rez, uint32_t index);

// Disposes the handles read ahead and not taken.
void Rez_DropReadAhead(RezFile* rez);

// Rebuilds the name index from the directory. False when memory runs out.
bool Rez_BuildNameIndex(RezFile* rez);

// Binary search of the name index for key: the pair's place, or the place of
// the first pair whose name sorts after it (found tells which).
uint32_t Rez_SearchName(const RezFile* rez, const char* key, bool* found);

// The key a name is looked up by: the text after the first ':' of a name that
// begins with a digit and has one ("9:resource.map" -> "resource.map").
const char* Rez_NameKey(const char* name);

// The entry of that index, or null. Runs are walked in order; the first whose
// range holds the index wins.
RezEntry* Rez_FindEntry(const RezFile* rez, uint32_t index);

// The text of the name at that position of the directory.
const char* Rez_NameText(const RezFile* rez, uint32_t namePosition);

// The runs of the directory, one after the other.
inline RezRun* Rez_NextRun(RezRun* run)
{
    return reinterpret_cast<RezRun*>(reinterpret_cast<RezEntry*>(run + 1) + run->count);
}
inline RezEntry* Rez_RunEntries(RezRun* run) { return reinterpret_cast<RezEntry*>(run + 1); }
inline RezRun* Rez_FirstRun(const RezFile* rez) { return reinterpret_cast<RezRun*>(*rez->directory); }

// The handle ID an entry's data carry: the low 16 bits of the entry's index,
// so that the entry of a handle is found without walking the directory.
constexpr uint32_t kRezHandleIDMask = 0xFFFF;
constexpr uint64_t kRezHandleIDSpan = uint64_t{kRezHandleIDMask} + 1;

// NewHandle's flags for the data of the entry of that index.
inline uint32_t Rez_HandleFlags(uint32_t index, const RezEntry* entry)
{
    return ((index & kRezHandleIDMask) << 16) | ((entry->flags & kRezHighEnd) ? kMMHighEnd : 0);
}

inline uint32_t Rez_Holds(const RezEntry* entry) { return entry->flags >> kRezHoldShift; }
inline void Rez_SetHolds(RezEntry* entry, uint32_t holds)
{
    entry->flags = (entry->flags & ((1u << kRezHoldShift) - 1)) | (holds << kRezHoldShift);
}
