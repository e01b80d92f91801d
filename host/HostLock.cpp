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
std::string gError;

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') return runtime;
    const char* temporary = std::getenv("TMPDIR");
    if (temporary != nullptr && *temporary != '\0') return temporary;
    return "/tmp";
}

}  // namespace

HostLockResult HostLock_Acquire(const char* name)
{
    if (gDescriptor >= 0) return HostLockResult::Held;
    const std::string path = LockFolder() + "/" + name;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        gError = path + ": " + std::strerror(errno);
        return HostLockResult::Unavailable;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        if (error == EWOULDBLOCK) return HostLockResult::HeldByOther;
        gError = path + ": " + std::strerror(error);
        return HostLockResult::Unavailable;
    }
    gDescriptor = descriptor;
    return HostLockResult::Held;
}

void HostLock_Release()
{
    if (gDescriptor < 0) return;
    close(gDescriptor);
    gDescriptor = -1;
}

const char* HostLock_Error() { return gError.c_str(); }
