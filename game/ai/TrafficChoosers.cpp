#include "game/ai/TrafficChoosers.h"

#include "platform/Forbidden.h"

void AIThinkTrader(int16_t) {}
void AIThinkBraveTrader(int16_t) {}
void AIThinkMiner(int16_t) {}
void AIThinkDefender(int16_t) {}
void AIThinkMissionShip(int16_t) {}
int16_t AIChooseStellar(int16_t, bool, bool) { return -1; }
int16_t AINearestFriendlyStellar(int16_t, int16_t) { return -1; }
bool AIHasVisitedSystemStellar(int16_t, int16_t) { return true; }
void AIDistressCall(int16_t) {}
void AILeaveOrWait(int16_t) {}
void AIIdleStellarChoice(int16_t) {}
