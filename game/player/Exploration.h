// Systems and nebulae the player has seen, and the search for a stellar that
// can take in a stranded pilot. Game thread only.
#pragma once

#include <cstdint>

// Raises the explored level of every system within the jumps of the system
// (and of their chain bases) to the level, then shows on the map every
// explored active system and the active variants of its links.
void ExploreWithinJumps(int16_t systemIndex, int16_t jumps, int16_t level);
// Marks the unexplored nebulae over the system's map point as explored and
// runs their expressions.
void ExploreNebulae(int16_t systemIndex);
// The nearest shipyard stellar, by jumps over explored map-shown systems,
// that welcomes the player; never one of the system itself; -1 none.
int16_t FindRescueStellar(int16_t systemIndex);
