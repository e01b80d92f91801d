// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// Points the status bar's colours at its interface and resets its blinking.
void InitStatusBar();
// The status bar, drawn whole or only its flagged panels.
void DrawStatusBar(bool whole);

// The player handler's latch that keeps a held key from acting again.
extern bool KeyLatch;
// The landing sequence runs.
extern bool LandingInProgress;
// The next status bar drawing redraws all its panels.
extern bool StatusBarDirty;
// Frames the escort-orders panel stays open; while above 0 the digit keys
// are read as up.
extern int16_t EscortPanelTime;

// The landable stellar nearest the ship in its system, -1 none.
int16_t FindNearestLandable(int16_t slot);

// The stellar the player has been cleared to land on, -1 none.
extern int16_t LandingClearance;

// Whether the ship is cloaked; whether it may see cloaked ships, and target
// stealth classes.
bool IsShipCloaked(int16_t slot);
bool CanSeeCloaked(int16_t slot);
bool CanTargetStealthClass(int16_t slot);
// The player handler's value that a new flight starts at -1.0.
extern float PlayerHandlerValue;

// The player's ship for one step: controls, travel, landing and the screens
// opened in flight.
void HandlePlayer(int16_t slot);
// Whether the radar is jammed this step; the status bar's per-step update.
void RollRadarInterference();
void DrawStatus();

// The player loses the rank.
void DeactivateRank(int16_t rank);

// The status bar redraws its cargo panel.
extern bool CargoPanelDirty;

// The status bar draws nothing while it is suppressed.
bool StatusBarSuppressed();
// The radar panel, with the contacts left out when contactsOff is set.
void DrawRadar(bool contactsOff);
// The status bar's area copied from its buffer to the window.
void CopyStatusBarToWindow();
