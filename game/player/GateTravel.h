// Hypergates and wormholes: travel on touching down at one. Game thread only.
#pragma once
#include <cstdint>
// Set while the star map offers the destinations of GateStellar.
extern bool GateMode;
extern int16_t GateStellar;
// Travel through the gate the player is cleared for (ApproachStellar): the exit
// stellar, or -1 when no destination was taken.
int16_t TravelHypergate();
// Travel through the wormhole the player is cleared for: the exit stellar (the
// wormhole itself when no exit was found), or -1 when it leads nowhere.
int16_t TravelWormhole();
// After travel, once touchdown has reset the flight: the ships of the new
// system, then (after the reserved person) the escorts out of the exit.
void PopulateAfterTravel(int16_t exit);
void EmergeAfterTravel(int16_t exit, bool hypergate);
