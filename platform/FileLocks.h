// Exclusive locks on files named by colon paths, each held until it is let
// go or the process ends (however it ends): they keep two running copies of
// the program from working on the same file.
#pragma once

#include <cstdint>

enum class FileLockResult : uint8_t {
    Held,
    HeldByOther,  // another running process holds it
    Unavailable,  // no lock can be made there (the path, a read-only folder)
};

// Locks the file at path, making it when missing (never through a symbolic
// link in its place); sets *handle when Held.
FileLockResult LockPrefixedFile(const char* path, int32_t* handle);
void UnlockFile(int32_t handle);
