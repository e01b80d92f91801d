/*
 * Gets the message dialog's text ready, draws it and turns its events into item numbers.
 * PrepareMessageText has to run once the text is in MessageDialogText, since it ends the text,
 * records the dialog and lays out the pane. Drawing and event handling then share MessageText: its
 * scroll flags decide both how the button bar looks and which presses scroll.
 */
#include <algorithm>
#include <cstring>

#include "game/flow/GameFlags.h"
#include "game/player/FlightKeys.h"
#include "game/player/KeyBindings.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/ScreenText.h"
#include "game/screens/TextPane.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

char MessageDialogText[kMessageDialogTextSize];
MessageDialogState MessageText{};

namespace {

constexpr TextPaneItems kMessageItems{kMessageTextItem, kMessagePictureItem, kMessageUpItem, kMessageDownItem};

// Callers may fill every byte: the text is cut so that the return and the
// terminator still fit.
int32_t EndTextWithReturn()
{
    // The scan stops one byte short of the buffer's end, so text without a terminator is not read
    // past it. In a full buffer of N bytes this gives N - 1, the next line cuts it to N - 2, and
    // the return and the zero take the last two bytes.
    int32_t length = static_cast<int32_t>(strnlen(MessageDialogText, kMessageDialogTextSize - 1));
    length = std::min(length, kMessageDialogTextSize - 2);
    MessageDialogText[length] = '\r';
    MessageDialogText[length + 1] = '\0';
    // The length counts the return but not the terminator.
    return length + 1;
}

ButtonBarState BarState()
{
    // Bit 1 is set in every state, 2 stands for up and 4 for down, so text that scrolls both ways
    // gives 7. The second mask is 6, both scroll bits, when all the text fits.
    const auto bits =
        static_cast<uint16_t>(1 | (MessageText.canScrollUp ? 2 : 0) | (MessageText.canScrollDown ? 4 : 0));
    return ButtonBarState{bits, static_cast<uint16_t>(MessageText.textFits ? 6 : 0)};
}

}  // namespace

void PrepareMessageText(DialogRecord* dialog, bool withPicture)
{
    const int32_t length = EndTextWithReturn();
    MessageText.dialog = dialog;
    PrepareTextPane(&MessageText, MessageDialogText, length, kMessageTextItem,
                    {kMessageOKItem, kMessageUpItem, kMessageDownItem}, withPicture);
}

void DrawMessageDialog()
{
    if (MessageText.dialog == nullptr) return;
    DrawTextPaneFrames(MessageText);
    DrawButtonBar(MessageText.dialog, kMessageButtonBar, BarState(), -1);
    DrawTextPaneText(MessageText, kMessageItems);
}

namespace {

bool FilterKey(const EventRecord& event, int16_t* itemHit)
{
    // The key code is in bits 8 to 15 of the message and the character in the low byte.
    const auto code = static_cast<int16_t>((event.message >> 8) & 0xFF);
    const auto character = static_cast<uint8_t>(event.message & 0xFF);
    if (code == GameKeys[kStarMapKey]) {
        *itemHit = kMessageMapItem;
        return true;
    }
    // Auto-repeat events do not close the dialog; a held Return falls through to the scroll keys.
    if (event.what == kKeyDownEvent && (character == kReturnChar || character == kEscapeChar)) {
        *itemHit = kMessageOKItem;
        return true;
    }
    return TextPaneScrollKey(&MessageText, kMessageItems, character, itemHit);
}

bool FilterPress(DialogRecord* dialog, const EventRecord& event, int16_t* itemHit)
{
    const Rect up = DialogItemRect(dialog, kMessageUpItem);
    const Rect down = DialogItemRect(dialog, kMessageDownItem);
    // An arrow that cannot scroll falls through to the ordinary button tracking. Scrolling leaves
    // itemHit alone.
    if (MessageText.canScrollUp && PtInRect(event.where.h, event.where.v, &up)) {
        ScrollTextPaneWhileHeld(&MessageText, kMessageButtonBar, BarState, 1, 1);
    } else if (MessageText.canScrollDown && PtInRect(event.where.h, event.where.v, &down)) {
        ScrollTextPaneWhileHeld(&MessageText, kMessageButtonBar, BarState, 2, -1);
    } else {
        static constexpr int16_t kItemOfButton[3] = {kMessageOKItem, kMessageUpItem, kMessageDownItem};
        const int16_t button = TrackButtonBar(dialog, kMessageButtonBar, BarState(), event.where);
        // A negative button means none was chosen, and itemHit stays as the caller set it.
        if (button >= 0) *itemHit = kItemOfButton[button];
    }
    return true;
}

}  // namespace

bool MessageDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (dialog == nullptr || event == nullptr || itemHit == nullptr) return false;
    switch (event->what) {
        case kKeyDownEvent:
        case kAutoKeyEvent: return FilterKey(*event, itemHit);
        case kMouseDownEvent: return FilterPress(dialog, *event, itemHit);
        case kUpdateEvent:
            if (FlightEnded) FullRedrawPending = true;
            RedrawDialogs(false);
            return true;
        default: return false;
    }
}
