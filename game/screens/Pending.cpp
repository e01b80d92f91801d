// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// PlayMovieFullScreen
void PlayMovieFullScreen(const uint8_t*, bool, bool) {}

// DoMissionInfoDialog
void DoMissionInfoDialog() {}

// DoOutfitter, DoShipyard, ShipyardMode
void DoOutfitter() {}
void DoShipyard() {}
int16_t ShipyardMode = 0;

// PlayDescMovie
void PlayDescMovie(int16_t) {}
