#include "game/ai/AIGoals.h"

#include "platform/Forbidden.h"

// Placeholder bodies: replaced by the real ones before this lands.
bool IsNonCombatGoal(int16_t) { return false; }
bool AIIsWaiting(int16_t) { return false; }
void DrawAIGoalName(int16_t) {}
void DrawAIBehaviourName(int16_t) {}
void ResetShipAI(int16_t) {}
void AIHyperOut(int16_t) {}
void AIJumpWithLeader(int16_t) {}
void AIAttackPlayer(int16_t) {}
void AIAttackRandomAggressor(int16_t) {}
void AIAttackPlayersAttacker(int16_t) {}
void AIAttackLeadersAttacker(int16_t) {}
void AIRefuelPlayer(int16_t) {}
void AIRepairPlayer(int16_t) {}
void AISendHome(int16_t) {}
void AIFollowLeader(int16_t) {}
void AIStopErrand(int16_t) {}
void AIJumpIn(int16_t) {}
void AIEmerge(int16_t, int16_t) {}
void AIAbortService(int16_t) {}
void AIPacifyShip(int16_t) {}
void AIDropAsTarget(int16_t) {}
