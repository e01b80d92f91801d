#include "game/ai/Plunder.h"

#include "platform/Forbidden.h"

void AIPlunderShip(int16_t, int16_t) {}
