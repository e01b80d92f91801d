/*
 * Runs the star map as a modal screen from opening to closing. Opening notes the overlay switch
 * and the jump target, tidies the route, loads the pictures and picks a selection; a loop then
 * turns dialog items into zooming, scrolling, selecting and route changes. The handlers change
 * shared map state such as MapScale and MapRouteShown, mark the affected items invalid and leave
 * the drawing to the dialog code. Closing frees the pictures and buffers and settles the player's
 * target from what was noted at opening.
 */
#include "game/screens/StarMap.h"

#include <cmath>
#include <initializer_list>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/player/Approach.h"
#include "game/player/DialogWrappers.h"
#include "game/player/FlightKeys.h"
#include "game/player/GameCursor.h"
#include "game/player/GateTravel.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/screens/DialogStep.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapPress.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapState.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

void DrawWholeStarMap() { DrawStarMap(false); }

void InvalItems(DialogRecord* dialog, std::initializer_list<int16_t> items)
{
    for (int16_t n : items) InvalDialogItem(dialog, n);
}

void LoadStarMapPictures()
{
    for (int n = 0; n < kNebulaCount; ++n) {
        // An undefined or unexplored nebula gets null pictures, which is how the drawing code
        // knows to leave it out.
        const bool shown = Nebulae != nullptr && Nebulae[n].defined != 0 && Nebulae[n].explored != 0;
        for (int k = 0; k < kNebulaPicturesEach; ++k) {
            // Picture IDs run on from nebula to nebula: picture 1 of nebula 2 is the first ID plus
            // twice kNebulaPicturesEach plus 1.
            const auto id = static_cast<int16_t>(kFirstNebulaPicture + kNebulaPicturesEach * n + k);
            NebulaPictures[n][k] = shown ? GetPicture(id) : nullptr;
        }
    }
    StarMapBackground = GetPicture(kStarMapBackgroundPicture);
}

void ReleaseStarMapPictures()
{
    for (auto& pictures : NebulaPictures) {
        // Taken by reference so that the table's own entry is cleared and no freed picture stays
        // reachable.
        for (DecodedImage*& picture : pictures) {
            KillPicture(picture);
            picture = nullptr;
        }
    }
    KillPicture(StarMapBackground);
    StarMapBackground = nullptr;
}

// The jump destination when one is chosen in flight, else where the player is.
int16_t OpeningSelection()
{
    const int16_t here = GetCurrentSystem();
    if (PlayerLanded || !ShipSlotInTable(0) || !SystemInTable(here)) return here;
    const ShipObject& player = Ships[0];
    // In link mode navTarget is an index into the current system's 16 links, not a system number:
    // 3 means links[3]. Any other mode or value selects the current system.
    if (player.navMode != kNavModeLink || player.navTarget < 0 || player.navTarget >= 16) return here;
    const int16_t linked = GetActiveEquivalentSystem(SystemAt(here).links[player.navTarget]);
    return linked != -1 ? linked : here;
}

void DragScroll(DialogRecord* dialog)
{
    Point start{};
    GetDialogMouse(&start);
    const Point startScroll = StarMapCenter;
    Point last = start;
    while (StillDown() != 0) {
        Point mouse{};
        GetDialogMouse(&mouse);
        // Measured from where the drag began, not from the last step, so the truncation does not
        // add up. MapScale is map units per pixel: at 0.5, a drag of 15 pixels to the right takes
        // a scroll of 100 to 100 - 7 = 93.
        ScrollMapTo(startScroll.h - static_cast<int32_t>(std::trunc((mouse.h - start.h) * MapScale)),
                    startScroll.v - static_cast<int32_t>(std::trunc((mouse.v - start.v) * MapScale)));
        // The step since the last pass is passed on so that a mouse at rest costs no drawing.
        DrawStarMapQuick(static_cast<int16_t>(mouse.h - last.h), static_cast<int16_t>(mouse.v - last.v));
        last = mouse;
        Delay(1, nullptr);
    }
    // Quick drawing leaves the government overlay out, so it is rebuilt once here for the final
    // position, and a full redraw follows if the map moved.
    RestartOverlay(dialog);
    if (StarMapCenter.h != startScroll.h || StarMapCenter.v != startScroll.v) {
        InvalDialog(dialog);
        RedrawDialogs(false);
    }
}

void PressMapArea(DialogRecord* dialog)
{
    Point mouse{};
    GetDialogMouse(&mouse);
    const bool shift = ShiftHeld();
    const int16_t e = MapHitTest(mouse, MapArea(dialog), shift);
    if (e == -1) {
        // Empty space starts a drag while the button is still down; a short click there does
        // nothing.
        if (StillDown() != 0) DragScroll(dialog);
        return;
    }
    InvalItems(dialog, {kStarMapUpperPaneItem, kStarMapAreaItem, kStarMapLowerPaneItem});
    // Shift plots a route hop. In gate mode no routes are plotted, so a shifted press chooses the
    // system like a plain one.
    if (shift && !GateMode) {
        if (!PlotRouteHop(e)) return;
        MapRouteShown = 1;
        InvalItems(dialog, {kStarMapAreaItem, kStarMapLowerPaneItem, kStarMapClearRouteItem});
        RedrawDialogs(false);
        return;
    }
    ChooseMapSystem(e);
    // While landed the work ends here: the items stay marked invalid for a later redraw, and the
    // flight status is left alone.
    if (PlayerLanded) return;
    DrawStatus();
    RedrawDialogs(false);
}

