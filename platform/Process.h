// The running process as the layers above the platform see it: ending it,
// reading its settings from the environment, and starting a helper program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ends the process with code; the exit handlers run. Never returns.
[[noreturn]] void Platform_Exit(int code);

// The environment variable's value, or null when it is not set.
const char* Platform_GetEnvironment(const char* name);

// Starts program (looked up on PATH) with the single argument, handed over
// as one element of its argument list, and does not wait for it. 0, or the
// system's error number (ENOENT when the program is not found).
int32_t Platform_SpawnDetached(const char* program, const char* argument);

// Runs program (a path) with no arguments, the given environment (NAME=value
// entries) and folder as its current one, and waits for its end: its exit
// code (128 + the signal's number when a signal ended it, -1 when it could
// not be started) and, in *cpuSeconds, the processor time it used; with
// anonKilobytes, the anonymous memory resident in it for the longest part of
// its run (-1 when never read). For the benchmarks that measure the whole
// program.
int32_t Platform_RunProgram(const char* program, const std::vector<std::string>& environment, const char* folder,
                            double* cpuSeconds, int64_t* anonKilobytes = nullptr);

// Makes the folder of the running program file the current one, so that the
// game finds its files beside the program wherever it is started from. False
// when the program's path is unknown or the folder cannot be entered.
bool Platform_EnterProgramFolder();
