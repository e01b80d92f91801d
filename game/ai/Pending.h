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

// A stellar of the current system for the ship to head for (gates and
// wormholes only when gatesOnly), or -1.
int16_t AIChooseStellar(int16_t slot, bool gatesOnly);

// Whether the ship carries a weapon that can hurt a ship and may fire it.
bool AIHasUsableWeapon(int16_t slot);
