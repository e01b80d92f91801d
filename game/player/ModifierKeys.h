// The modifier keys as the flight commands read them: either key of a pair
// counts. Game thread only.
#pragma once

#include "game/player/KeyTests.h"

inline bool ShiftHeld() { return IsGameKeyDown(42) || IsGameKeyDown(54); }
inline bool AltHeld() { return IsGameKeyDown(56) || IsGameKeyDown(111); }
// Pumps first: the target searches ask it outside the handler's key pass.
inline bool CtrlHeld() { return IsKeyDown(29) || IsKeyDown(107); }
