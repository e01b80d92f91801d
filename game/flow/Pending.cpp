// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// ResetFrameTiming
void ResetFrameTiming() {}

// ResetMainScreenState, MainScreen, DrawMainScreen
void ResetMainScreenState() {}
void MainScreen() {}
void DrawMainScreen(int16_t) {}

// DrawMainBackground, DrawMainAnimations
void DrawMainBackground() {}
void DrawMainAnimations() {}
