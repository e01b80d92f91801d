// Files and folders of the host (POSIX). Paths are UTF-8 host paths. A host
// path whose component is missing under its exact name is resolved first with
// HostFiles_ResolvePath, which finds the component without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class HostPathKind { Missing, File, Folder, Other };

struct HostDateTime {  // local time
    int year, month, day, dayOfWeek, hour, minute, second;
};

struct HostFolderEntry {
    std::string name;  // as the file system holds it
    uint64_t size;
    HostDateTime created;  // the birth time where the file system keeps one, else the last write
    HostDateTime modified;
    bool isFolder;
    bool isReadOnly;  // no write permission for the owner
};

// The current folder. False when it does not fit in cap bytes or is gone.
bool HostFiles_GetCurrentFolder(char* out, size_t cap);
// Makes the folder the process's current one; false when it cannot.
bool HostFiles_SetCurrentFolder(const char* folder);

// path made absolute against the current folder, with "." and ".." components
// and repeated '/' removed by its text alone (no links are followed, the path
// need not exist). An empty path is the current folder.
bool HostFiles_MakeAbsolute(const char* path, char* out, size_t cap);

// The program's per-user data folder: "Halcyra" in $XDG_DATA_HOME, else in
// $HOME/.local/share. It need not exist yet.
bool HostFiles_GetDataFolder(char* out, size_t cap);
// The system folder: "/etc".
bool HostFiles_GetSystemFolder(char* out, size_t cap);

// Copies path to out, replacing each component that does not exist under its
// exact name by the first (bytewise) entry of its folder whose name is equal
// ignoring ASCII case. Components with no such entry are kept as given, so the
// result also serves to create a file or folder. False when out is too small.
bool HostFiles_ResolvePath(const char* path, char* out, size_t cap);

HostPathKind HostFiles_GetPathKind(const char* path);

// Each returns true on success.
bool HostFiles_MakeFolder(const char* path);  // mode 0777 before the umask
bool HostFiles_DeleteFile(const char* path);
bool HostFiles_DeleteEmptyFolder(const char* path);
bool HostFiles_RenameFile(const char* from, const char* to);  // replaces to

// fopen for regular files only: anything else (a FIFO, a device, a folder)
// gives null at once, never waiting for a writer.
std::FILE* HostFiles_OpenFile(const char* path, const char* mode);

// One piece of a scattered read: count bytes into dst.
struct HostReadSpan {
    void* dst;
    size_t count;
};

// Reads the spans, one after the other, from the stream's file at position,
// without moving the stream or touching its buffer: one system call for up to
// IOV_MAX spans, a short read continued where it stopped. The bytes read; less
// than the spans hold only at the end of the file or on a read error.
size_t HostFiles_ReadSpansAt(std::FILE* stream, uint64_t position, const HostReadSpan* spans, size_t count);

// A new, empty file with a unique name in the folder of target, opened "wb";
// its path goes to tempPath. It gets target's permissions when target exists.
// Null when it cannot be made or tempPath is too small.
std::FILE* HostFiles_CreateTempFileBeside(const char* target, char* tempPath, size_t cap);
// Deletes the files of target's folder named as CreateTempFileBeside names
// them for target: its name, '.' and six letters or digits.
void HostFiles_DeleteTempFilesBeside(const char* target);
// Flushes the stream and the file's data to the disk.
bool HostFiles_SyncFile(std::FILE* stream);

// Every entry of the folder but "." and "..", in no particular order. False
// when the folder cannot be read.
bool HostFiles_ListFolder(const char* path, std::vector<HostFolderEntry>& entries);
