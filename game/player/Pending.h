// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern uint8_t DebugModeFlag;

// The status bar draws nothing while it is suppressed.
bool StatusBarSuppressed();

// The systems of the route the player has plotted, -1 empty.
constexpr int kPlottedRouteLength = 32;
extern int16_t PlottedRoute[kPlottedRouteLength];
