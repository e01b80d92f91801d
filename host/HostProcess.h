// The running process: its program file and its environment.
#pragma once

#include <cstddef>

// The absolute path of the running program file. False when it does not fit.
bool HostGetProgramPath(char* out, size_t cap);

// The environment variable's value, or null when it is not set.
const char* HostGetEnvironment(const char* name);

// Ends the process with code: the exit handlers run. Never returns.
[[noreturn]] void HostExit(int code);

// Ends the process with code at once, without running the exit handlers.
[[noreturn]] void HostQuickExit(int code);

// Writes text to the debugger output (standard error here), unchanged.
void HostDebugOutput(const char* text);
