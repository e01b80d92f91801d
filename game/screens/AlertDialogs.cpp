#include "game/screens/AlertDialogs.h"

#include <cstring>

#include "game/data/Setup.h"
#include "game/player/GameCursor.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/ScreenHooks.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "platform/PlatformCore.h"
#include "platform/Text.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Alerts.h"
#include "toolbox/Dialogs.h"
#include "toolbox/EventServices.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

uint8_t EnteredText[256] = {};

namespace {

constexpr int16_t kNoteDialog = 3000;
constexpr int16_t kTextDialog = 3001;
constexpr int16_t kQuestionDialog = 3002;
constexpr int16_t kOKItem = 1;
constexpr int16_t kTextItem = 3;
constexpr int16_t kNoItem = 5;
constexpr int16_t kEntryItem = 5;
constexpr int16_t kCancelItem = 6;
// Every event but the update events.
constexpr int16_t kFlushMask = static_cast<int16_t>(0xFF7F);

DialogItem* Item(DialogRecord* dialog, int16_t n)
{
    DialogItem* item = nullptr;
    GetDialogItem(dialog, n, nullptr, &item, nullptr);
    return item;
}

// A failure met at start-up, before the game has made its window port, is
// still drawn on the display, which is up from the display mode on: a dialog
// drawn into a port without pixels would wait, unseen, for an answer.
// False while there is no display to draw on.
bool WindowPortOnDisplay()
{
    if (!GameWindowExists() || gDisplay.target == nullptr) return false;
    if (GameWindowPort.pixMap.baseAddr == nullptr) {
        const Rect display{0, 0, static_cast<int16_t>(gDisplay.height), static_cast<int16_t>(gDisplay.width)};
        NewCWindow(&display);
    }
    return true;
}

// Null when the dialog cannot be made, or could never be answered because no
// window is up yet to show it; the caller fills its texts. Esc presses the
// cancel item (0: the dialog's only button).
DialogRecord* OpenAlert(int16_t dialogID, int16_t cancelItem)
{
    OpenDialogs.alert = nullptr;
    if (!WindowPortOnDisplay()) return nullptr;
    DialogRecord* dialog = GetNewDialog(dialogID, nullptr, nullptr);
    OpenDialogs.alert = dialog;
    if (dialog == nullptr) return nullptr;
    SetDialogDefaultItem(dialog, kOKItem);
    SetDialogCancelItem(dialog, cancelItem);
    DrawDialogItems(dialog);
    DialogButtonsHook(dialog, dialog, 1);
    return dialog;
}

// Takes the events typed before the alert came up away, so that a key meant
// for the screen behind does not answer it.
void BeginAlertInput()
{
    FlushEvents(kFlushMask, 0);
    ShowGameCursor();
}

// One pass of the dialog a frame until an item comes.
int16_t NextItem()
{
    for (;;) {
        int16_t item = 0;
        ModalDialog(nullptr, &item);
        if (item != 0) return item;
        WaitFrameTicks(1);
    }
}

void CloseAlert(DialogRecord* dialog)
{
    DrawIntoScreenFrame(GameWorld);
    DisposeDialog(dialog);
    OpenDialogs.alert = nullptr;
    DrawIntoScreenFrame(GameWorld);
}

}  // namespace

void ShowNoteAlert(int16_t, const uint8_t* text)
{
    DialogRecord* dialog = OpenAlert(kNoteDialog, 0);
    if (dialog == nullptr) {
        char message[256];
        PascalToCString(message, text);
        ShowAlert("", message);
        return;
    }
    SetDialogItemText(Item(dialog, kTextItem), text);
    BeginAlertInput();
    while (NextItem() != kOKItem) {}
    CloseAlert(dialog);
}

bool AskYesNo(const uint8_t* text)
{
    DialogRecord* dialog = OpenAlert(kQuestionDialog, kNoItem);
    if (dialog == nullptr) return false;
    SetDialogItemText(Item(dialog, kTextItem), text);
    BeginAlertInput();
    int16_t item = 0;
    do {
        item = NextItem();
    } while (item != kOKItem && item != kNoItem);
    CloseAlert(dialog);
    return item == kOKItem;
}

bool AskForText(const uint8_t* prompt, const uint8_t* initialText, int16_t maxLength)
{
    DialogRecord* dialog = OpenAlert(kTextDialog, kCancelItem);
    if (dialog == nullptr) return false;
    DialogItem* entry = Item(dialog, kEntryItem);
    SetDialogItemText(Item(dialog, kTextItem), prompt);
    SetDialogItemText(entry, initialText);
    // Selection ends are exclusive: characters 0 to 254 are the whole text.
    SelectDialogItemText(dialog, kEntryItem, 0, kMaxEditTextLength);
    BeginAlertInput();
    bool confirmed = false;
    for (;;) {
        const int16_t item = NextItem();
        if (item == kCancelItem) break;
        if (item != kOKItem) continue;
        uint8_t text[256];
        GetDialogItemText(entry, text);
        if (text[0] <= maxLength) {
            confirmed = true;
            break;
        }
        SysBeep(0);
        SelectDialogItemText(dialog, kEntryItem, 0, maxLength);
    }
    GetDialogItemText(entry, EnteredText);
    CloseAlert(dialog);
    return confirmed;
}
