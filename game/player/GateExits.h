// Where hypergates and wormholes lead: the exits their links offer, and the
// hypergate's travel once the star map has picked a system. Bad links and
// system references read as none. Game thread only.
#pragma once

#include <cstdint>

// The system a gate lies in: its own system when that names one, else the
// system that lists it; -1 none.
int16_t SystemOfGate(int16_t stellar);

// The first of the gate's links whose system has the chosen system as its
// active equivalent; -1 none.
int16_t FindGateExit(int16_t gate, int16_t chosenSystem);

struct WormholeExit {
    int16_t stellar;  // -1: the wormhole leads nowhere
    int16_t systemIndex;
};
// A wormhole's exit, drawn at random: among its own links when it has any,
// else among the other wormholes. When the drawn wormhole has links of its
// own, the ship comes back out of this one in the current system.
WormholeExit PickWormholeExit(int16_t wormhole);

// The rest of the hypergate's travel after the star map, which leaves the
// player's navMode 4 and navTarget the chosen system when a system was
// picked: the exit stellar, or -1.
int16_t TravelToGateDestination(int16_t gate);
