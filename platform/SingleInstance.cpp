/*
 * Turns the result of taking the host's named lock into a start-up decision, where 1 tells the
 * caller to stop, and arranges for the lock to be released at normal exit.
 */
#include "platform/SingleInstance.h"

#include <cstdio>
#include <cstdlib>

#include "host/HostLock.h"

#include "platform/Forbidden.h"

namespace {

bool gReleaseRegistered = false;

}  // namespace

int AcquireSingleInstanceLock(const char* name)
{
    switch (HostLock_Acquire(name)) {
        case HostLockResult::HeldByOther:
            // Ending with no window and no word would look like a crash.
            std::fprintf(stderr, "another copy is running (it holds %s), so this one ends\n", HostLock_Path());
            return 1;
        case HostLockResult::Unavailable:
            std::fprintf(stderr, "no single-instance lock, starting anyway: %s\n", HostLock_Error());
            return 0;
        case HostLockResult::Held: break;
    }
    // Set only when atexit reports success, so repeated calls never register the release twice.
    if (!gReleaseRegistered) gReleaseRegistered = std::atexit(ReleaseSingleInstanceLock) == 0;
    return 0;
}

void ReleaseSingleInstanceLock() { HostLock_Release(); }
