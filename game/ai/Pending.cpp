// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ai/Pending.h"

#include "platform/Forbidden.h"

// AIReassignLeader, AIUpdateEscortRoles
void AIReassignLeader(int16_t) {}
void AIUpdateEscortRoles(int16_t) {}

// AIThinkMissionShip ... AIThinkEscort
void AIThinkMissionShip(int16_t) {}
void AIThinkDefender(int16_t) {}
void AIThinkMiner(int16_t) {}
void AIThinkTrader(int16_t) {}
void AIThinkBraveTrader(int16_t) {}
void AIThinkWarship(int16_t) {}
void AIThinkPirate(int16_t) {}
void AIThinkInterceptor(int16_t) {}
void AIThinkEscort(int16_t) {}

// AIChooseStellar
int16_t AIChooseStellar(int16_t, bool) { return -1; }

// AIHasUsableWeapon
bool AIHasUsableWeapon(int16_t) { return false; }
