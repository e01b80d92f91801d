/*
 * Turns dialog events into item hits for the dossier: keys become pane or Done items, presses are
 * tracked on the button bar, and updates redraw. A true result tells the dialog that the event is
 * dealt with, and false leaves it to the default handling.
 */
#include "game/player/KeyBindings.h"
#include "game/player/FlightKeys.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/PlayerInfo.h"
#include "game/screens/PlayerInfoPanes.h"

#include "platform/Forbidden.h"

namespace {

int16_t PaneItem(int16_t pane) { return static_cast<int16_t>(kPlayerInfoFirstPaneItem + pane - 1); }

// Tab steps through the panes, shift-Tab back; both wrap around.
int16_t NextPane(bool backwards)
{
    // From the first pane backwards leads to the last; the comparisons also bring a number outside
    // the range back to an end.
    if (backwards) return PlayerInfoPane <= kStatusPane ? kRanksPane : static_cast<int16_t>(PlayerInfoPane - 1);
    return PlayerInfoPane >= kRanksPane ? kStatusPane : static_cast<int16_t>(PlayerInfoPane + 1);
}

bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    const auto character = static_cast<uint8_t>(event.message & 0xFF);
    const auto code = static_cast<int16_t>((event.message >> 8) & 0xFF);
    if (character == kTabChar) {
        *itemHit = PaneItem(NextPane((event.modifiers & kShiftKeyBit) != 0));
        return true;
    }
    // Tab was handled above for repeats too, so a held tab keeps stepping, while the closing keys
    // need a fresh press.
    if (event.what != kKeyDownEvent) return false;
    if (character == kReturnChar || character == kEscapeChar || code == GameKeys[kPlayerInfoKey]) {
        *itemHit = kPlayerInfoDoneItem;
        return true;
    }
    return false;
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    RedrawDialogs(false);
    // Uses the same state as the drawing, so a button that is not shown is not tracked as if it
    // were.
    const int16_t button = TrackButtonBar(dialog, kPlayerInfoButtonBar, PlayerInfoBarState(), event.where);
    // Without a valid button itemHit stays untouched, yet the press still counts as handled.
    if (button >= 0 && button < kPlayerInfoButtonBar.count) *itemHit = kPlayerInfoButtonBar.items[button];
    return true;
}

}  // namespace

bool PlayerInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: RedrawDialogs(false); return true;
        default: return false;
    }
}
