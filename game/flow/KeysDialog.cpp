/*
 * Edits the flight keys in a modal dialog. KeyConfigDialog fills the stored table with
 * SaveKeyBindings and then steps the dialog; the filter turns clicks into slot items and key
 * presses into table entries, and Act carries out the item that comes back. SelectedKeySlot links
 * them: it says where the next key goes and which slot DrawSlot shows inverted. Only an OK without
 * duplicates calls LoadKeyBindings and SavePrefs, so any other way out leaves the live keys alone.
 */
#include "game/flow/KeysDialog.h"

#include "game/data/Setup.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PrefsFile.h"
#include "game/player/DialogWrappers.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyTests.h"
#include "game/screens/DialogStep.h"
#include "platform/Text.h"
#include "platform/Ticks.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Alerts.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Fonts.h"
#include "toolbox/Pictures.h"
#include "toolbox/Ports.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

int16_t SelectedKeySlot = -1;

namespace {

constexpr int16_t kKeysDialogID = 4002;
enum KeysItem : int16_t {
    kOKItem = 1,
    kCancelItem = 2,
    kDefaultsItem = 3,
    kNamesItem = 4,
    kFirstSlotItem = 5,
};
// With 34 slots the items run from 5 to 38, so an item number less 5 is its slot.
constexpr int16_t kLastSlotItem = kFirstSlotItem + kKeyBindingCount - 1;
constexpr int16_t kNamesPicture = 139;
constexpr int16_t kGameTexts = 2002;
constexpr int16_t kNoNameEntry = 281;
constexpr int16_t kNameLeft = 5;
constexpr int16_t kNameBaseline = 15;

// Held only while KeyConfigDialog runs, and null otherwise. The dialog gets its draw routine
// before the picture is loaded, so DrawKeyConfig has to check for null.
DecodedImage* gNames = nullptr;

int16_t SlotItem(int16_t slot) { return static_cast<int16_t>(kFirstSlotItem + slot); }

Rect ItemRect(DialogRecord* dialog, int16_t n)
{
    Rect rect{};
    GetDialogItem(dialog, n, nullptr, nullptr, &rect);
    return rect;
}

// The first slot whose key another slot holds too, or -1.
int16_t FirstDuplicate()
{
    for (int16_t slot = 0; slot < kKeyBindingCount; ++slot) {
        if (IsKeyBound(KeyBindings.keys[slot], slot)) return slot;
    }
    return -1;
}

void Select(DialogRecord* dialog, int16_t slot)
{
    // The old slot must be invalidated before the number is overwritten, or it would stay drawn as
    // selected.
    if (SelectedKeySlot >= 0) InvalDialogItem(dialog, SlotItem(SelectedKeySlot));
    SelectedKeySlot = slot;
    if (slot >= 0) InvalDialogItem(dialog, SlotItem(slot));
}

void DrawSlot(DialogRecord* dialog, int16_t slot)
{
    DialogItem* item = nullptr;
    Rect box{};
    GetDialogItem(dialog, SlotItem(slot), nullptr, &item, &box);
    if (item == nullptr || item->shown == 0) return;
    const DialogHooks& colours = GetDialogHooks();
    const bool selected = slot == SelectedKeySlot;
    const RGBColor& ink = selected ? colours.white : colours.black;
    const RGBColor& paper = selected ? colours.black : colours.white;
    // PaintRect fills with the foreground colour, so the paper colour is set as foreground first
    // and the ink only afterwards, for the frame and the text.
    RGBForeColor(&paper);
    PaintRect(&box);
    RGBForeColor(&ink);
    FrameRect(&box);
    char name[kStringSize];
    GetKeyCodeName(name, sizeof name, KeyBindings.keys[slot]);
    uint8_t text[kStringSize];
    // A key without a name shows the fixed text of entry 281 instead of an empty box.
    if (name[0] != '\0')
        CToPascalString(text, name);
    else
        GetIndString(text, kGameTexts, kNoNameEntry);
    MoveTo(static_cast<int16_t>(box.left + kNameLeft), static_cast<int16_t>(box.top + kNameBaseline));
    DrawString(text);
    RGBForeColor(&colours.black);
}

// Takes the key into the selected slot and moves on; waits for its release
// (pumping, so that the release is seen) so that one press fills one slot.
void TakeKey(DialogRecord* dialog, int16_t code)
{
    KeyBindings.keys[SelectedKeySlot] = code;
    // After the last slot, (33 + 1) % 34 gives 0, so filling goes round to the first slot.
    Select(dialog, static_cast<int16_t>((SelectedKeySlot + 1) % kKeyBindingCount));
    while (IsKeyDown(code)) {
        SystemTask();
        WaitFrameTicks(1);
    }
}

// True when the dialog is done.
bool Act(DialogRecord* dialog, int16_t item)
{
    switch (item) {
        case kOKItem: {
            const int16_t duplicate = FirstDuplicate();
            if (duplicate >= 0) {
                // The first of the clashing slots is selected so that the next key pressed
                // replaces it, and the dialog stays open.
                Select(dialog, duplicate);
                SysBeep(0);
                return false;
            }
            LoadKeyBindings();
            SavePrefs();
            return true;
        }
        case kCancelItem: return true;
        case kDefaultsItem:
            SetDefaultKeys();
            InvalDialog(dialog);
            Select(dialog, 0);
            return false;
        default:
            // Item 0, which the filter reports for a key it has taken, matches nothing here and
            // changes nothing.
            if (item >= kFirstSlotItem && item <= kLastSlotItem)
                Select(dialog, static_cast<int16_t>(item - kFirstSlotItem));
            return false;
    }
}

}  // namespace

