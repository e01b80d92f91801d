// The spaceport's events: keys and presses become the item they stand for,
// and the stellar's own sound keeps its rhythm.
#include "game/data/Records.h"
#include "game/missions/ActiveMissionsDialog.h"
#include "game/data/GameSounds.h"
#include "game/player/FlightKeys.h"
#include "game/player/Util.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/Spaceport.h"
#include "game/screens/SpaceportVisit.h"
#include "game/screens/StatusMessage.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/Ticks.h"
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kSoundPauseTicks = 480;

// The press or key that leaves must not reach the dialog's own items.
bool Leave(EventRecord* event, int16_t* itemHit)
{
    // This changes the caller's record: code that looks at the event after the filter finds a
    // mouse press, even if Return or Escape was typed.
    event->what = kMouseDownEvent;
    *itemHit = kLeaveItem;
    return true;
}

// Expects a lower-case character; FilterKey converts it first. SpaceportBarState is not consulted,
// so a letter gives its item whether or not the matching button is enabled.
int16_t ItemOfCharacter(uint8_t c)
{
    switch (c) {
        case 'r':
        case 'f': return kRefuelItem;
        case 'c':
        case 't': return kExchangeItem;
        case 'o': return kOutfitterItem;
        case 's': return kShipyardItem;
        case 'n': return kMissionComputerItem;
        case 'b': return kBarItem;
        default: return -1;
    }
}

// The bound flight keys are tested before the letters, so a binding wins over a letter: with the
// star map bound to S, that key opens the map and not the shipyard. If the screen in question is
// already open, its test fails and the key goes on to be read as a character.
bool FilterKey(EventRecord* event, int16_t* itemHit)
{
    if (FlightKeyDown(kStarMapKey) && OpenDialogs.starMap == nullptr) {
        *itemHit = kStarMapItem;
        return true;
    }
    if (FlightKeyDown(kPlayerInfoKey) && OpenDialogs.playerInfo == nullptr) {
        *itemHit = kPlayerInfoItem;
        return true;
    }
    if (FlightKeyDown(kMissionInfoKey) && MissionInfoDialog == nullptr) {
        *itemHit = kMissionInfoItem;
        return true;
    }
    // The low byte of a key event's message holds the character code.
    const uint8_t c = LowerCaseKey(static_cast<uint8_t>(event->message & 0xFF));
    if (c == kReturnChar || c == kEscapeChar) return Leave(event, itemHit);
    const int16_t item = ItemOfCharacter(c);
    // False hands the key on to the dialog's usual handling, with the item still at the -1 that
    // SpaceportFilter set.
    if (item == -1) return false;
    *itemHit = item;
    return true;
}

// Consumes the press wherever it lands: off the landscape and off the buttons it still returns
// true, with item -1, which stands for no action.
bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    DrawSpaceport();
    Rect landscape{};
    GetDialogItem(dialog, kLandscapeItem, nullptr, nullptr, &landscape);
    if (PtInRect(event.where.h, event.where.v, &landscape)) {
        *itemHit = kLandscapeItem;
        return true;
    }
    // Tracking gets the same state that DrawSpaceport draws with, so the lit buttons are the ones
    // that respond. The range test keeps a result such as -1 from indexing the item table.
    const int16_t button = TrackButtonBar(dialog, kSpaceportButtonBar, SpaceportBarState(), event.where);
    *itemHit = button >= 0 && button < kSpaceportButtonBar.count ? kSpaceportButtonBar.items[button] : int16_t{-1};
    return true;
}

}  // namespace

void RearmStellarSound()
{
    // Ticks run at 60 a second, so the fixed 480 make 8 seconds and the random part adds up to
    // nearly 8 more. A draw of 120 gives 600 ticks, or 10 seconds.
    NextStellarSoundTick = TickCount() + kSoundPauseTicks + static_cast<uint32_t>(RandomInt(kSoundPauseTicks));
}

void RunStellarSound()
{
    if (StellarSound == nullptr || LandedStellar == nullptr) return;
    if ((LandedStellar->flags2 & kLoopingSoundStellar) != 0) {
        // A looping sound is kept alive by starting it again once no copy is playing; without the
        // count, copies would pile up at successive filter calls.
        if (Sound_CountPlaying(StellarSound) == 0) Sound_PlayEx(&StellarSoundRequest);
        return;
    }
    if (TickCount() < NextStellarSoundTick) return;
    Sound_PlayEx(&StellarSoundRequest);
    // The pause runs from the start of the sound, so a long sample shortens the silence after it.
    RearmStellarSound();
}

bool SpaceportFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    *itemHit = -1;
    // A message waiting for flight (a bar's departure text) ends the visit.
    if (PendingDepartureText[0] > 0) return Leave(event, itemHit);
    // Comes before the dispatch because a press or an update draws the button bar, which reads
    // this switch.
    UpdateMissionComputerAllowed();
    RunStellarSound();
    switch (event->what) {
        // RunStellarSound has already had its turn in this call, so a sound that was due still
        // plays; activation just puts off the next one.
        case kActivateEvent: RearmStellarSound(); return false;
        case kKeyDownEvent: return FilterKey(event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent: DrawSpaceport(); return true;
        default: return false;
    }
}
