// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/player/Pending.h"

#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

// FadeIn
void FadeIn() {}

// ExpandConditionalText
void ExpandConditionalText() {}

// InitStarfield, ClearStarfield
void InitStarfield() {}
void ClearStarfield() {}

// FadeOut
void FadeOut() {}

// HideGameCursor, ShowGameCursor
void HideGameCursor() {}
void ShowGameCursor() {}

// RedrawGameScreen
void RedrawGameScreen() {}

// KeyLatch, LandingInProgress, EscortPanelTime
bool KeyLatch = false;
bool LandingInProgress = false;
int16_t EscortPanelTime = 0;

// FindNearestLandable
int16_t FindNearestLandable(int16_t) { return -1; }

// SetSystemBackColor
void SetSystemBackColor() {}

// ScrollStarfield, PlayerHandlerValue
void ScrollStarfield(float, float) {}
float PlayerHandlerValue = 0.0f;

// HandlePlayer
void HandlePlayer(int16_t) {}

// DebugModeFlag
uint8_t DebugModeFlag = 0;

// GetSpriteHeight
int16_t GetSpriteHeight(const Sprite*) { return 32; }
