// Starting another program. The argument is handed over as one element of the
// program's argument list: no shell ever reads it.
#pragma once
#include <cstdint>

// Starts program (looked up on PATH) with the single argument and does not wait
// for it to end (it is reaped in the background). 0, or the system's error
// number (ENOENT when the program is not found).
int32_t HostSpawn_Detached(const char* program, const char* argument);
