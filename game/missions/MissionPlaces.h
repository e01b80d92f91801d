// Turning a mission's place codes into stellars and systems: a fixed one, a
// random one, or a random one chosen by government. Game thread only.
#pragma once

#include <cstdint>

// The stellar the code names for definition d; never the reference stellar
// (where the player is, -1 none) nor the excluded one, except that the
// reference is the result whenever the code finds nothing.
int16_t PickMissionStellar(int16_t code, int16_t reference, int16_t excluded, int16_t definition);
// The system the code names, the given system for codes that name none, or
// -1 when a random pick finds nothing.
int16_t PickMissionSystem(int16_t code, int16_t systemIndex);
bool SystemIsActive(int16_t systemIndex);
// With the debug log open, every definition's random place codes are tried
// once so that those that can find nothing are logged.
void CheckMissionStellarRefs();
