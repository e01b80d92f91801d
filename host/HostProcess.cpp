/*
 * Passes process requests to the C library and finds the program's path through Linux's /proc.
 */
#include "host/HostProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool HostProcess_GetProgramPath(char* out, size_t cap)
{
    if (cap == 0) return false;
    ssize_t n = readlink("/proc/self/exe", out, cap);
    // readlink adds no terminator and cuts silently, so a result that fills the buffer counts as
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= cap) {
        out[0] = 0;
        return false;
    }
    out[n] = 0;
    return true;
}

const char* HostProcess_GetEnvironment(const char* name) { return std::getenv(name); }

void HostProcess_Exit(int code) { std::exit(code); }

// Unlike std::exit, this skips atexit handlers and static destructors.
void HostProcess_QuickExit(int code) { std::_Exit(code); }

void HostProcess_DebugOutput(const char* text) { std::fputs(text, stderr); }
