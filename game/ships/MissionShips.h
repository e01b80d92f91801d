// The running missions' special ships and extra groups in the player's
// system. Game thread only.
#pragma once

#include <cstdint>

// On arrival: every mission's special ships due in the system appear at once.
void CreateMissionSpecialShips(int16_t systemIndex, bool refit);

// Once per full frame: the extra groups whose countdown ran out and the
// delayed special ships arrive from hyperspace.
void UpdateMissionArrivals(int16_t systemIndex);
