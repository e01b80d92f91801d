// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// ResetFrameTiming
void ResetFrameTiming() {}

// ShowMainScreen, EnterGame, IntroTextID, IntroPictureIDs
void ShowMainScreen() {}
void EnterGame() {}
int16_t IntroTextID = -1;
int16_t IntroPictureIDs[kIntroPictureCount] = {-1, -1, -1, -1};

// NewPilot, OpenPilotDialog
void NewPilot() {}
bool OpenPilotDialog(bool* missingResources)
{
    *missingResources = false;
    return false;
}

// HoldFlags, QueuedSoundID
bool HoldFlags[kHoldFlagCount] = {};
int16_t QueuedSoundID = -1;

// OpenLastPilot
void OpenLastPilot() {}

// InputBlocked, DoubleSpeed
bool InputBlocked = false;
bool DoubleSpeed = false;
