// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Brings the screen back from a fade; does nothing when it is not faded.
void FadeIn();

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// Places the background stars around the player anew, or frees them all.
void InitStarfield();
void ClearStarfield();

// The screen fades to black (a no-op when already faded or in the background).
void FadeOut();
// Hide and show the system's mouse cursor; GameCursorHidden says which holds.
void HideGameCursor();
void ShowGameCursor();
// Points the status bar's colours at its interface and resets its blinking.
void InitStatusBar();
// The status bar, the flight screen around it and their redraw after a cover.
void DrawStatusBar(bool whole);
void RedrawGameScreen();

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

// The current system's colour becomes the sprite world's background colour.
void SetSystemBackColor();

// Moves every used star with a depth above 0 by (dx, dy) times its depth.
void ScrollStarfield(float dx, float dy);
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

// The ship begins to cloak.
void UpdateDecloak(int16_t slot);
