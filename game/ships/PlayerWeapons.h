// The player's weapons and the outfits that grant them kept in step, and how
// many of an outfit the player's ship may hold. Game thread only.
#pragma once

#include <cstdint>

// The player's 256 weapon entries made afresh from the owned outfits: an
// outfit whose first effect is a weapon adds its count to that weapon's
// launchers, one whose first effect is ammunition to that weapon's
// ammunition. The player's attributes are then worked out again.
void RebuildPlayerWeapons();
// The reverse, after combat used ammunition or lost launchers: each outfit
// granting a weapon or its ammunition keeps at most what is left aboard, in
// outfit order; what remains aboard unclaimed goes to the first outfit that
// grants it. Negative counts become 0. The player's attributes are then
// worked out again.
void SyncOutfitsFromWeapons();
// True when the player cannot take one more of the outfit. held receives the
// limit that stopped it (or the owned count when none did), maximum the most
// of it the ship may hold. An outfit outside the table gives 0, 0 and true.
bool OutfitAtMaximum(int16_t outfit, int16_t* held, int16_t* maximum);
