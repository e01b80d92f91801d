// The outfitter's filter: keys over the grid and the buttons, presses on the
// grid's cells and the button bar, and the mission offers that come due while
// the screen is open.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionOffers.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyTests.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/Outfitter.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/TradeGrid.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

// Turns the dialog's events into item numbers. OutfitterFilter brings the flags up to date and
// passes keys to FilterKey and presses to FilterPress; both move the grid selection themselves but
// only report buying, selling and leaving for the caller to carry out. A true result means the
// event was dealt with, with -1 as the item when nothing is to be done. Keys that stand for Done,
// Buy and Sell are rewritten as mouse presses, so later code sees them as presses on those
// buttons.
void ReportPress(EventRecord* event, int16_t item, int16_t* itemHit)
{
    event->what = kMouseDownEvent;
    *itemHit = item;
}

// The outfit is compared, not the cell, so a grid key that leaves the same outfit chosen causes no
// redraw.
void ShowNewSelection(DialogRecord* dialog, int16_t before)
{
    SelectGridOutfit();
    if (OutfitSelection == before) return;
    InvalDialog(dialog);
    RedrawDialogs(false);
}

// The order matters: the map and mission keys come first, each only while its window is closed,
// and grid movement is tried before the letters b and s. Return counts only when first pressed,
// not when repeating, while Escape counts either way. The letters are reported whatever the flags
// say; SellOutfitUnits tests CanSellOutfit itself.
bool FilterKey(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    ClearKeyLatch();
    // The low byte of a key event's message holds the character.
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
    if (FlightKeyDown(kStarMapKey) && OpenDialogs.starMap == nullptr) {
        *itemHit = kOutfitterMapItem;
    } else if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kOutfitterMissionsItem;
    } else if ((event->what == kKeyDownEvent && c == kReturnChar) || c == kEscapeChar) {
        ReportPress(event, kOutfitterDoneItem, itemHit);
    } else if (const int16_t before = OutfitSelection;
               MoveTradeGridSelection(c, ListedOutfits(), &GridScroll, &GridCell)) {
        ShowNewSelection(dialog, before);
    } else if (c == 'b') {
        ReportPress(event, kOutfitterBuyItem, itemHit);
    } else if (c == 's') {
        ReportPress(event, kOutfitterSellItem, itemHit);
    } else {
        return false;
    }
    return true;
}

void SelectCell(DialogRecord* dialog, int16_t cell)
{
    // A cell past the list's end selects nothing: with 7 outfits listed and the grid scrolled by
    // 4, cell 3 means index 7 and becomes -1.
    const bool listed = cell >= 0 && GridScroll + cell < ListedOutfits();
    const int16_t newCell = listed ? cell : int16_t{-1};
    if (newCell == GridCell) return;
    GridCell = newCell;
    SelectGridOutfit();
    // The items whose look depends on the selection; the map and missions buttons are left out.
    for (const int16_t item :
         {kOutfitterDoneItem, kOutfitterSellItem, kOutfitterGridItem, kOutfitterDescriptionItem, kOutfitterBuyItem,
          kOutfitterPictureItem, kOutfitterInfoItem, kOutfitterScrollUpItem, kOutfitterScrollDownItem}) {
        InvalDialogItem(dialog, item);
    }
}

// A press inside the grid but on no cell falls through to the button bar.
bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    Rect grid{};
    GetDialogItem(dialog, kOutfitterGridItem, nullptr, nullptr, &grid);
    if (PtInRect(event.where.h, event.where.v, &grid)) {
        const int16_t cell = TradeGridCellAt(event.where);
        if (cell >= 0) {
            SelectCell(dialog, cell);
            return true;
        }
    }
    RedrawDialogs(false);
    const ButtonBarState state = OutfitterBarState();
    const int16_t button = TrackButtonBar(dialog, kOutfitterButtonBar, state, event.where);
    // A press on a disabled button is swallowed: it reports -1 but still counts as handled.
    const bool counts = button >= 0 && button < kOutfitterButtonBar.count && (state.enabled & (1U << button)) != 0;
    *itemHit = counts ? kOutfitterButtonBar.items[button] : int16_t{-1};
    return true;
}

}  // namespace

bool OutfitterFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    SetPortDialogPort(dialog);
    // A pending departure text reports Done for whatever event arrives, ahead of all other
    // handling.
    if (PendingDepartureText[0] > 0) {
        ReportPress(event, kOutfitterDoneItem, itemHit);
        return true;
    }
    *itemHit = -1;
    UpdateOutfitterFlags();
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(dialog, event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: DrawOutfitter(); return true;
        default: break;
    }
    // Reached only by events the switch does not take, so a due offer waits while keys, presses
    // and updates are handled.
    if (MissionOfferDue()) {
        *itemHit = kOutfitterPictureItem;
        return true;
    }
    return false;
}
