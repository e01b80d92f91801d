// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// ResetFrameTiming
void ResetFrameTiming() {}

// ShowMainScreen, EnterGame
void ShowMainScreen() {}
void EnterGame() {}

// HoldFlags, QueuedSoundID
bool HoldFlags[kHoldFlagCount] = {};
int16_t QueuedSoundID = -1;

// InputBlocked, DoubleSpeed
bool InputBlocked = false;
bool DoubleSpeed = false;

// DisplayOnlyPass
bool DisplayOnlyPass = false;
