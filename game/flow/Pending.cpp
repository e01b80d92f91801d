// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// GameReady, IdleTitleMusic, IdleScreen
bool GameReady = false;
void IdleTitleMusic(bool) {}
void IdleScreen(int16_t) {}

// DisposeLoadingBar, ExitMovies
void DisposeLoadingBar() {}
void ExitMovies() {}

// ForgetStatusBarInterface
void ForgetStatusBarInterface() {}
