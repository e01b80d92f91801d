// Goal choosers of peaceful traffic, miners, stellar defenders and
// mission-driven ships, the stellar choice most choosers share, and the
// distress call traffic sends the player. Game thread only.
#pragma once

#include <cstdint>

void AIThinkTrader(int16_t slot);
void AIThinkBraveTrader(int16_t slot);
void AIThinkMiner(int16_t slot);
void AIThinkDefender(int16_t slot);
void AIThinkMissionShip(int16_t slot);

// A landable stellar of the ship's system to head for, drawn at random by the
// government's gate and wormhole preferences, or -1. plainOnly admits neither
// gates nor wormholes.
int16_t AIChooseStellar(int16_t slot, bool randomFlag, bool plainOnly);
// The nearest stellar of the ship's system that is neither a gate nor a
// wormhole nor hostile to it, other than excluded, or -1.
int16_t AINearestFriendlyStellar(int16_t slot, int16_t excluded);
// Whether the ship has nothing left to visit in the system.
bool AIHasVisitedSystemStellar(int16_t slot, int16_t system);
// A ship under attack calls the player for help on the message line.
void AIDistressCall(int16_t slot);

// Leaves by hyperspace when the ship can, else waits.
void AILeaveOrWait(int16_t slot);
// The idle ship's choice: leave when it has been everywhere, else a stellar.
void AIIdleStellarChoice(int16_t slot);
