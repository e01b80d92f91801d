// The exchange's filter: keys, presses on the rows and the buttons, and the
// mission offers that come due while the screen is open.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionOffers.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyTests.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/ScreenUtilities.h"
#include "toolbox/EventServices.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

// Rows and buttons are marked together because ExchangeRow decides both which row is selected and
// whether Buy and Sell apply to it.
void InvalRowsAndButtons(DialogRecord* dialog)
{
    for (int16_t row = 0; row < kExchangeRows; ++row) {
        InvalDialogItem(dialog, static_cast<int16_t>(kExchangeFirstRowItem + row));
    }
    InvalDialogItem(dialog, kExchangeBuyItem);
    InvalDialogItem(dialog, kExchangeSellItem);
}

// Turns a key into an item number or a move of the selection; a move also returns true but leaves
// itemHit as it was. The flight keys are tested first, so they win when a letter matches too.
// Return and Escape count only on the first press, not on auto-repeat, so a key still held down
// cannot close the exchange.
bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    ClearKeyLatch();
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    if (FlightKeyDown(kStarMapKey)) {
        *itemHit = kExchangeMapItem;
    } else if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) {
        *itemHit = kExchangePlayerInfoItem;
    } else if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kExchangeMissionsItem;
    } else if (event.what == kKeyDownEvent && (c == kReturnChar || c == kEscapeChar)) {
        *itemHit = kExchangeDoneItem;
    } else if (c == kTabChar) {
        MoveExchangeSelection((event.modifiers & kShiftKeyBit) != 0);
    } else if (c == kDownArrowChar || c == kUpArrowChar) {
        MoveExchangeSelection(c == kUpArrowChar);
    } else if (c == 'b') {
        *itemHit = kExchangeBuyItem;
    } else if (c == 's') {
        *itemHit = kExchangeSellItem;
    } else {
        return false;
    }
    return true;
}

// The priced row under the point, -1 none.
int16_t PricedRowAt(DialogRecord* dialog, Point where)
{
    for (int16_t row = 0; row < kExchangeRows; ++row) {
        Rect rect{};
        GetDialogItem(dialog, static_cast<int16_t>(kExchangeFirstRowItem + row), nullptr, nullptr, &rect);
        // Rows without a price are passed over, so a press on one goes on to the button bar.
        if (RowPriced(row) && PtInRect(where.h, where.v, &rect)) return row;
    }
    return -1;
}

void SelectRow(DialogRecord* dialog, int16_t row)
{
    ExchangeRow = row;
    InvalRowsAndButtons(dialog);
    // Drawn at once, because FollowRowPress keeps control until the mouse comes up.
    RedrawDialogs(false);
}

void FollowRowPress(DialogRecord* dialog, int16_t row)
{
    SelectRow(dialog, row);
    while (StillDown() != 0) {
        Point mouse{};
        GetDialogMouse(&mouse);
        const int16_t over = PricedRowAt(dialog, mouse);
        // Off the priced rows the result is -1 and the last selection stays; the row already
        // selected is not drawn again.
        if (over >= 0 && over != ExchangeRow) SelectRow(dialog, over);
        // Nothing changes until the mouse moves or comes up.
        WaitForInput(NextTickMilliseconds());
    }
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const int16_t row = PricedRowAt(dialog, event.where);
    if (row >= 0) {
        FollowRowPress(dialog, row);
        // The selection is already made and drawn, so no item is reported.
        return false;
    }
    RedrawDialogs(false);
    // The bar gives a position, which its items table turns into an item number. A position
    // outside the table is reported as item -1, still as a handled press.
    const int16_t button = TrackButtonBar(dialog, kExchangeButtonBar, ExchangeBarState(), event.where);
    *itemHit = button >= 0 && button < kExchangeButtonBar.count ? kExchangeButtonBar.items[button] : int16_t{-1};
    return true;
}

}  // namespace

void MoveExchangeSelection(bool up)
{
    // Without a priced row the loop below would never end.
    if (FirstPricedRow() < 0) return;
    int16_t row = ExchangeRow;
    do {
        // Adding kExchangeRows - 1 steps back without going negative: up from row 0 gives 7 % 8 =
        // 7, down from row 7 gives 8 % 8 = 0. With a single priced row the loop comes back to it.
        row = static_cast<int16_t>((row + (up ? kExchangeRows - 1 : 1)) % kExchangeRows);
    } while (!RowPriced(row));
    ExchangeRow = row;
    if (ExchangeDialog != nullptr) InvalRowsAndButtons(ExchangeDialog);
}

bool ExchangeFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    SetPortDialogPort(dialog);
    // Tested before the switch, so a pending departure closes the exchange through Done whatever
    // the event was.
    if (PendingDepartureText[0] > 0) {
        event->what = kMouseDownEvent;
        *itemHit = kExchangeDoneItem;
        return true;
    }
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        default: break;
    }
    // Keys and presses have returned by now, so an offer is reported only on other events.
    if (MissionOfferDue()) {
        *itemHit = kExchangeReportItem;
        return true;
    }
    return false;
}
