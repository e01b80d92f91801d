// The shipyard's filter: keys, clicks on the grid and the buttons, the movie
// preview's time and the mission offers that come due.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionOffers.h"
#include "game/player/FlightKeys.h"
#include "game/player/Offers.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/Movies.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/ShipInfo.h"
#include "game/screens/Shipyard.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/TradeGrid.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

bool HireMode() { return ShipyardMode == kShipyardHireMode; }

// Marks the items from Buy to Info for redrawing, since the picture, figures, description and
// button states can all change with the selection, then selects the cell and redraws at once. Cell
// -1 clears the selection.
void Select(DialogRecord* dialog, int16_t cell)
{
    for (int16_t item = kShipyardBuyItem; item <= kShipyardInfoItem; ++item) InvalDialogItem(dialog, item);
    SelectShipyardCell(cell);
    RedrawDialogs(false);
}

bool FilterKey(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    // Leaving and buying answer only to a fresh key press. A held key arrives as an auto-key event
    // and falls through to the grid movement, so holding the key down cannot buy repeatedly.
    if (event.what == kKeyDownEvent) {
        if (c == kReturnChar || c == kEscapeChar) {
            *itemHit = kShipyardDoneItem;
            return true;
        }
        if (c == (HireMode() ? 'h' : 'b')) {
            *itemHit = kShipyardBuyItem;
            return true;
        }
    }
    // The movement works on copies, so Shipyard changes only when the key really was a grid key.
    int16_t scroll = Shipyard.scroll;
    int16_t cell = Shipyard.cell;
    if (MoveTradeGridSelection(c, ShipyardListCount(), &scroll, &cell)) {
        // The scroll is stored before the cell is selected, because a cell stands for a class only
        // together with it: scroll 4 and cell 2 mean list entry 6.
        Shipyard.scroll = scroll;
        const int16_t index = static_cast<int16_t>(scroll + cell);
        const int16_t shown = cell >= 0 && index < ShipyardListCount() ? ShipyardList[index] : int16_t{-1};
        if (shown != Shipyard.selection) {
            Select(dialog, cell);
        } else {
            // The same class is still selected, so only its place in the grid is updated; going
            // through Select would reload the description and restart the preview.
            Shipyard.cell = cell;
            InvalDialog(dialog);
            RedrawDialogs(false);
        }
        return true;
    }
    // These keys are looked up through the flight key settings, and each is ignored while its own
    // dialog is already open.
    if (FlightKeyDown(kStarMapKey) && OpenDialogs.starMap == nullptr) {
        *itemHit = kShipyardMapItem;
    } else if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) {
        *itemHit = kShipyardPlayerInfoItem;
    } else if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kShipyardMissionsItem;
    } else {
        return false;
    }
    return true;
}

// A click on another cell selects it, and one past the end of the list clears the selection. The
// second click of a pair lands on the cell already selected, so it skips Select and goes on to
// open the ship information.
void ClickGrid(DialogRecord* dialog, int16_t cell)
{
    const int16_t index = static_cast<int16_t>(Shipyard.scroll + cell);
    const bool filled = index < ShipyardListCount();
    if (cell != Shipyard.cell) Select(dialog, filled ? cell : int16_t{-1});
    if (ShipyardDoubleClick(filled ? cell : int16_t{-1}, TickCount()) && Shipyard.selection >= 0) {
        DrawShipyard();
        ShowShipInfo(Shipyard.selection, Shipyard.descriptionPictureID);
        InvalDialog(dialog);
    }
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const int16_t cell = TradeGridCellAt(event.where);
    if (cell >= 0) ClickGrid(dialog, cell);
    // Redrawn before the buttons are tracked, so that they already show the state that belongs to
    // a selection made by this same press.
    DrawShipyard();
    const ButtonBarRow bar = ShipyardButtonBar(HireMode());
    const int16_t button = TrackButtonBar(dialog, bar, ShipyardBarState(), event.where);
    *itemHit = button >= 0 && button < bar.count ? bar.items[button] : int16_t{-1};
    return true;
}

}  // namespace

bool ShipyardFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    SetPortDialogPort(dialog);
    // The first byte is the text's length. A waiting departure text closes the shipyard through
    // the Done item, whatever the event was.
    if (PendingDepartureText[0] > 0) {
        event->what = kMouseDownEvent;
        *itemHit = kShipyardDoneItem;
        return true;
    }
    ServiceShipMovie();
    *itemHit = -1;
    // Recomputed for each event, before any drawing or button tracking below reads canBuy.
    ShipyardCanBuy();
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(dialog, *event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: DrawShipyard(); return true;
        default: break;
    }
    // Reached only by events not handled above, so an offer never displaces a key, a press or an
    // update. Hire mode leaves offers alone.
    if (!HireMode() && MissionOfferDue()) {
        *itemHit = kShipyardPictureItem;
        return true;
    }
    return false;
}
