// When a ship counts as cloaked, whether it may cloak, the requests that
// start and end a cloak, and the cloak scanners. How the cloak level follows
// its direction each frame is the ship update's. Game thread only; a slot
// outside the table is never cloaked and has no device.
#pragma once

#include <cstdint>

// Above level 16, or above 8 while the cloak fades.
bool IsShipCloaked(int16_t slot);

// The ship may cloak now: it is not disabled, carries a cloaking device
// (modifier 17; the last one found decides) whose fuel and shield needs it
// can still pay, and for the player is not jumping unless its class may
// cloak during a jump.
bool CanUseCloak(int16_t slot);

// Engage request: a ship not yet cloaked starts its cloak (a fading cloak
// holds its level), and a cloak that drops shields drops them. The player
// hears the engage sound unless the cloak is already rising.
void StartCloaking(int16_t slot);
// Release request: a cloaked ship's cloak starts fading. The player hears the
// release sound unless it already fades.
void StartDecloaking(int16_t slot);

// A cloak scanner (modifier 30) lets the ship target stealth classes (bit
// 0x4), see cloaked ships (bit 0x8). The player's answers are cached.
bool CanTargetStealthClass(int16_t slot);
bool CanSeeCloaked(int16_t slot);
