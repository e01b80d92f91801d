// Calls into the ship AI that are not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// An escort's leader checked and perhaps replaced (the frame update's).
void AIReassignLeader(int16_t slot);
// A leader gives its escorts their roles, group by group.
void AIUpdateEscortRoles(int16_t slot);

// The goal choosers, one per kind of ship.
void AIThinkMissionShip(int16_t slot);
void AIThinkDefender(int16_t slot);
void AIThinkMiner(int16_t slot);
void AIThinkTrader(int16_t slot);
void AIThinkBraveTrader(int16_t slot);
void AIThinkWarship(int16_t slot);
void AIThinkPirate(int16_t slot);
void AIThinkInterceptor(int16_t slot);
void AIThinkEscort(int16_t slot);

// The goal step turns the goal into a behaviour; the behaviour step into
// steering, thrust and weapon requests.
void AIGoalStep(int16_t slot);
void AIBehaviourStep(int16_t slot);

// A stellar of the current system for the ship to head for (gates and
// wormholes only when gatesOnly), or -1.
int16_t AIChooseStellar(int16_t slot, bool gatesOnly);

// A ship turning on its attacker: its burst timers restart.
void AIResetWeaponTimers(int16_t slot);
// The ship fires its selected secondary weapon.
void AIFireSecondaryWeapon(int16_t slot);
// The fighter goes back into its carrier's bay.
void RecoverFighter(int16_t slot);
