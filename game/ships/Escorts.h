// Ships that fly for another: fighters launched from a bay, a stellar's
// defence ships, and escorts jumping out with their leader. Game thread only.
#pragma once

#include <cstdint>

// A fighter from the mother ship's bay weapon; true when one was launched,
// its slot then stored in launched when given.
bool LaunchFighter(int16_t mother, int16_t bayWeapon, int16_t* launched);

// One of the stellar's defence ships, sent against the player; its slot or -1.
int16_t LaunchStellarDefender(int16_t stellar);

// The leader's escorts (not stellar defenders) jump out with it.
void RecallEscorts(int16_t leader);
