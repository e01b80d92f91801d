// The landing clearance the player is using. The landing sequence writes both
// words; the stellar defences and the stellar display read them. Game thread
// only.
#pragma once

#include <cstdint>

// The stellar whose clearance is in use, -1 none.
extern int16_t ApproachStellar;
// -1 no clearance; 0 granted but not yet near; from 750 cleared to land,
// counting up by one per frame until the clearance runs out.
extern int16_t ApproachCount;
