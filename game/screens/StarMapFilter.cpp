/*
 * Turns the events of the open map dialog into item hits or direct map changes. StarMapFilter
 * sends keys to FilterKey and presses to FilterPress; closing, finding and zooming are passed back
 * through itemHit, while scrolling, centring and cycling destinations happen here and invalidate
 * the dialog items they affect. The zoom permissions are derived from MapScale, so they are
 * recomputed before the button bar or the zoom code reads them. Idle events drive the stepwise
 * refinement of the government overlay.
 */
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightSounds.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapPress.h"
#include "game/screens/StarMapState.h"
#include "game/screens/ScreenUtilities.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

uint8_t MapZoomInAllowed = 1;
uint8_t MapZoomOutAllowed = 1;
uint8_t MapRouteShown = 0;

namespace {

// The two factors undo each other but for rounding: 0.5625 zooms out to about 0.75, and zooming in
// from there gives about 0.5625 again.
constexpr double kZoomInFactor = 0.75;
constexpr double kZoomOutFactor = 1.333333;
constexpr double kClosestZoomedScale = 0.5;
constexpr double kWidestZoomedScale = 2.0;
constexpr int32_t kArrowScrollStep = 10;

// The arrow keys as the platform delivers them.
constexpr uint8_t kMapLeftChar = 0x96;
constexpr uint8_t kMapRightChar = 0x15;
constexpr uint8_t kMapUpChar = 0x0B;
constexpr uint8_t kMapDownChar = 0x0A;

void InvalPanesAndMap(DialogRecord* dialog)
{
    InvalDialogItem(dialog, kStarMapUpperPaneItem);
    InvalDialogItem(dialog, kStarMapAreaItem);
    InvalDialogItem(dialog, kStarMapLowerPaneItem);
}

void CycleDestination(DialogRecord* dialog, bool backwards)
{
    // When the destination could not change, nothing is redrawn. Otherwise the map and both panes
    // follow the new selection, and the status display follows the ship's new target.
    if (!CycleJumpDestination(backwards)) return;
    InvalPanesAndMap(dialog);
    DrawStatus();
    RedrawDialogs(false);
}

void CentreOnPlayer(DialogRecord* dialog)
{
    PlayFlightSound(kNoticeSound, 1);
    const int16_t here = GetCurrentSystem();
    // With the player's system outside the table the scroll stays where it is, since there are no
    // coordinates to go to.
    if (SystemInTable(here)) ScrollMapTo(SystemAt(here).x, SystemAt(here).y);
    MapSelectedSystem = here;
    InvalPanesAndMap(dialog);
    RestartOverlay(dialog);
}

void ScrollByArrow(DialogRecord* dialog, int32_t dx, int32_t dy)
{
    // The step is in universe units, so its size on screen depends on the scale: 10 units are 20
    // pixels at scale 0.5 and 5 at 2.0. The selection is untouched, so the panes need no redraw.
    ScrollMapTo(StarMapCenter.h + dx, StarMapCenter.v + dy);
    InvalDialogItem(dialog, kStarMapAreaItem);
    RestartOverlay(dialog);
}

bool FilterKey(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    // The low byte of the message holds the character. It is lower-cased so that the letter
    // commands work with Shift or Caps Lock. Branches that test keyDown ignore auto-repeat;
    // cycling, zooming and scrolling repeat while the key is held.
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    const bool keyDown = event.what == kKeyDownEvent;
    if (keyDown && (c == kReturnChar || c == kEscapeChar)) {
        *itemHit = kStarMapCloseItem;
    } else if ((c == kTabChar || c == '\\') && !PlayerLanded) {
        CycleDestination(dialog, (event.modifiers & kShiftKeyBit) != 0);
    } else if (keyDown && (c == 'c' || c == kSpaceChar)) {
        CentreOnPlayer(dialog);
    } else if (c == '-') {
        *itemHit = kStarMapZoomOutItem;
    } else if (c == '+' || c == '=') {
        *itemHit = kStarMapZoomInItem;
    } else if (c == kMapLeftChar || c == kMapRightChar) {
        ScrollByArrow(dialog, c == kMapLeftChar ? -kArrowScrollStep : kArrowScrollStep, 0);
    } else if (c == kMapUpChar || c == kMapDownChar) {
        ScrollByArrow(dialog, 0, c == kMapUpChar ? -kArrowScrollStep : kArrowScrollStep);
    } else if (keyDown && (c == 'f' || c == 's')) {
        *itemHit = kStarMapFindItem;
    } else if (keyDown && FlightKeyDown(kStarMapKey)) {
        // The map key pressed again closes the map.
        *itemHit = kStarMapCloseItem;
    } else {
        // False leaves the key to the dialog's own handling; true means it was dealt with here,
        // even when itemHit was not set.
        return false;
    }
    return true;
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const Rect area = MapArea(dialog);
    if (PtInRect(event.where.h, event.where.v, &area)) {
        *itemHit = kStarMapAreaItem;
        return true;
    }
    RedrawDialogs(false);
    const ButtonBarRow row = StarMapButtonBar(Prefs.starMapSwitch != 0);
    const int16_t button = TrackButtonBar(dialog, row, StarMapBarState(), event.where);
    // A press that ends on no button leaves itemHit as the caller had it, but still counts as
    // handled.
    if (button >= 0 && button < row.count) *itemHit = row.items[button];
    return true;
}

}  // namespace

void UpdateMapZoomPermissions()
{
    // The limits test the present scale, not the next one, so the last step may pass them: 0.5625
    // still allows zooming in and gives 0.421875, where zooming in stops.
    MapZoomInAllowed = MapScale > kClosestZoomedScale ? 1 : 0;
    MapZoomOutAllowed = MapScale < kWidestZoomedScale ? 1 : 0;
}

double ZoomedMapScale(bool in)
{
    UpdateMapZoomPermissions();
    // A forbidden zoom returns the scale unchanged, and MapScale itself is not written here;
    // storing the result is up to the caller.
    if (in) return MapZoomInAllowed != 0 ? MapScale * kZoomInFactor : MapScale;
    return MapZoomOutAllowed != 0 ? MapScale * kZoomOutFactor : MapScale;
}

ButtonBarState StarMapBarState()
{
    UpdateMapZoomPermissions();
    // One bit per button: three are enabled unconditionally, the others follow the zoom limits and
    // the route. At scale 0.5625 without a route this gives 0x37; after one zoom in, 0x33.
    uint16_t enabled = 0x1 | 0x10 | 0x20;
    if (MapZoomOutAllowed != 0) enabled |= 0x2;
    if (MapZoomInAllowed != 0) enabled |= 0x4;
    if (MapRouteShown != 0) enabled |= 0x8;
    return ButtonBarState{enabled, 0};
}

bool StarMapFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    UpdateMapZoomPermissions();
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(dialog, *event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: RedrawDialogs(false); return true;
        case kNullEvent:
            // The area is invalidated only when the refinement reports a change, so an idle map is
            // not redrawn for nothing.
            if (Prefs.starMapSwitch != 0 && RefineGovernmentOverlay(MapArea(dialog))) {
                InvalDialogItem(dialog, kStarMapAreaItem);
            }
            // The fine pass goes a system a pass: the passes must keep coming.
            dialog->workPending = GovernmentOverlayRefining();
            return false;
        default: return false;
    }
}
