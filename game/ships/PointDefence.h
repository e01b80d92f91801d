// A ship's point defence: its guns that shoot down homing missiles aimed at
// it or its leader, and hostile fighters. Game thread only.
#pragma once

#include <cstdint>

// Fires the ship's first ready point-defence weapon at the nearest missile
// in reach, else at the nearest hostile fighter it can see; nothing during a
// hyperspace jump or without a target.
void FirePointDefence(int16_t slot);
