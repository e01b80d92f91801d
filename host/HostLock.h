// A lock that one running copy of the program holds: an exclusive lock on a
// file named after the lock in the user's runtime folder, else the temporary
// folder. The kernel drops it when the process ends however it ends, so a
// killed copy never blocks the next one.
#pragma once

#include <cstdint>

enum class HostLockResult : uint8_t {
    Held,         // this process holds the lock now
    HeldByOther,  // another running process holds it
    Unavailable,  // no lock file can be made; the text is in HostLock_Error()
};

HostLockResult HostLock_Acquire(const char* name);
// Lets go of the lock (and its file descriptor); nothing when none is held.
void HostLock_Release();
const char* HostLock_Error();
