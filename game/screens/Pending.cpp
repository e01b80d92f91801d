// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include "game/screens/StarMapDrawing.h"

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// DrawStarMap, DrawStarMapQuick, DrawMapContent, MapPoint, DrawNavMapPanel
void DrawStarMap(bool) {}
void DrawStarMapQuick(int16_t, int16_t) {}
void DrawMapContent(const Rect&) {}
Point MapPoint(const Rect&, int32_t, int32_t) { return Point{}; }
void DrawNavMapPanel() {}

// PlayMovieFullScreen, RedrawPlanetDialogs
void PlayMovieFullScreen(const uint8_t*, bool, bool) {}
void RedrawPlanetDialogs() {}

// DrawEscortOrdersPanel
void DrawEscortOrdersPanel() {}

// DoStarMap, DoPlayerInfo, DoMissionInfoDialog
void DoStarMap() {}
void DoPlayerInfo() {}
void DoMissionInfoDialog() {}

// ResetNavMapPanel, TargetNextRouteHop
void ResetNavMapPanel() {}
void TargetNextRouteHop() {}

// DoSpaceport, LoadSpaceportPicture, PlayDescMovie
void DoSpaceport(int16_t) {}
void LoadSpaceportPicture(int16_t) {}
void PlayDescMovie(int16_t) {}

// DoHailShip, HailPlanet, DoBoarding
void DoHailShip(int16_t) {}
void HailPlanet(int16_t) {}
void DoBoarding() {}

// AdvanceRoute
void AdvanceRoute() {}
