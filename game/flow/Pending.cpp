// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// IdleTitleMusic, IdleScreen
void IdleTitleMusic(bool) {}
void IdleScreen(int16_t) {}

// ForgetStatusBarInterface
void ForgetStatusBarInterface() {}

// FatalResourceError
void FatalResourceError(int16_t) {}
