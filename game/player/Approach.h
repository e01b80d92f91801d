// The landing clearance the player is using and the landing under way. The
// landing sequence writes these; the stellar defences, the stellar display and
// the spaceport screens read them. Game thread only.
#pragma once

#include <cstdint>

// The stellar whose clearance is in use, -1 none.
extern int16_t ApproachStellar;
// -1 no clearance; 0 granted but not yet near; from 750 cleared to land,
// counting up by one per frame until the clearance runs out.
extern int16_t ApproachCount;

// The stellar where mission offers were last prepared; -1 makes the next
// landing prepare new ones.
extern int16_t LastLandedStellar;
// The stellar landed on, read by the spaceport screens.
extern int16_t CurrentStellar;
// The requested stellar is a station rather than a planet (picks the texts).
extern bool StationFlag;
// Set while the ship is down at a stellar.
extern bool LandedAtStellar;
// Set by the story language when it moves the player's system and leaves the
// ship where it is: the take-off that ends the stay at a stellar then keeps
// the ship's coordinates. Cleared when a landing begins.
extern bool KeepPositionOnTakeOff;
