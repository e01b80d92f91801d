// Numbered path prefixes and the file helpers that work on colon paths.
//
// The game names files by colon paths: "9:Halcyra.rez" is "Halcyra.rez" in the
// folder held by prefix 9. An expanded path is absolute and ends with ':':
//   ".D2:" followed by folders   an absolute path; on this host drive 2 is "/",
//                                the only drive there is
//   ':' name ':' ...             a path on a labelled volume (none on this host,
//                                so such a path never names a file)
//   anything else                relative to prefix 8 (the current folder)
//
// The "Windows path" of the conversions below is the host's native path: a
// POSIX path here. Components are MacRoman bytes; the host sees them as UTF-8,
// with a '/' inside a component shown as ':' so that it never leaves its folder,
// and a component missing under its exact name is found without regard to case.
//
// Every expanded path and every host path fits in kPathBufferSize bytes with its
// terminator; a path that would not fit makes the call fail.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/MMMemoryManager.h"

constexpr int kPathBufferSize = 2048;
constexpr int kPathPrefixCount = 35;

// Fixed prefix slots.
constexpr int kPrefixCurrentFolder = 8;
constexpr int kPrefixProgramFolder = 9;
constexpr int kPrefixSystemRoot = 32;       // "*"
constexpr int kPrefixApplicationData = 33;  // "@"
constexpr int kPrefixSystemFolder = 34;     // "$"

// MacPathToWindows: the path cannot be given to the host (too long, a volume
// label, a drive other than the root, a "." or ".." component).
constexpr int kPathUnusable = -2;

// Prefixes ------------------------------------------------------------------

// Sets slots 8, 9, 34, 32 and 33, in that order. Call after MM_Start.
void InitPathPrefixes();

// 0, or -1 for a slot above 34 ("Invalid prefix number\n"), a path too long to
// expand, or no memory for the new text (the slot then keeps its old value).
// A null or empty path, or one that expands to nothing, empties the slot.
int SetPathPrefix(int n, const char* path);

// Replaces slot n by its parent folder; the parent of ".D2:" is empty.
// Same results as SetPathPrefix.
int SetPathPrefixToParent(int n);

// Expands path (null counts as "") into dst, which holds kPathBufferSize bytes.
// 0, or -1 when the result would not fit (dst is then empty).
int ExpandPathPrefix(char* dst, const char* path);

// Conversions ---------------------------------------------------------------

// Expands path and converts it to a host path in dst (kPathBufferSize bytes).
// Returns the drive number used (2 for an absolute path), -1 for a path
// relative to the process's current folder, or kPathUnusable (dst empty).
int MacPathToWindows(char* dst, const char* path);

// The host path made absolute (an empty path is the current folder) in colon
// form, as a new pointer block; null when it cannot be expressed.
char* WindowsPathToMac(const char* path);

// No drive of this host carries a volume label: always null.
char* GetVolumeName(int drive);

// The drive with that ':'-framed label: always -1 here (see GetVolumeName).
int FindVolumeDrive(const char* volume);

// Files named by prefixed paths ---------------------------------------------

// True when the path names an existing file (not a folder).
bool PrefixedFileExists(const char* path);

// 0 when a folder (not a file) is there afterwards, nonzero otherwise.
int CreatePrefixedFolder(const char* path);

// 0 when the file was deleted or else the path was removed as an empty folder;
// 1 otherwise.
int DeletePrefixedFile(const char* path);

// A C stream opened with mode, or null.
std::FILE* OpenPrefixedFile(const char* path, const char* mode);

// Folder enumeration --------------------------------------------------------

struct DirectoryTime {  // local time
    int16_t year;
    int16_t month;      // 1-12
    int16_t day;        // 1-31
    int16_t dayOfWeek;  // 0 = Sunday
    int16_t hour;
    int16_t minute;
    int16_t second;
};

struct DirectoryEntry {
    char name[260];  // MacRoman
    uint32_t size;   // 0xFFFFFFFF for 4 GB or more
    DirectoryTime created;
    DirectoryTime modified;
    bool isFolder;
    bool isHidden;
    bool isSystem;
    bool isReadOnly;
};

struct DirectoryListing;  // a folder's entries, sorted

struct DirectoryScan {
    int32_t state = 0;  // 0 closed, 1 first entry pending, 2 enumerating
    DirectoryListing* find = nullptr;
    uint32_t next = 0;
    DirectoryEntry entry{};
};

// The folder's entries come sorted by CaseCompareStrings, then bytewise, so
// that every machine sees them in the same order.
// 0, or 1 when the folder cannot be read.
int BeginDirectoryScan(DirectoryScan* scan, const char* path);

// 0 with scan->entry filled in, 1 at the end. "." and ".." never appear.
int NextDirectoryEntry(DirectoryScan* scan);

// 0 at the next non-empty file whose extension equals ext ignoring case; 1 at
// the end.
int NextFileWithExtension(DirectoryScan* scan, const char* ext);

void EndDirectoryScan(DirectoryScan* scan);

// Streams and whole files ---------------------------------------------------

// 32-bit values in little-endian order, whatever the host. A value cut short by
// the end of the file reads as 0.
void FWriteLong(int32_t value, std::FILE* stream);
int32_t ReadLongFromFile(std::FILE* stream);

// Writes text and its terminating zero.
void FWriteCString(const char* text, std::FILE* stream);

// True when a zero byte ended the text, false at end of file. Keeps at most
// size - 1 bytes, always terminates buf (size > 0) and drops the rest.
bool FReadCString(char* buf, int32_t size, std::FILE* stream);

// The stream's length; its position is kept. -1 when it cannot be found or
// does not fit in 31 bits.
int32_t GetStreamLength(std::FILE* stream);

// 1 on success, 0 on failure. Writes a temporary file beside the target and
// renames it over the target only when every byte is written, so that a failed
// save leaves the old file as it was. A path under "@" makes the
// application-data folder first when it is missing.
int SaveFile(const char* path, const void* data, int32_t size);

// Removes the temporary files that saves of path left when they were killed
// before their rename; other files of the folder are left alone.
void DeleteUnfinishedSaves(const char* path);

// The whole file in a new pointer block (size receives the byte count, 0 on
// failure), or null.
char* LoadFileToPtr(const char* path, int32_t* size);

// The whole file in a new unlocked handle, or null.
Handle LoadFileToHandle(const char* path);
