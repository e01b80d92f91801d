// The star map screen (DLOG 2000): zoom, scroll, selection, the jump
// destination, route plotting, find and the government overlay switch; and
// the flight view's navigation map panel. Game thread only.
#pragma once

#include <cstdint>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"

constexpr int16_t kStarMapDialogID = 2000;
constexpr int16_t kStarMapCloseItem = 1;
constexpr int16_t kStarMapUpperPaneItem = 2;
constexpr int16_t kStarMapAreaItem = 3;
constexpr int16_t kStarMapZoomOutItem = 4;
constexpr int16_t kStarMapZoomInItem = 5;
constexpr int16_t kStarMapLowerPaneItem = 6;
constexpr int16_t kStarMapCursorItem = 7;
constexpr int16_t kStarMapClearRouteItem = 8;
constexpr int16_t kStarMapOverlayItem = 9;
constexpr int16_t kStarMapFindItem = 10;

// Recomputed before each draw and each filter call.
extern uint8_t MapZoomInAllowed;
extern uint8_t MapZoomOutAllowed;
// The route had hops when the map opened or got one since.
extern uint8_t MapRouteShown;

// Zoom in while the scale is above 0.5, out while it is below 2.0.
void UpdateMapZoomPermissions();
// The scale after one zoom step, or the same scale when refused.
double ZoomedMapScale(bool in);
// The bar's buttons as the map's state enables them.
ButtonBarState StarMapBarState();

// The map area's rectangle in the dialog.
Rect MapArea(DialogRecord* dialog);
// The government overlay built again for the map's new scale or scroll,
// when it is shown.
void RestartOverlay(DialogRecord* dialog);

// Nothing while the screen is faded out.
void DoStarMap();
// The ordinary map opened from a screen or a dialog: afterwards the player's
// navigation mode and target are the given ones again, whatever was chosen.
void DoStarMapKeepingNav(int16_t navMode, int16_t navTarget);
// On closing: opened from the spaceport, the target set before opening comes
// back; elsewhere (outside hypergate mode) the route's next hop becomes it.
void RestoreJumpTarget(int16_t targetAtOpen);
bool StarMapFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// DLOG 3005 in front of the map: a typed name selects and centres the best
// matching shown system.
void FindSystemDialog();
// The shown, explored system whose normalised name begins most like the
// query's, ties to the shorter name; -1 when none matches well enough
// (fewer than 2 characters, unless it is the only match). query is
// length-prefixed MacRoman.
int16_t FindBestSystem(const uint8_t* query);

// The running missions' destination systems into MapMissionSystems.
void CollectMissionSystems();
// The navigation map panel shown afresh on the jump target.
void ResetNavMapPanel();
