// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/player/Pending.h"

#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

// ExpandConditionalText
void ExpandConditionalText() {}

// InitStatusBar
void InitStatusBar() {}

// DrawStatusBar
void DrawStatusBar(bool) {}

// KeyLatch, LandingInProgress, StatusBarDirty, EscortPanelTime
bool KeyLatch = false;
bool LandingInProgress = false;
bool StatusBarDirty = false;
int16_t EscortPanelTime = 0;

// FindNearestLandable
int16_t FindNearestLandable(int16_t) { return -1; }

int16_t LandingClearance = -1;

// IsShipCloaked, CanSeeCloaked, CanTargetStealthClass, PlayerHandlerValue
bool IsShipCloaked(int16_t) { return false; }
bool CanSeeCloaked(int16_t) { return false; }
bool CanTargetStealthClass(int16_t) { return false; }
float PlayerHandlerValue = 0.0f;

// HandlePlayer, RollRadarInterference, DrawStatus
void HandlePlayer(int16_t) {}
void RollRadarInterference() {}
void DrawStatus() {}

// DeactivateRank
void DeactivateRank(int16_t) {}

// CargoPanelDirty
bool CargoPanelDirty = false;

// StatusBarSuppressed, DrawRadar, CopyStatusBarToWindow
bool StatusBarSuppressed() { return false; }
void DrawRadar(bool) {}
void CopyStatusBarToWindow() {}
