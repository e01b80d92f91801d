// The running process: its program file and its environment.
#pragma once

#include <cstddef>

// The absolute path of the running program file. False when it does not fit.
bool HostProcess_GetProgramPath(char* out, size_t cap);

// The environment variable's value, or null when it is not set.
const char* HostProcess_GetEnvironment(const char* name);

// Ends the process with code: the exit handlers run. Never returns.
[[noreturn]] void HostProcess_Exit(int code);

// Ends the process with code at once, without running the exit handlers.
[[noreturn]] void HostProcess_QuickExit(int code);

// Writes text to the debugger output (standard error here), unchanged.
void HostProcess_DebugOutput(const char* text);
