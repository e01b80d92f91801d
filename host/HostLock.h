// A lock that one running copy of the program holds: an exclusive flock on a
// file, opened without following a symbolic link in its place (no one can
// make the program create or lock a file elsewhere). The kernel drops the lock
// when the process ends however it ends, so a killed copy never blocks the
// next one; the file itself may stay and is harmless.
#pragma once

#include <cstdint>

enum class HostLockResult : uint8_t {
    Held,         // this process holds the lock now
    HeldByOther,  // another running process holds it
    Unavailable,  // no lock file can be made; the text is in HostLock_Error()
};

// The single-instance lock: a file named after the lock in the user's runtime
// folder, else in the temporary folder, which every user of the machine
// shares, so there the name carries the user's id.
HostLockResult HostLock_Acquire(const char* name);
// Lets go of the lock (and its file descriptor); nothing when none is held.
void HostLock_Release();
// A lock of its own on the file at the host path (made when missing), held
// beside the single-instance one; *handle is set when Held.
HostLockResult HostLock_AcquireFile(const char* path, int32_t* handle);
// Lets go of a lock HostLock_AcquireFile took; nothing for a handle below 0.
void HostLock_ReleaseFile(int32_t handle);
// The path of the single-instance lock file last tried, and what went wrong with it.
const char* HostLock_Path();
const char* HostLock_Error();
