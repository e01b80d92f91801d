// When a warship's government makes the player one of its candidates: by
// the legal record, by the class the player flies, or, for governments that
// attack everyone, by default. Slots are live AI ships whose government is in
// the table. Game thread only.
#pragma once

#include <cstdint>

// The government of the class the player flies; -1 none.
int16_t PlayerClassGovernment();

// The player is near (both axes within aggression x 600 whole units),
// visible and alive, and the player's record in the current system calls for
// an attack from the ship's government.
bool PlayerNoticedByRecord(int16_t slot);

// The government is an enemy of the government of the player's class; one
// time in 50 (the draw made only when the tests before it pass).
bool PlayerDrawnAsClassEnemy(int16_t slot);

// For a government that attacks everyone: the player is fair game unless the
// government spares the player, or it governs the player's system and the
// player's record there is 1 or more.
bool PlayerFairGameForAll(int16_t government);
