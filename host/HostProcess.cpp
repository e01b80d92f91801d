#include "host/HostProcess.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool HostGetProgramPath(char* out, size_t cap)
{
    if (cap == 0) return false;
    ssize_t n = readlink("/proc/self/exe", out, cap);
    if (n <= 0 || static_cast<size_t>(n) >= cap) {
        out[0] = 0;
        return false;
    }
    out[n] = 0;
    return true;
}

const char* HostGetEnvironment(const char* name)
{
    return std::getenv(name);
}

void HostExit(int code)
{
    std::exit(code);
}

void HostQuickExit(int code)
{
    std::_Exit(code);
}

void HostDebugOutput(const char* text)
{
    std::fputs(text, stderr);
}
