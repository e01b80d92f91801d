// The two control-bit languages: the test language, which reads the story's
// control bits, and the set language, which changes them and, through its
// operations, the world. Both work in the toolbox's ExpressionBuffer. Game
// thread only.
#pragma once

#include <cstdint>

// Whether the zero-terminated test expression holds; an empty one holds.
bool TestControlBits(const char* expression);

// Runs a set expression outside any mission; a non-empty run then has the
// player's ship attributes recomputed.
void SetControlBits(const char* expression);
// The same within the mission of the active slot, so that its messages can
// name the mission's places.
void SetControlBitsForMission(const char* expression, int16_t slot);

// The active-mission slot whose texts the set language's messages expand;
// -1 outside a mission's run.
extern int16_t MissionContextSlot;

// A copy of ExpressionBuffer, for work that may run expressions of its own;
// RestoreExpressionBuffer puts it back and frees it. Either stops the program
// when it cannot do its work.
char* SaveExpressionBuffer();
void RestoreExpressionBuffer(char* saved);
