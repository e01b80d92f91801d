// One running copy of the program at a time: a lock named after the program
// that the first copy holds until it ends.
#pragma once

// 1 when another copy runs (said on standard error), 0 when this copy holds the lock or no lock can be
// made at all (reported on standard error: the game then starts unguarded
// rather than not at all). The first success registers
// ReleaseSingleInstanceLock with the at-exit list.
int AcquireSingleInstanceLock(const char* name);
void ReleaseSingleInstanceLock();
