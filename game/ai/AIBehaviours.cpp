#include "game/ai/AIBehaviours.h"

#include "platform/Forbidden.h"

void AIBehaviourStep(int16_t) {}
void AIEscortTurretStep(int16_t) {}
