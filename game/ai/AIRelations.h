// What the rest of the game asks of a ship's AI state: simple goal and
// behaviour tests, and who attacks whom. Game thread only.
#pragma once

#include <cstdint>

bool AIIsFighting(int16_t slot);
bool AIIsLeaving(int16_t slot);
bool AIIsJumpingIn(int16_t slot);
bool AIIsPlundering(int16_t slot);
bool AIGoalIsPlunder(int16_t slot);
bool AIIsAttackingAsteroid(int16_t slot);
bool AIIsScooping(int16_t slot);
bool AIIsEmerging(int16_t slot);
bool AIIsCountWaiting(int16_t slot);
bool AIIsHeadingHome(int16_t slot);
bool AIIsOnDuty(int16_t slot);
bool AIIsJumpingOut(int16_t slot);
bool AIIsFlyingFormation(int16_t slot);
bool AIIsBoarding(int16_t slot);
bool AIIsEnteringHypergate(int16_t slot);
bool AIIsAttackingShip(int16_t slot, int16_t other);
bool AIIsBoardingShip(int16_t slot, int16_t other);
bool AIIsGoingToStellar(int16_t slot, int16_t stellar);
bool AIIsDockingWith(int16_t slot, int16_t other);
bool AICanHyperspace(int16_t slot);

bool AIIsAttackingPlayerSide(int16_t slot);
bool AIIsHostileToPlayer(int16_t slot);
// The attacker attacks the ship or one of the ship's escorts.
bool AIIsAttackingShipSide(int16_t slot, int16_t attacker);
bool AIIsUnderAttack(int16_t slot);
bool AnyShipAttacksPlayer();
bool AIAreEnemies(int16_t a, int16_t b);
bool AIHasHostileNeighbour(int16_t slot);
bool AIIsAttackingEnemyOf(int16_t slot, int16_t other);
bool AIIsFriendlyToPlayer(int16_t slot);
