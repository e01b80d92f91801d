// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// ResetFrameTiming
void ResetFrameTiming() {}

// ResetMainScreenState, MainScreen
void ResetMainScreenState() {}
void MainScreen() {}

// OpenLastPilot
void OpenLastPilot() {}
