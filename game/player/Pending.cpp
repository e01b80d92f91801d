// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/player/Pending.h"

#include "platform/Forbidden.h"

// DebugModeFlag
uint8_t DebugModeFlag = 0;

// StatusBarSuppressed
bool StatusBarSuppressed() { return false; }
