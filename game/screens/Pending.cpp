// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// PlayMovieFullScreen, RedrawPlanetDialogs
void PlayMovieFullScreen(const uint8_t*, bool, bool) {}
void RedrawPlanetDialogs() {}

// DrawEscortOrdersPanel
void DrawEscortOrdersPanel() {}

// DoPlayerInfo, DoMissionInfoDialog
void DoPlayerInfo() {}
void DoMissionInfoDialog() {}

// DoSpaceport, LoadSpaceportPicture, PlayDescMovie
void DoSpaceport(int16_t) {}
void LoadSpaceportPicture(int16_t) {}
void PlayDescMovie(int16_t) {}

// DoHailShip, HailPlanet, DoBoarding
void DoHailShip(int16_t) {}
void HailPlanet(int16_t) {}
void DoBoarding() {}
