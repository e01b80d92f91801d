/*
 * Turns a colon path into a host path, asks the host for the lock and translates the answer into
 * this layer's own result.
 */
#include "platform/FileLocks.h"

#include "host/HostLock.h"
#include "platform/Files.h"

#include "platform/Forbidden.h"

FileLockResult LockPrefixedFile(const char* path, int32_t* handle)
{
    char host[kPathBufferSize];
    // A path that cannot be converted never reaches the host, and *handle stays unset.
    if (MacPathToWindows(host, path) == kPathUnusable) return FileLockResult::Unavailable;
    switch (HostLock_AcquireFile(host, handle)) {
        case HostLockResult::Held: return FileLockResult::Held;
        case HostLockResult::HeldByOther: return FileLockResult::HeldByOther;
        case HostLockResult::Unavailable: break;
    }
    return FileLockResult::Unavailable;
}

void UnlockFile(int32_t handle) { HostLock_ReleaseFile(handle); }
