// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// The player handler's latch that keeps a held key from acting again.
extern bool KeyLatch;
// The landing sequence runs.
extern bool LandingInProgress;
// Frames the escort-orders panel stays open; while above 0 the digit keys
// are read as up.
extern int16_t EscortPanelTime;

// The landable stellar nearest the ship in its system, -1 none.
int16_t FindNearestLandable(int16_t slot);

// The player handler's value that a new flight starts at -1.0.
extern float PlayerHandlerValue;

// The player's ship for one step: controls, travel, landing and the screens
// opened in flight.
void HandlePlayer(int16_t slot);

// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern uint8_t DebugModeFlag;

// The status bar draws nothing while it is suppressed.
bool StatusBarSuppressed();

// The systems of the route the player has plotted, -1 empty.
constexpr int kPlottedRouteLength = 32;
extern int16_t PlottedRoute[kPlottedRouteLength];

// Set by the player's handler while the afterburner burns.
extern bool AfterburnerOn;
// Frames the player's armour may not mend; set when the player is disabled.
extern float RepairLockout;
