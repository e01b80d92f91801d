// The open pilot's lock: "<pilot file>.lock" beside the pilot, held for as
// long as the pilot is open, so that a second copy of the game (one with
// another runtime folder, say) cannot open the same pilot and save over it.
// The lock is on a file of its own because every save replaces the pilot's
// file. Game thread only.
#pragma once

// Takes the lock of the pilot file at the colon path, letting go of the one
// held before. False, with the player told, when another copy holds it: the
// pilot must not be opened, and the previous lock is kept. True also when no
// lock can be made there (a read-only folder): such a pilot still opens.
bool LockPilot(const char* path);
// Lets go of the lock held, if any: no pilot is open any more.
void UnlockPilot();
