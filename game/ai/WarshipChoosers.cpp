#include "game/ai/WarshipChoosers.h"

#include "platform/Forbidden.h"

void AIThinkWarship(int16_t) {}
void AIThinkPirate(int16_t) {}
void AIThinkInterceptor(int16_t) {}
void AIPickPlunderTarget(int16_t) {}
