#include "game/ai/AIRelations.h"

#include "platform/Forbidden.h"

// Placeholder bodies: replaced by the real ones before this lands.
bool AIIsFighting(int16_t) { return false; }
bool AIIsLeaving(int16_t) { return false; }
bool AIIsJumpingIn(int16_t) { return false; }
bool AIIsPlundering(int16_t) { return false; }
bool AIGoalIsPlunder(int16_t) { return false; }
bool AIIsAttackingAsteroid(int16_t) { return false; }
bool AIIsScooping(int16_t) { return false; }
bool AIIsEmerging(int16_t) { return false; }
bool AIIsCountWaiting(int16_t) { return false; }
bool AIIsHeadingHome(int16_t) { return false; }
bool AIIsOnDuty(int16_t) { return false; }
bool AIIsJumpingOut(int16_t) { return false; }
bool AIIsFlyingFormation(int16_t) { return false; }
bool AIIsBoarding(int16_t) { return false; }
bool AIIsEnteringHypergate(int16_t) { return false; }
bool AIIsAttackingShip(int16_t, int16_t) { return false; }
bool AIIsBoardingShip(int16_t, int16_t) { return false; }
bool AIIsGoingToStellar(int16_t, int16_t) { return false; }
bool AIIsDockingWith(int16_t, int16_t) { return false; }
bool AIIsRefuelingPlayer(int16_t) { return false; }
bool AIIsRepairingPlayer(int16_t) { return false; }
bool AICanHyperspace(int16_t) { return false; }
bool AIIsAttackingPlayerSide(int16_t) { return false; }
bool AIIsHostileToPlayer(int16_t) { return false; }
bool AIIsAttackingShipSide(int16_t, int16_t) { return false; }
bool AIIsUnderAttack(int16_t) { return false; }
bool AnyShipAttacksPlayer() { return false; }
bool AIAreEnemies(int16_t, int16_t) { return false; }
bool AIHasHostileNeighbour(int16_t) { return false; }
bool AIIsAttackingEnemyOf(int16_t, int16_t) { return false; }
bool AIIsFriendlyToPlayer(int16_t) { return false; }
