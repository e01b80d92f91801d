// The state digest: a short record of the game's state that whole-program
// runs read back (docs/testing.md), one "key: value" a line. Records are
// named by their resource IDs (-1 for none); fractions have three decimals,
// so that the same state always reads the same. Game thread only.
#pragma once

#include <string>

// The record under the label: the date; once the ship table exists the
// player's system, position, velocity, heading, shield, armour, fuel, money
// and cargo; the outfits held; the running missions and their state; the
// legal record in the current system; every ship there (slot, class,
// government, position, goal); last the random generator's state.
std::string StateDigestText(const char* label);
