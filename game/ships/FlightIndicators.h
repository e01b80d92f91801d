// The two single sprites over the flight view: the double-speed indicator in
// its top-left corner and the blinking warning that a ship has started to
// attack the player. Game thread only.
#pragma once

#include <cstdint>

// Set to 30 by the player's handler when a ship starts attacking the player;
// the warning blinks while it is above 0 and it falls by one every fifth
// frame.
extern int16_t AttackWarningCounter;

// The warning put away at once, as a new system or a landing begins.
void HideAlarmSign();

void DrawDoubleSpeedIndicator();
void DrawHitFlash();
