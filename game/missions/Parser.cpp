#include "game/missions/Parser.h"

#include <cstdlib>

#include "platform/Forbidden.h"

// Placeholder until the languages land: only the empty test holds.
int16_t MissionContextSlot = -1;
bool TestControlBits(const char* expression) { return expression != nullptr && expression[0] == 0; }
void SetControlBits(const char*) {}
void SetControlBitsForMission(const char*, int16_t) {}
char* SaveExpressionBuffer() { return nullptr; }
void RestoreExpressionBuffer(char*) {}
