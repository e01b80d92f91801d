// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/player/Pending.h"

#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

// ExpandConditionalText
void ExpandConditionalText() {}

// DebugModeFlag
uint8_t DebugModeFlag = 0;

// StatusBarSuppressed
bool StatusBarSuppressed() { return false; }

// PlottedRoute
int16_t PlottedRoute[kPlottedRouteLength] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// JumpHeading, HandleJumpKey, JumpAlignment, JumpReadyNotice, AbortJump
void JumpHeading(ShipObject&, bool&) {}
bool HandleJumpKey(ShipObject&, bool&) { return false; }
void JumpAlignment(ShipObject&) {}
void JumpReadyNotice(ShipObject&) {}
void AbortJump(ShipObject&) {}

// HailTarget, BoardTarget
void HailTarget() {}
void BoardTarget() {}
