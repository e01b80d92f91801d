/*
 * Turns raw events into the item numbers RunBar acts on. BarFilter looks first for a pending
 * departure, then at keys and clicks, then at the offer clock, and last at updates. A true result
 * means the event is dealt with, though not that an item was chosen.
 */
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionOffers.h"
#include "game/player/FlightKeys.h"
#include "game/player/Util.h"
#include "game/screens/Bar.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kOfferPause = 30;
constexpr int16_t kOfferPauseSpread = 30;

bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event.message & 0xFF));
    // The player's flight keys are tested before the fixed letters: if the star map is bound to N,
    // that key opens the map and not the news.
    if (FlightKeyDown(kStarMapKey)) {
        *itemHit = kBarMapItem;
    } else if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) {
        *itemHit = kBarInfoItem;
    } else if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kBarMissionsItem;
    } else if (c == kReturnChar || c == kEscapeChar) {
        *itemHit = kBarLeaveItem;
    } else if (c == 'e' || c == 'h') {
        *itemHit = kBarHireItem;
    } else if (c == 'g' || c == 'r') {
        *itemHit = kBarGamblingItem;
    } else if (c == 'n' || c == 'w') {
        *itemHit = kBarNewsItem;
    } else {
        return false;
    }
    return true;
}

// Only leave, gambling, news and hiring answer; the two unused places do not.
int16_t ButtonItem(int16_t button)
{
    // The places match the bits of BarBarState's mask, so a change to one needs the same change in
    // the other.
    switch (button) {
        case 0: return kBarLeaveItem;
        case 1: return kBarGamblingItem;
        case 2: return kBarNewsItem;
        case 4: return kBarHireItem;
        default: return 0;
    }
}

}  // namespace

bool BarFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    // A message waiting for take-off ends the visit at once.
    if (PendingDepartureText[0] != 0) {
        *itemHit = kBarLeaveItem;
        return true;
    }
    if (event->what == kKeyDownEvent) return FilterKey(*event, itemHit);
    if (event->what == kMouseDownEvent) {
        const int16_t item = ButtonItem(TrackButtonBar(dialog, kBarButtonBar, BarBarState(), event->where));
        // A click that hits no live button leaves the item as it was but still counts as handled.
        if (item != 0) *itemHit = item;
        return true;
    }
    const uint32_t now = TickCount();
    if (now >= NextOfferTick) {
        *itemHit = kBarOfferItem;
        // RandomInt(30) gives 0 to 29, so the next offer is 30 to 59 ticks away. Setting it here
        // keeps the clock from firing again on the next event.
        NextOfferTick = now + kOfferPause + static_cast<uint32_t>(RandomInt(kOfferPauseSpread));
        return true;
    }
    if (event->what != kUpdateEvent) return false;
    RedrawDialogs(false);
    return true;
}
