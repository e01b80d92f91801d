// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/player/Pending.h"

#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

// ExpandConditionalText
void ExpandConditionalText() {}

// KeyLatch, LandingInProgress, EscortPanelTime
bool KeyLatch = false;
bool LandingInProgress = false;
int16_t EscortPanelTime = 0;

// FindNearestLandable
int16_t FindNearestLandable(int16_t) { return -1; }

// PlayerHandlerValue
float PlayerHandlerValue = 0.0f;

// HandlePlayer
void HandlePlayer(int16_t) {}

// DebugModeFlag
uint8_t DebugModeFlag = 0;

// StatusBarSuppressed
bool StatusBarSuppressed() { return false; }

// PlottedRoute
int16_t PlottedRoute[kPlottedRouteLength] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// AfterburnerOn, RepairLockout
bool AfterburnerOn = false;
float RepairLockout = -1.0f;
