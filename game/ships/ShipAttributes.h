// What a ship can take, from its class, and for the player's ship from the
// outfits owned, or for another ship from its person and AI type.
// Game thread only.
#pragma once

#include <cstdint>

// The player's ship (slot 0): the class's maximum armour plus that of every
// owned outfit, never below 0. Another ship: the class's, times its person's
// strength multiplier when it has one above 0, and a third more for a
// follower (AI type 5). 0 for a slot or class outside the tables.
float GetMaxArmor(int16_t slot);