void ClearRoute(DialogRecord* dialog)
{
    ClearPlottedRoute();
    RouteNext = 1;
    MapRouteShown = 0;
    InvalItems(dialog, {kStarMapAreaItem, kStarMapLowerPaneItem, kStarMapClearRouteItem});
    RedrawDialogs(false);
    if (ShipSlotInTable(0)) Ships[0].navTarget = -1;
    // Set after the target is cleared and before DrawStatus, so the status drawing finds both the
    // mark and the new target.
    NavPanelDirty = true;
    DrawStatus();
}

void Zoom(DialogRecord* dialog, bool in)
{
    const double scale = ZoomedMapScale(in);
    // An exact comparison is enough, since a refused step returns the very same value.
    if (scale == MapScale) return;
    MapScale = scale;
    // Both panes, the map area and the two zoom buttons; the buttons are included because reaching
    // a limit changes which of them work.
    InvalItems(dialog, {2, 3, 4, 5, 6});
    RestartOverlay(dialog);
}

void RunStarMap(DialogRecord* dialog)
{
    bool done = false;
    while (!done) {
        // Assigned before the step, and the switch below can just turn it to true. A quit
        // confirmed during a step is therefore seen on the next pass, which is the last.
        done = QuitConfirmed;
        int16_t item = 0;
        ModalDialogStep(dialog, StarMapFilter, &item, nullptr);
        switch (item) {
            case kStarMapCloseItem: done = true; break;
            case kStarMapCursorItem:
                GameCursorHidden = 0;
                ShowGameCursor();
                break;
            case kStarMapOverlayItem:
                Prefs.starMapSwitch = Prefs.starMapSwitch != 0 ? 0 : 1;
                InvalItems(dialog, {kStarMapOverlayItem, kStarMapAreaItem});
                RestartOverlay(dialog);
                break;
            case kStarMapZoomOutItem: Zoom(dialog, false); break;
            case kStarMapZoomInItem: Zoom(dialog, true); break;
            case kStarMapClearRouteItem: ClearRoute(dialog); break;
            case kStarMapFindItem: FindSystemDialog(); break;
            case kStarMapAreaItem: PressMapArea(dialog); break;
            default: break;
        }
    }
}

void CloseStarMap(DialogRecord* dialog, uint8_t overlayAtOpen, int16_t targetAtOpen)
{
    ReleaseStarMapPictures();
    ReleaseMapBuffers();
    // The press that closed the map must not open it again.
    while (FlightKeyDown(kStarMapKey) && !QuitConfirmed) {
        SystemTask();
        Delay(1, nullptr);
    }
    // Copied out because the dialog is gone by the time the status bar test needs it.
    const Rect area = dialog->windowRect;
    DisposeDialog(dialog);
    StarMapDialog = nullptr;
    // Clearing this lets the spaceport's map key open the map again.
    OpenDialogs.starMap = nullptr;
    // The status bar needs drawing again just where the map reached over it: a right edge of 700
    // with the bar starting at 640 hid 60 pixels of it.
    if (!FlightEnded && area.right > StatusBarLeft()) DrawStatusBar(true);
    ShowGameCursor();
    RestoreJumpTarget(targetAtOpen);
    // Preferences are written if the overlay switch differs from its value at opening, and not
    // while landed or in the spaceport.
    if (OpenDialogs.spaceport == nullptr && !LandedAtStellar && Prefs.starMapSwitch != overlayAtOpen) SavePrefs();
    FlushEvents(0, 0);
}

}  // namespace

Rect MapArea(DialogRecord* dialog)
{
    Rect area{};
    GetDialogItem(dialog, kStarMapAreaItem, nullptr, nullptr, &area);
    return area;
}

void RestartOverlay(DialogRecord* dialog)
{
    if (Prefs.starMapSwitch != 0) StartGovernmentOverlay(MapArea(dialog));
}

// In gate mode away from the spaceport neither branch applies, and the target stays as the map
// left it.
void RestoreJumpTarget(int16_t targetAtOpen)
{
    if (OpenDialogs.spaceport != nullptr && LandedAtStellar) {
        if (ShipSlotInTable(0)) Ships[0].navTarget = targetAtOpen;
    } else if (!GateMode) {
        TargetNextRouteHop();
    }
}

void DoStarMapKeepingNav(int16_t navMode, int16_t navTarget)
{
    GateMode = false;
    DoStarMap();
    // Must follow DoStarMap, whose closing may set the target to the route's next hop. GateMode
    // stays false afterwards.
    Ships[0].navMode = navMode;
    Ships[0].navTarget = navTarget;
}

void DoStarMap()
{
    if (ScreenFaded) return;
    ShowGameCursor();
    DialogRecord* dialog = GetNewDialog(kStarMapDialogID, DrawWholeStarMap, StarMapFilter);
    if (dialog == nullptr) return;
    StarMapDialog = dialog;
    OpenDialogs.starMap = dialog;
    const uint8_t overlayAtOpen = Prefs.starMapSwitch;
    const int16_t targetAtOpen = ShipSlotInTable(0) ? Ships[0].navTarget : int16_t{-1};
    // Drawing divides by the scale, so zero or a negative value is replaced before anything uses
    // it.
    if (MapScale <= 0.0) MapScale = 1.0;
    CompactRoute();
    // Tested after CompactRoute so that it reflects the tidied route; gate mode hides the route.
    MapRouteShown = !GateMode && RouteHasHops() ? 1 : 0;
    LoadStarMapPictures();
    CollectMissionSystems();
    MapSelectedSystem = OpeningSelection();

    FlushEvents(0, 0);
    InvalDialog(dialog);
    RedrawDialogs(false);
    RestartOverlay(dialog);
    RunStarMap(dialog);
    CloseStarMap(dialog, overlayAtOpen, targetAtOpen);
}
