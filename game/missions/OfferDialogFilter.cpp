// The offer dialog's filter: the screen keys, Return and the buttons' first
// letters, the paging keys, the arrows held down and the button bar.
#include "game/missions/ActiveMissionsDialog.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/ScreenText.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/TextPane.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

// The label's first character folded to lower case; 0 for an empty label.
uint8_t Letter(const uint8_t* label) { return label[0] > 0 ? LowerCaseKey(label[1]) : 0; }

// The screen keys open their screen unless it is open already.
int16_t ScreenKeyItem(int16_t code)
{
    // Returning 0 means that no item was chosen, which lets FilterKey go on to Return and the
    // letters. That also happens when the screen is already open.
    if (code == GameKeys[kStarMapKey] && OpenDialogs.starMap == nullptr) return kOfferMapItem;
    if (code == GameKeys[kPlayerInfoKey] && OpenDialogs.playerInfo == nullptr) return kOfferPlayerInfoItem;
    if (code == GameKeys[kMissionInfoKey] && MissionInfoDialog == nullptr) return kOfferMissionsItem;
    return 0;
}

int16_t LetterItem(uint8_t character)
{
    const uint8_t accept = Letter(AcceptButtonText);
    const uint8_t refuse = Letter(RefuseButtonText);
    const uint8_t typed = LowerCaseKey(character);
    // Two labels with the same first letter switch the letters off, since the choice would be
    // ambiguous. Rejecting 0 keeps a key without a character from matching an empty label.
    if (accept == refuse || typed == 0) return 0;
    if (typed == accept) return kOfferAcceptItem;
    // The refuse letter does nothing while the offer cannot be refused.
    if (typed == refuse && OfferRefusable) return kOfferRefuseItem;
    return 0;
}

bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    // The message holds the character in its low byte and the key code in the next: 0x2E6D is key
    // 0x2E with character 0x6D.
    const auto code = static_cast<int16_t>((event.message >> 8) & 0xFF);
    const auto character = static_cast<uint8_t>(event.message & 0xFF);
    // Auto-repeat events skip this part, so holding Return or a letter down does not choose an
    // item again. They still reach the scroll keys below.
    if (event.what == kKeyDownEvent) {
        int16_t item = ScreenKeyItem(code);
        if (item == 0 && character == kReturnChar) item = kOfferAcceptItem;
        // The order sets precedence: a screen key wins over Return, and Return wins over a letter.
        if (item == 0) item = LetterItem(character);
        if (item != 0) {
            *itemHit = item;
            return true;
        }
    }
    return TextPaneScrollKey(&OfferText, kOfferPaneItems, character, itemHit);
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const ButtonBarRow row = MissionOfferButtonBar(OfferRefusable);
    const Rect up = DialogItemRect(dialog, kOfferUpItem);
    const Rect down = DialogItemRect(dialog, kOfferDownItem);
    // The arrows are tested before the bar, and only when the text can scroll that way; otherwise
    // the press goes on to the bar.
    if (OfferText.canScrollUp && PtInRect(event.where.h, event.where.v, &up)) {
        ScrollTextPaneWhileHeld(&OfferText, row, OfferBarState, 2, 1);
        return true;
    }
    if (OfferText.canScrollDown && PtInRect(event.where.h, event.where.v, &down)) {
        ScrollTextPaneWhileHeld(&OfferText, row, OfferBarState, 3, -1);
        return true;
    }
    RedrawDialogs(false);
    // Only buttons 0 and 1 name an item. For another result itemHit stays as it was, though the
    // press still counts as handled.
    const int16_t button = TrackButtonBar(dialog, row, OfferBarState(), event.where);
    if (button == 0) *itemHit = kOfferAcceptItem;
    if (button == 1) *itemHit = kOfferRefuseItem;
    return true;
}

}  // namespace

bool OfferDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    // The latch is cleared on every call, even when a null argument ends the filter at once.
    ClearKeyLatch();
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        // Handled without choosing an item, so itemHit is left alone.
        case kUpdateEvent: RedrawDialogs(false); return true;
        default: return false;
    }
}
