#include "game/ai/Customs.h"

#include "platform/Forbidden.h"

void AIInspectPlayer(int16_t) {}
