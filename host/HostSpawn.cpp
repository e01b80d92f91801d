#include "host/HostSpawn.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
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

namespace {

// The "RssAnon:" line of the process's status, in kilobytes; -1 once it is gone.
int64_t ResidentAnonymousKilobytes(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) return std::strtoll(line.c_str() + 8, nullptr, 10);
    }
    return -1;
}

// Waits for the child's end, reading its anonymous memory every 10 ms when
// asked: the figure it held at the most readings is the one it rests at.
pid_t WaitSampling(pid_t child, int* status, rusage* usage, int64_t* anonKilobytes)
{
    if (anonKilobytes == nullptr) return wait4(child, status, 0, usage);
    std::map<int64_t, int32_t> readings;
    for (;;) {
        const pid_t ended = wait4(child, status, WNOHANG, usage);
        if (ended != 0) {
            int32_t most = 0;
            for (const auto& [kilobytes, count] : readings) {
                if (count > most) {
                    most = count;
                    *anonKilobytes = kilobytes;
                }
            }
            return ended;
        }
        const int64_t kilobytes = ResidentAnonymousKilobytes(child);
        if (kilobytes >= 0) ++readings[kilobytes];
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int32_t HostSpawn_Run(const char* program, const std::vector<std::string>& environment, const char* folder,
                      double* cpuSeconds, int64_t* anonKilobytes)
{
    *cpuSeconds = 0.0;
    if (anonKilobytes != nullptr) *anonKilobytes = -1;
    std::vector<std::string> settings = environment;
    std::vector<char*> entries;
    for (std::string& setting : settings) entries.push_back(setting.data());
    entries.push_back(nullptr);
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program, &actions, nullptr, arguments, entries.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    rusage usage{};
    while (WaitSampling(child, &status, &usage, anonKilobytes) < 0) {
        if (errno != EINTR) return -1;
    }
    *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
