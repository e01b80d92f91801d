#include <cstring>

#include "game/data/Characters.h"
#include "game/data/Setup.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/NewPilot.h"
#include "game/player/GameCursor.h"
#include "game/player/Util.h"
#include "game/screens/ScreenHooks.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Alerts.h"
#include "toolbox/Dialogs.h"
#include "toolbox/EventServices.h"
#include "toolbox/ResType.h"
#include "toolbox/Resources.h"
#include "platform/Forbidden.h"

uint8_t NewPilotName[256] = {};
uint8_t NewPilotNickname[256] = {};
uint8_t NewPilotCharacter[256] = {};
uint8_t NewPilotGender[256] = {};

namespace {

constexpr int16_t kChoiceDialog = 3101;
constexpr int16_t kSingleStartDialog = 3102;
enum Item : int16_t { kOK = 1, kCancel = 2, kStrict = 4, kName = 8, kNickname = 9, kGender = 11, kCharacter = 13 };
// Every event but the update events.
constexpr int16_t kFlushMask = static_cast<int16_t>(0xFF7F);

bool Hidden(const uint8_t* name) { return name[0] > 0 && name[1] == '.'; }

// The number of starting characters whose names do not begin with ".", and
// the 1-based place among them of the named one (0 when it is not there).
int32_t CountVisibleCharacters(const uint8_t* wanted, int32_t* place)
{
    *place = 0;
    int32_t visible = 0;
    const int32_t count = CountResources(kResTypeChar);
    for (int32_t i = 1; i <= count; ++i) {
        Handle h = GetIndResource(kResTypeChar, i);
        if (h == nullptr) continue;
        uint8_t name[256] = {};
        GetResInfo(h, nullptr, nullptr, name);
        ReleaseResource(h);
        if (Hidden(name)) continue;
        ++visible;
        if (*place == 0 && wanted[0] > 0 && PStrEqual(name, wanted) == 0) *place = visible;
    }
    return visible;
}

DialogItem* Item(DialogRecord* dialog, int16_t n)
{
    DialogItem* item = nullptr;
    GetDialogItem(dialog, n, nullptr, &item, nullptr);
    return item;
}

// A name a pilot file's name can carry: nothing that ends the name early
// (the reader cuts it at '.') or makes it a folder path. Only the pilot's
// name becomes a file name; the nickname may hold any of these.
bool NameCharactersAllowed(const uint8_t* text)
{
    for (int i = 1; i <= text[0]; ++i) {
        const uint8_t c = text[i];
        if (c < 0x20 || c == 0x7F || c == '.' || c == ':' || c == '/' || c == '\\') return false;
    }
    return true;
}

// What the pilot name leaves once its leading "the " and its ";comment" go.
bool EmptyOnceStripped(const uint8_t* text)
{
    uint8_t copy[256];
    std::memcpy(copy, text, 256);
    StripLeadingThe(copy);
    StripNameComment(copy);
    return copy[0] == 0;
}

// Selects the text the player must mend and keeps the dialog open; true when
// the item's text is taken.
bool CheckName(DialogRecord* dialog, int16_t n)
{
    uint8_t text[256];
    GetDialogItemText(Item(dialog, n), text);
    if (text[0] > kMaxPilotNameLength) {
        SysBeep(0);
        SelectDialogItemText(dialog, n, 0, kMaxPilotNameLength);
        return false;
    }
    if (n == kName && (!NameCharactersAllowed(text) || EmptyOnceStripped(text))) {
        SysBeep(0);
        SelectDialogItemText(dialog, n, 0, kMaxEditTextLength);
        return false;
    }
    return true;
}

// The character pop-up's entries are its menu's own followed by the visible
// characters' names: the default character is counted from the first name.
void SelectDefaultCharacter(DialogItem* popup, int32_t visible)
{
    uint8_t wanted[256];
    FindDefaultStartingCharacter(wanted);
    int32_t place = 0;
    CountVisibleCharacters(wanted, &place);
    if (popup == nullptr || place == 0) return;
    const int32_t ownEntries = popup->maximum - visible;
    SetControlValue(popup, static_cast<int16_t>(ownEntries + place));
}

int16_t NextItem()
{
    for (;;) {
        int16_t item = 0;
        ModalDialog(nullptr, &item);
        if (item != 0) return item;
        WaitFrameTicks(1);
    }
}

void SelectedEntry(DialogRecord* dialog, int16_t n, uint8_t* out)
{
    DialogItem* item = Item(dialog, n);
    out[0] = 0;
    if (item != nullptr) GetMenuItemText(item, GetControlValue(item), out);
}

}  // namespace

bool NewPilotDialog(bool* strict)
{
    int32_t unused = 0;
    const uint8_t none[1] = {0};
    const int32_t visible = CountVisibleCharacters(none, &unused);
    // Without a window no one could ever answer it.
    if (!GameWindowExists()) return false;
    DialogRecord* dialog = GetNewDialog(visible < 2 ? kSingleStartDialog : kChoiceDialog, nullptr, nullptr);
    if (dialog == nullptr) return false;
    SetDialogDefaultItem(dialog, kOK);
    SetDialogCancelItem(dialog, kCancel);
    SetControlValue(Item(dialog, kStrict), *strict ? 1 : 0);
    SetDialogItemText(Item(dialog, kName), NewPilotName);
    SetDialogItemText(Item(dialog, kNickname), NewPilotNickname);
    SelectDialogItemText(dialog, kName, 0, kMaxEditTextLength);
    SelectDefaultCharacter(Item(dialog, kCharacter), visible);
    DrawDialogItems(dialog);
    DialogButtonsHook(dialog, dialog, 1);
    FlushEvents(kFlushMask, 0);
    ShowGameCursor();

    bool ok = false;
    for (;;) {
        const int16_t item = NextItem();
        if (item == kCancel) break;
        // The strict-play box ticks itself; its value is read on OK.
        if (item == kOK && CheckName(dialog, kName) && CheckName(dialog, kNickname)) {
            ok = true;
            break;
        }
    }
    if (ok) {
        GetDialogItemText(Item(dialog, kName), NewPilotName);
        GetDialogItemText(Item(dialog, kNickname), NewPilotNickname);
        *strict = GetControlValue(Item(dialog, kStrict)) != 0;
        SelectedEntry(dialog, kCharacter, NewPilotCharacter);
        SelectedEntry(dialog, kGender, NewPilotGender);
    }
    DrawIntoScreenFrame(GameWorld);
    DisposeDialog(dialog);
    DrawIntoScreenFrame(GameWorld);
    return ok;
}
