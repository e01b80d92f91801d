// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ai/Pending.h"

#include "platform/Forbidden.h"

// ResetShipAI
void ResetShipAI(int16_t) {}

// PersonHailCountdown
int16_t PersonHailCountdown = 0;

// AIReassignLeader, AIIsFighting, HandleShipAI, CalcAIOdds
void AIReassignLeader(int16_t) {}
bool AIIsFighting(int16_t) { return false; }
void HandleShipAI(int16_t, bool) {}
void CalcAIOdds(int16_t) {}

bool AsteroidSlotZeroRequest = false;

// AIChooseStellar
int16_t AIChooseStellar(int16_t, bool) { return -1; }

// AIIsAttackingPlayerSide
bool AIIsAttackingPlayerSide(int16_t) { return false; }

// AIIsFlyingFormation
bool AIIsFlyingFormation(int16_t) { return false; }

// AIIsJumpingIn
bool AIIsJumpingIn(int16_t) { return false; }

// AIIsEmerging, AIIsEnteringHypergate
bool AIIsEmerging(int16_t) { return false; }
bool AIIsEnteringHypergate(int16_t) { return false; }

// ArrangeFormation, AIFollowLeader, AIJumpIn, AIEmerge, AIAttackPlayer,
// AIJumpWithLeader
void ArrangeFormation(int16_t, bool) {}
void AIFollowLeader(int16_t) {}
void AIJumpIn(int16_t) {}
void AIEmerge(int16_t, int16_t) {}
void AIAttackPlayer(int16_t) {}
void AIJumpWithLeader(int16_t) {}

// AIIsGoingToStellar
bool AIIsGoingToStellar(int16_t, int16_t) { return false; }

// AIGoalIsPlunder, AIAreEnemies, AIIsAttackingShip, AIIsBoarding
bool AIGoalIsPlunder(int16_t) { return false; }
bool AIAreEnemies(int16_t, int16_t) { return false; }
bool AIIsAttackingShip(int16_t, int16_t) { return false; }
bool AIIsBoarding(int16_t) { return false; }

// AIResetWeaponTimers, AIAbortService, AIRallyDefenders
void AIResetWeaponTimers(int16_t) {}
void AIAbortService(int16_t) {}
void AIRallyDefenders(int16_t, int16_t) {}

// AIIsBoardingShip, AIIsPlundering, AIIsHostileToPlayer
bool AIIsBoardingShip(int16_t, int16_t) { return false; }
bool AIIsPlundering(int16_t) { return false; }
bool AIIsHostileToPlayer(int16_t) { return false; }

// AIIsJumpingOut, AIIsFriendlyToPlayer, AIIsLeaving, AIIsCountWaiting
bool AIIsJumpingOut(int16_t) { return false; }
bool AIIsFriendlyToPlayer(int16_t) { return false; }
bool AIIsLeaving(int16_t) { return false; }
bool AIIsCountWaiting(int16_t) { return false; }

// AIStopErrand, AIFireSecondaryWeapon
void AIStopErrand(int16_t) {}
void AIFireSecondaryWeapon(int16_t) {}

// AIIsAttackingAsteroid, AIIsScooping
bool AIIsAttackingAsteroid(int16_t) { return false; }
bool AIIsScooping(int16_t) { return false; }

// AnyShipAttacksPlayer, AIIsDockingWith, AIIsHeadingHome
bool AnyShipAttacksPlayer() { return false; }
bool AIIsDockingWith(int16_t, int16_t) { return false; }
bool AIIsHeadingHome(int16_t) { return false; }

// AICanHyperspace, AIDropAsTarget, AIHyperOut, RecoverFighter
bool AICanHyperspace(int16_t) { return false; }
void AIDropAsTarget(int16_t) {}
void AIHyperOut(int16_t) {}
void RecoverFighter(int16_t) {}
