#include "game/ai/AIGoalStep.h"

#include "platform/Forbidden.h"

void AIGoalStep(int16_t) {}
bool AITargetOutrunsUs(int16_t) { return false; }
bool AIJoinSwarm(int16_t) { return false; }
