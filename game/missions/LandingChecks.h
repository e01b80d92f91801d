// What the running missions do when the player lands: cargo picked up and
// delivered, destinations reached, failed missions ended and finished ones
// completed. Game thread only.
#pragma once

#include <cstdint>

// The checks of every running mission at the stellar landed on.
void CheckMissionsOnLanding();
// The cargo step of one slot at the stellar.
void MissionCargoAtStellar(int16_t slot, int16_t stellar);
