// Starting another program. The argument is handed over as one element of the
// program's argument list: no shell ever reads it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Starts program (looked up on PATH) with the single argument and does not wait
// for it to end (it is reaped in the background). 0, or the system's error
// number (ENOENT when the program is not found).
int32_t HostSpawn_Detached(const char* program, const char* argument);

// Starts program (a path) with no arguments, the given environment (NAME=value
// entries) and folder as its current one, and waits for its end. Gives its
// exit code (128 + the signal's number when a signal ended it, -1 when it
// could not be started) and, in *cpuSeconds, the processor time it used.
// With anonKilobytes, also the anonymous memory resident in the program
// (RssAnon) that it held for the longest part of its run: where it rests,
// such as a screen left waiting for input (-1 when never read).
int32_t HostSpawn_Run(const char* program, const std::vector<std::string>& environment, const char* folder,
                      double* cpuSeconds, int64_t* anonKilobytes = nullptr);
