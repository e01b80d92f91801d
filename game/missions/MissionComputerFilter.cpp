// The mission computer's events: keys and presses become the items they
// stand for; the arrow keys and Tab move the selection through the list.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionComputer.h"
#include "game/player/FlightKeys.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenText.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StatusMessage.h"

#include "platform/Forbidden.h"

namespace {

// Bounds the Down arrow only: with the selection at 999 or above FilterKey no longer takes that
// key, while Tab still moves on.
constexpr int16_t kLastSelectableRow = 999;

// Gives 0 when there is no list, which lets the selection functions return before they use the
// list pointer.
int16_t RowCount()
{
    const ListRecord* list = MissionComputer.list;
    return list != nullptr ? static_cast<int16_t>(list->dataBounds.bottom) : int16_t{0};
}

// With row 3 at the top and 5 rows visible, the last visible row is 3 + 5 - 1 = 7. The list is
// read without a null check when the row is 0 or more, so callers test RowCount first.
bool IsLastVisibleRow(int16_t row)
{
    const ListRecord* list = MissionComputer.list;
    return row >= 0 && row == list->scrollRow + ListVisibleRows(list) - 1;
}

// Wraps at the end: with 10 rows, row 9 leads to row 0, and no selection (-1) also leads to row 0.
// When the old row is the last one visible the list scrolls one row first; SelectComputerRow then
// auto-scrolls to the new row, which covers the wrap.
void SelectNextRow()
{
    const int16_t rows = RowCount();
    if (rows == 0) return;
    const int16_t old = MissionComputerSelection;
    if (IsLastVisibleRow(old)) LScroll(0, 1, MissionComputer.list);
    SelectComputerRow(old + 1 < rows ? static_cast<int16_t>(old + 1) : int16_t{0});
}

// With nothing selected the last row is taken.
void SelectPreviousRow()
{
    const int16_t rows = RowCount();
    if (rows == 0) return;
    const int16_t old = MissionComputerSelection;
    if (old < 0) {
        SelectComputerRow(static_cast<int16_t>(rows - 1));
        return;
    }
    // Mirrors SelectNextRow: leaving the top visible row scrolls back by one first, and row 0
    // wraps to the last row.
    if (old == MissionComputer.list->scrollRow) LScroll(0, -1, MissionComputer.list);
    SelectComputerRow(old > 0 ? static_cast<int16_t>(old - 1) : static_cast<int16_t>(rows - 1));
}

// The star-map, player-information and mission-list keys, unless their
// screen is open already.
int16_t ItemOfFlightKey()
{
    // The first match wins, so the star map goes before player information, and that before the
    // mission list. A result of 0 means no key applied.
    if (FlightKeyDown(kStarMapKey) && OpenDialogs.starMap == nullptr) return kComputerMapItem;
    if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) return kComputerPlayerInfoItem;
    if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) return kComputerMissionsItem;
    return 0;
}

// The flight keys are asked for before the event's character is looked at, so a flight key bound
// to a letter used below takes precedence over it. The result is true when the key was used up;
// itemHit is written only when the key stands for an item.
bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    const int16_t item = ItemOfFlightKey();
    if (item != 0) {
        *itemHit = item;
        return true;
    }
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    // Closing and accepting need a fresh key press. Auto-key events skip this block, so a held key
    // can repeat only the movement keys below, never an accept.
    if (event.what == kKeyDownEvent) {
        if (c == kReturnChar || c == kEscapeChar || c == 'l') {
            *itemHit = kComputerCloseItem;
            return true;
        }
        // Without a selected row the letter falls through and is reported as not handled.
        if (c == 'a' && MissionComputerSelection >= 0) {
            *itemHit = kComputerAcceptItem;
            return true;
        }
    }
    if (c == kTabChar || (c == kDownArrowChar && MissionComputerSelection < kLastSelectableRow)) {
        SelectNextRow();
        return true;
    }
    if (c == kUpArrowChar) {
        SelectPreviousRow();
        return true;
    }
    return false;
}

// The scroll strip counts as part of the list because LClick is given presses in both.
bool InListArea(DialogRecord* dialog, Point where)
{
    const Rect list = DialogItemRect(dialog, kComputerListItem);
    const Rect strip = DialogItemRect(dialog, kComputerScrollItem);
    return PtInRect(where.h, where.v, &list) || PtInRect(where.h, where.v, &strip);
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    ListRecord* list = MissionComputer.list;
    if (list != nullptr && InListArea(dialog, event.where)) {
        LClick(event.where, event.modifiers, list);
        // The row is read only after LClick has dealt with the press. A value outside 0 to
        // RowCount() - 1 becomes -1, which SelectComputerRow treats as no selection.
        const int16_t row = list->selected.v;
        SelectComputerRow(row >= 0 && row < RowCount() ? row : int16_t{-1});
    }
    // The repaint comes before the buttons are tracked, so the screen already shows the new
    // selection and whether Accept is enabled.
    DrawMissionBriefing();
    switch (TrackButtonBar(dialog, kMissionComputerButtonBar, MissionComputerBarState(), event.where)) {
        case 0: *itemHit = kComputerAcceptItem; break;
        case 1: *itemHit = kComputerCloseItem; break;
        default: break;
    }
    // A press counts as handled even when it hit no button; itemHit then keeps the value it came
    // with.
    return true;
}

}  // namespace

// Returns true when the event has been dealt with and false to leave it to the caller. A pending
// departure text is looked at before the event's type, so any event at all can close the dialog
// then.
bool MissionComputerFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    // A message waiting for flight closes the computer at once.
    if (PendingDepartureText[0] != 0) {
        *itemHit = kComputerCloseItem;
        return true;
    }
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: DrawMissionBriefing(); return true;
        default: return false;
    }
}
