// Calls into player and world rules that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Expands the conditional text of TextWorkBuffer in place.
void ExpandConditionalText();

// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern uint8_t DebugModeFlag;

// The status bar draws nothing while it is suppressed.
bool StatusBarSuppressed();

// The systems of the route the player has plotted, -1 empty.
constexpr int kPlottedRouteLength = 32;
extern int16_t PlottedRoute[kPlottedRouteLength];

struct ShipObject;

// The hyperspace steps of the player's handler, in the order it runs them:
// the heading towards a chosen destination and the jump key with the
// spool-up (true on the frame of arrival: the handler returns), then the
// alignment and streak, then the jump-ready notice. autoTurn is the
// handler's auto-turn of this frame.
void JumpHeading(ShipObject& ship, bool& autoTurn);
bool HandleJumpKey(ShipObject& ship, bool& autoTurn);
void JumpAlignment(ShipObject& ship);
void JumpReadyNotice(ShipObject& ship);
// A running jump ends early: the ship is disabled.
void AbortJump(ShipObject& ship);

// Hailing the target (once per press) and boarding it (every frame held).
void HailTarget();
void BoardTarget();
