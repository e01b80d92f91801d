// Calls into the ship AI that are not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The ship's AI starts afresh from its type.
void ResetShipAI(int16_t slot);


// Frames a person's hail stays on the message line; above 0 while it shows.
extern int16_t PersonHailCountdown;

// The frame update's AI calls: an escort's leader checked and perhaps
// replaced, whether the ship is fighting, its AI pass (throttled unless
// skipThrottle) and its combat odds.
void AIReassignLeader(int16_t slot);
bool AIIsFighting(int16_t slot);
void HandleShipAI(int16_t slot, bool skipThrottle);
void CalcAIOdds(int16_t slot);

// Set by an asteroid miner's AI pass: the asteroid drawing then brings an
// asteroid into slot 0 for it. The frame update clears it each step.
extern bool AsteroidSlotZeroRequest;

// A stellar of the current system for the ship to head for (gates and
// wormholes only when gatesOnly), or -1.
int16_t AIChooseStellar(int16_t slot, bool gatesOnly);
// Whether the ship attacks the player or one of the player's escorts.
bool AIIsAttackingPlayerSide(int16_t slot);
// The ship keeps its place in its leader's formation.
bool AIIsFlyingFormation(int16_t slot);

// The ship is still arriving from hyperspace.
bool AIIsJumpingIn(int16_t slot);

// The ship has just been launched from a stellar and is still coming out.
bool AIIsEmerging(int16_t slot);
// The ship is going into a hypergate; its wait timer counts the fade down.
bool AIIsEnteringHypergate(int16_t slot);

// The formation members of the leader take their places; with snap at once.
void ArrangeFormation(int16_t leader, bool snap);
// The ship follows and guards its leader.
void AIFollowLeader(int16_t slot);
// The ship arrives from hyperspace.
void AIJumpIn(int16_t slot);
// The ship comes out of the gate stellar.
void AIEmerge(int16_t slot, int16_t stellar);
// The ship attacks the player.
void AIAttackPlayer(int16_t slot);
// The ship follows its leader through hyperspace.
void AIJumpWithLeader(int16_t slot);

// The ship is on its way to the stellar (to land on it or pass through it).
bool AIIsGoingToStellar(int16_t slot, int16_t stellar);

// What the damage rules ask of the AI: whether the ship's goal is plunder,
// whether two ships are enemies, whether the ship attacks the other, whether
// it is boarding.
bool AIGoalIsPlunder(int16_t slot);
bool AIAreEnemies(int16_t a, int16_t b);
bool AIIsAttackingShip(int16_t slot, int16_t other);
bool AIIsBoarding(int16_t slot);
// A ship turning on its attacker: its burst timers restart, a refuel or
// repair errand is dropped, and the defenders near the victim join the fight.
void AIResetWeaponTimers(int16_t slot);
void AIAbortService(int16_t slot);
void AIRallyDefenders(int16_t victim, int16_t attacker);

// The ship is boarding the target; the ship is plundering.
bool AIIsBoardingShip(int16_t slot, int16_t target);
bool AIIsPlundering(int16_t slot);
// The ship is hostile to the player.
bool AIIsHostileToPlayer(int16_t slot);

// The ship's AI state questions the ship update asks each frame: leaving the
// system through hyperspace, friendly to the player, on its way out, waiting
// out a count.
bool AIIsJumpingOut(int16_t slot);
bool AIIsFriendlyToPlayer(int16_t slot);
bool AIIsLeaving(int16_t slot);
bool AIIsCountWaiting(int16_t slot);
// The ship's arrival from hyperspace is over: goal, behaviour and navigation
// start afresh.
void AIStopErrand(int16_t slot);
// The ship fires its selected secondary weapon.
void AIFireSecondaryWeapon(int16_t slot);

// The ship's goal is breaking up an asteroid, or picking up cargo boxes.
bool AIIsAttackingAsteroid(int16_t slot);
bool AIIsScooping(int16_t slot);

// Whether some ship attacks the player or one of the player's escorts.
bool AnyShipAttacksPlayer();
// The ship is docking with the other to board it; the escort is heading home.
bool AIIsDockingWith(int16_t slot, int16_t other);
bool AIIsHeadingHome(int16_t slot);
// Whether the ship can follow its leader through hyperspace.
bool AICanHyperspace(int16_t slot);
// No ship keeps the ship as its target.
void AIDropAsTarget(int16_t slot);
// The ship leaves the system through hyperspace.
void AIHyperOut(int16_t slot);
// The fighter goes back into its carrier's bay.
void RecoverFighter(int16_t slot);
