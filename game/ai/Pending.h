// Calls into the ship AI that are not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The ship's AI starts afresh from its type.
void ResetShipAI(int16_t slot);

// The player's standing escort order for each ship size class 0..3, -1 none.
constexpr int kEscortSizeClasses = 4;
extern int16_t StandingEscortOrders[kEscortSizeClasses];

// Frames a person's hail stays on the message line; above 0 while it shows.
extern int16_t PersonHailCountdown;

// The frame update's AI calls: an escort's leader checked and perhaps
// replaced, whether the ship is fighting, its AI pass (throttled unless
// skipThrottle), its combat odds, and the system's reinforcements.
void AIReassignLeader(int16_t slot);
bool AIIsFighting(int16_t slot);
void HandleShipAI(int16_t slot, bool skipThrottle);
void CalcAIOdds(int16_t slot);
void CallSystemReinforcements();

// Set by an asteroid miner's AI pass; the frame update clears it each step.
extern bool AsteroidMinerActive;

// A stellar of the current system for the ship to head for (gates and
// wormholes only when gatesOnly), or -1.
int16_t AIChooseStellar(int16_t slot, bool gatesOnly);
// Whether the ship attacks the player or one of the player's escorts.
bool AIIsAttackingPlayerSide(int16_t slot);
// The ship keeps its place in its leader's formation.
bool AIIsFlyingFormation(int16_t slot);

// The ship's arrival orders: from hyperspace, or out of the gate stellar.
void AIJumpIn(int16_t slot);
void AIEmerge(int16_t slot, int16_t stellar);
// The ships whose formation leader is this ship take their places around it,
// at once with snap.
void ArrangeFormation(int16_t leader, bool snap);
// The ship fights the player.
void AIAttackPlayer(int16_t slot);
// The ship flies with its leader.
void AIFollowLeader(int16_t slot);
