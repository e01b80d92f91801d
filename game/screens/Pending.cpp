// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// PlayMovieFullScreen, PlayDescMovie, PlayShipMovie, ServiceShipMovie,
// CloseShipMovie
void PlayMovieFullScreen(const uint8_t*, bool, bool) {}
void PlayDescMovie(int16_t) {}
void PlayShipMovie(DialogRecord*, const uint8_t*, const Rect&) {}
void ServiceShipMovie() {}
void CloseShipMovie() {}

// DrawEscortOrdersPanel
void DrawEscortOrdersPanel() {}

// DoMissionInfoDialog
void DoMissionInfoDialog() {}

// DoOutfitter
void DoOutfitter() {}

// DoHailShip, HailPlanet, DoBoarding
void DoHailShip(int16_t) {}
void HailPlanet(int16_t) {}
void DoBoarding() {}
