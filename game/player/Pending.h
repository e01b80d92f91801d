// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

struct Sprite;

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
// The flight screen redrawn after a cover.
void RedrawGameScreen();

// The player handler's latch that keeps a held key from acting again.
extern bool KeyLatch;
// The landing sequence runs.
extern bool LandingInProgress;
// Frames the escort-orders panel stays open; while above 0 the digit keys
// are read as up.
extern int16_t EscortPanelTime;

// The landable stellar nearest the ship in its system, -1 none.
int16_t FindNearestLandable(int16_t slot);

// The current system's colour becomes the sprite world's background colour.
void SetSystemBackColor();

// Moves every used star with a depth above 0 by (dx, dy) times its depth.
void ScrollStarfield(float dx, float dy);
// The player handler's value that a new flight starts at -1.0.
extern float PlayerHandlerValue;

// The player's ship for one step: controls, travel, landing and the screens
// opened in flight.
void HandlePlayer(int16_t slot);

// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern uint8_t DebugModeFlag;

// The height of the sprite's current frame; 32 when it has none.
int16_t GetSpriteHeight(const Sprite* sprite);
