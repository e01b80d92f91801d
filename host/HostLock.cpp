/*
 * Takes exclusive flock locks on files without ever waiting for one. Both ways of acquiring go
 * through LockAt, and an open descriptor stands for a held lock, so closing it is the release. The
 * single-instance lock keeps its descriptor in gDescriptor, a file lock hands its own to the
 * caller, and failures of either kind leave their text in gError.
 */
#include "host/HostLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int gDescriptor = -1;
std::string gPath;
std::string gError;

std::string LockPath(const char* name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/" + name;
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    // With TMPDIR unset or empty, the name "game" and user id 1000 give "/tmp/game 1000".
    return folder + "/" + name + " " + std::to_string(getuid());
}

HostLockResult LockAt(const std::string& path, int* descriptor)
{
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // keep the lock after this process ends.
    const int opened = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (opened < 0) {
        gError = path + ": " + std::strerror(errno);
        return HostLockResult::Unavailable;
    }
    if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so flock's reason is saved first.
        const int error = errno;
        close(opened);
        if (error == EWOULDBLOCK) return HostLockResult::HeldByOther;
        gError = path + ": " + std::strerror(error);
        return HostLockResult::Unavailable;
    }
    *descriptor = opened;
    return HostLockResult::Held;
}

}  // namespace

HostLockResult HostLock_Acquire(const char* name)
{
    if (gDescriptor >= 0) return HostLockResult::Held;
    gPath = LockPath(name);
    return LockAt(gPath, &gDescriptor);
}

void HostLock_Release()
{
    if (gDescriptor < 0) return;
    close(gDescriptor);
    gDescriptor = -1;
}

const char* HostLock_Path() { return gPath.c_str(); }

const char* HostLock_Error() { return gError.c_str(); }

HostLockResult HostLock_AcquireFile(const char* path, int32_t* handle)
{
    int descriptor = -1;
    const HostLockResult result = LockAt(path, &descriptor);
    if (result == HostLockResult::Held) *handle = descriptor;
    return result;
}

void HostLock_ReleaseFile(int32_t handle)
{
    if (handle >= 0) close(handle);
}
