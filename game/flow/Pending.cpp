// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// ResetFrameTiming
void ResetFrameTiming() {}

// GameLoop, UpdateFrame, RefreshDisplays
void GameLoop() {}
void UpdateFrame(bool) {}
void RefreshDisplays() {}

// HoldFlags, QueuedSoundID
bool HoldFlags[kHoldFlagCount] = {};
int16_t QueuedSoundID = -1;

// InputBlocked, DisplayOnlyPass, DoubleSpeed
bool InputBlocked = false;
bool DisplayOnlyPass = false;
bool DoubleSpeed = false;

// ResetFrameRateReport, ResetGameCursorMotion
void ResetFrameRateReport(uint32_t) {}
void ResetGameCursorMotion(int32_t, int32_t, uint32_t) {}
