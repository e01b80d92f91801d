// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// The movie of the given name (length-prefixed) played full screen.
void PlayMovieFullScreen(const uint8_t* name, bool doubleSize, bool fade);

// The mission information screen.
void DoMissionInfoDialog();

// The outfitter and the shipyard of the stellar landed on; the shipyard in
// ShipyardMode 0 buys ships, 1 hires escorts.
void DoOutfitter();
void DoShipyard();
extern int16_t ShipyardMode;

// The movie of a description record, played full screen.
void PlayDescMovie(int16_t descId);
