// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern uint8_t DebugModeFlag;

// The status bar draws nothing while it is suppressed.
bool StatusBarSuppressed();
