#include "host/HostSpawn.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

int32_t HostSpawn_Detached(const char* program, const char* argument)
{
    char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t child = 0;
    // posix_spawnp reports a program it cannot find or start as its result.
    const int failed = posix_spawnp(&child, program, nullptr, nullptr, arguments, environ);
    if (failed != 0) return failed;
    // Nobody waits for the opener, but it must not linger as a zombie. Without a
    // thread to reap it, it is still running: the start succeeded all the same.
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {}
    return 0;
}