bool KeyConfigFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (event->what == kMouseDownEvent) {
        for (int16_t n = kFirstSlotItem; n <= kLastSlotItem; ++n) {
            const Rect rect = ItemRect(dialog, n);
            if (PtInRect(event->where.h, event->where.v, &rect)) {
                *itemHit = n;
                return true;
            }
        }
        // Not on a slot: the buttons act as in any dialog.
        return false;
    }
    // Without a selected slot the keyboard is left to the dialog's own handling.
    if (SelectedKeySlot < 0) return false;
    const int16_t code = GetPressedKey();
    if (code < 0) return false;
    TakeKey(dialog, code);
    *itemHit = 0;
    return true;
}

void DrawKeyConfig()
{
    DialogRecord* dialog = CurrentDialog();
    if (dialog == nullptr) return;
    const Rect area = ItemRect(dialog, kNamesItem);
    if (gNames != nullptr) DrawPicture(gNames, &area);
    for (int16_t slot = 0; slot < kKeyBindingCount; ++slot) DrawSlot(dialog, slot);
}

void KeyConfigDialog()
{
    DialogRecord* dialog = GetNewDialog(kKeysDialogID, DrawKeyConfig, KeyConfigFilter);
    if (dialog == nullptr) return;
    SetDialogCancelItem(dialog, kCancelItem);
    // Starts the edit copy from the live keys, which also discards what a cancelled dialog left in
    // the table.
    SaveKeyBindings();
    SelectedKeySlot = -1;
    gNames = GetPicture(kNamesPicture);
    InvalDialog(dialog);
    bool done = QuitConfirmed;
    while (!done) {
        int16_t item = 0;
        ModalDialogStep(dialog, KeyConfigFilter, &item, nullptr);
        if (item == 0) WaitFrameTicks(1);
        // Act comes first, so an OK in the same pass as a confirmed quit is still saved.
        done = Act(dialog, item) || QuitConfirmed;
    }
    DrawIntoScreenFrame(GameWorld);
    KillPicture(gNames);
    gNames = nullptr;
    DisposeDialog(dialog);
}
