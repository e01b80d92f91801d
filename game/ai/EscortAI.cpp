#include "game/ai/EscortAI.h"

#include "platform/Forbidden.h"

void AIThinkEscort(int16_t) {}
int16_t AIPickEscortTarget(int16_t, int32_t) { return -1; }
int32_t AIEscortTargetScore(int16_t, int16_t, int32_t) { return 0; }
void AIUpdateEscortRoles(int16_t) {}
void AIReassignLeader(int16_t) {}
