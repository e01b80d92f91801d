// The item accessors, the dialog's geometry and the game's hooks.

#include <algorithm>
#include <cstring>

#include "platform/Events.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/DialogsInternal.h"
#include "toolbox/EventServices.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

// In force until SetDialogHooks is called, and again after it is given null. The null idleMusic
// makes IdleDialogMusic do nothing.
constexpr DialogHooks kDefaultHooks{nullptr, nullptr, {0, 0, 0}, {65535, 65535, 65535}};
DialogHooks gHooks = kDefaultHooks;

// Key codes of the modifier keys, left and right.
constexpr uint32_t kLeftShiftKey = 42;
constexpr uint32_t kRightShiftKey = 54;
constexpr uint32_t kLeftControlKey = 29;
constexpr uint32_t kRightControlKey = 107;
constexpr uint32_t kLeftAltKey = 56;
constexpr uint32_t kRightAltKey = 111;

// Writes length + 1 bytes and no terminator. The length must fit the one-byte prefix, so at most
// 255.
void CopyPString(const char* text, int32_t length, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(length);
    if (length > 0) std::memcpy(out + 1, text, static_cast<size_t>(length));
}

}  // namespace

// The hooks are copied, so the caller's struct may go away afterwards; the functions it points to
// must remain callable.
void SetDialogHooks(const DialogHooks* hooks) { gHooks = hooks != nullptr ? *hooks : kDefaultHooks; }

const DialogHooks& GetDialogHooks() { return gHooks; }

void IdleDialogMusic()
{
    if (gHooks.idleMusic != nullptr) gHooks.idleMusic();
}

// Item numbers start at 1, so item 1 is items[0]. Zero, used for "no item" in the focus, default
// and cancel fields, gives null like any number out of range.
DialogItem* DialogItemAt(DialogRecord* dialog, int32_t n)
{
    if (dialog == nullptr || n < 1 || n > dialog->itemCount) return nullptr;
    return &dialog->items[n - 1];
}

bool IsPassiveItemKind(int32_t kind)
{
    // Tab passes over these kinds when CanTakeTabFocus looks for the next item.
    return kind == kUserItem || kind == kStaticTextItem || kind == kIconItem || kind == kPictureItem;
}

int32_t ItemTextLength(const DialogItem* item)
{
    return item != nullptr && item->text != nullptr ? static_cast<int32_t>(std::strlen(item->text)) : 0;
}

// The copy is made before the old text is freed, so a failed allocation returns false with the
// item unchanged, and text may even point into the item's old text. Overlong text is cut at
// kMaxEditTextLength. Empty text is stored as null, which ItemTextLength counts as 0. The
// selection is left to the caller.
bool ReplaceItemText(DialogItem* item, const char* text, int32_t length)
{
    length = std::clamp(length, 0, kMaxEditTextLength);
    char* copy = nullptr;
    if (length > 0) {
        copy = NewPtr(static_cast<size_t>(length) + 1);
        if (copy == nullptr) return false;
        std::memcpy(copy, text, static_cast<size_t>(length));
        copy[length] = '\0';
    }
    if (item->text != nullptr) DisposePtr(item->text);
    item->text = copy;
    return true;
}

void ClampSelection(DialogItem* item)
{
    const int32_t length = ItemTextLength(item);
    // The start is settled first because it is the lower bound for the end. With length 3, a
    // selection of 5 to 9 becomes 3 to 3, and 2 to 1 becomes 2 to 2.
    item->minimum = std::clamp(item->minimum, 0, length);
    item->maximum = std::clamp(item->maximum, item->minimum, length);
}

void FreeItemData(DialogItem* item)
{
    if (item->text != nullptr) DisposePtr(item->text);
    if (item->menu != nullptr) DisposePtr(reinterpret_cast<Ptr>(item->menu));
    // One image field serves both kinds, so the kind must still be intact here to pick the
    // matching release call.
    if (item->kind == kIconItem) DisposeCIcon(item->image);
    if (item->kind == kPictureItem) KillPicture(item->image);
    item->text = nullptr;
    item->menu = nullptr;
    item->image = nullptr;
}

void MarkRedraw(DialogItem* item)
{
    if (item != nullptr && item->dialog != nullptr) item->dialog->redraw = true;
}

void GetDialogItem(DialogRecord* dialog, int16_t n, int16_t* kind, DialogItem** item, Rect* rect)
{
    // A number out of range reports kind 0, a null item and an empty rectangle. Each output may be
    // null when the caller doesn't want it.
    DialogItem* found = DialogItemAt(dialog, n);
    if (kind != nullptr) *kind = found != nullptr ? static_cast<int16_t>(found->kind) : 0;
    if (item != nullptr) *item = found;
    if (rect != nullptr) *rect = found != nullptr ? found->rect : Rect{0, 0, 0, 0};
}

// Only the rectangle is taken over; the kind and item arguments are ignored.
void SetDialogItem(DialogRecord* dialog, int16_t n, int16_t, DialogItem*, const Rect* rect)
{
    DialogItem* item = DialogItemAt(dialog, n);
    if (item == nullptr || rect == nullptr) return;
    item->rect = *rect;
    dialog->redraw = true;
}

void GetDialogItemText(const DialogItem* item, uint8_t* out)
{
    if (out == nullptr) return;
    // The empty string is written first, so a missing item or text still gives the caller a valid
    // result. The buffer must hold the prefix and the whole text, 256 bytes at the most.
    out[0] = 0;
    if (item != nullptr && item->text != nullptr) CopyPString(item->text, ItemTextLength(item), out);
}

void SetItemTextKeepSelection(DialogItem* item, const uint8_t* text)
{
    if (item == nullptr || text == nullptr) return;
    // The result is not needed: if the allocation fails the old text stays, and the clamp below
    // measures whichever text the item now has.
    ReplaceItemText(item, reinterpret_cast<const char*>(text + 1), text[0]);
    // A shorter text must not leave the selection behind its end, where the
    // next Backspace or Delete would write.
    if (item->kind == kEditTextItem) ClampSelection(item);
    MarkRedraw(item);
}

void SetDialogItemText(DialogItem* item, const uint8_t* text)
{
    if (item == nullptr || text == nullptr) return;
    SetItemTextKeepSelection(item, text);
    // The whole new text ends up selected, so the next Backspace clears it. This must follow the
    // replacement, as the length is that of the stored text.
    if (item->kind == kEditTextItem) {
        item->minimum = 0;
        item->maximum = ItemTextLength(item);
    }
}

void SetControlTitle(DialogItem* item, const uint8_t* title)
{
    if (item == nullptr || title == nullptr || (item->kind != kButtonItem && item->kind != kCheckBoxItem)) return;
    ReplaceItemText(item, reinterpret_cast<const char*>(title + 1), title[0]);
    MarkRedraw(item);
}

void GetMenuItemText(const DialogItem* item, int16_t n, uint8_t* out)
{
    if (out == nullptr) return;
    out[0] = 0;
    if (item == nullptr || item->kind != kPopupMenuItem || item->menu == nullptr) return;
    if (n < 1 || n > item->menu->count) return;
    const char* text = item->menu->entries[n - 1].text;
    // The search stops one byte short of the array's size, so an entry without a terminator can't
    // be read past its end.
    CopyPString(text, static_cast<int32_t>(strnlen(text, sizeof item->menu->entries[0].text - 1)), out);
}

void SelectDialogItemText(DialogRecord* dialog, int16_t n, int16_t start, int16_t end)
{
    DialogItem* item = DialogItemAt(dialog, n);
    if (item == nullptr) return;
    // The raw values go in first and are then fitted to the text, so 0 to 32767 selects
    // everything. The item should be an edit field, as other controls keep their range in these
    // two fields.
    item->minimum = start;
    item->maximum = end;
    ClampSelection(item);
    dialog->focusItem = n;
    dialog->redraw = true;
}

int16_t GetControlValue(const DialogItem* item) { return item != nullptr ? static_cast<int16_t>(item->value) : 0; }

void SetControlValue(DialogItem* item, int16_t value)
{
    if (item == nullptr) return;
    // Raising the upper bound to at least 1 keeps the clamp's bounds in order for an empty menu,
    // which then gets the value 1.
    if (item->kind == kPopupMenuItem) {
        // A pop-up's minimum is its show-list flag: its range is its entries.
        item->value = std::clamp<int32_t>(value, 1, std::max(item->maximum, 1));
    } else {
        // The minimum is applied last and so wins if the range is reversed, a case std::clamp does
        // not allow. In a range of 0 to 1, a value of 7 becomes 1.
        item->value = std::max<int32_t>(std::min<int32_t>(value, item->maximum), item->minimum);
    }
    MarkRedraw(item);
}

void ClearControlHilite(DialogItem* item)
{
    if (item == nullptr) return;
    // A button with shown at 0 is also passed over when ReturnItem and EscapeItem look for a
    // button by themselves.
    item->shown = 0;
    MarkRedraw(item);
}

void SetDialogDefaultItem(DialogRecord* dialog, int16_t n)
{
    if (dialog == nullptr) return;
    // Zero hands the choice back to ReturnItem, which then tries item 1.
    dialog->defaultItem = n;
    dialog->redraw = true;
}

void SetDialogCancelItem(DialogRecord* dialog, int16_t n)
{
    if (dialog != nullptr) dialog->cancelItem = n;
}

void InvalDialog(DialogRecord* dialog)
{
    if (dialog != nullptr) dialog->redraw = true;
}

// There is no partial redraw: the item number here and the rectangle below are ignored and the
// whole dialog is marked.
void InvalDialogItem(DialogRecord* dialog, int16_t) { InvalDialog(dialog); }

void InvalDialogRect(DialogRecord* dialog, const Rect*) { InvalDialog(dialog); }

void SetPortDialogPort(DialogRecord* dialog)
{
    if (dialog != nullptr) BeginOffscreenDrawing(&dialog->buffer);
}

GrafPort* GetDialogPort(DialogRecord* dialog) { return dialog != nullptr ? dialog->buffer.port : nullptr; }

GrafPort* GetDialogWindow(DialogRecord*) { return &GameWindowPort; }

Rect GetDialogPortBounds(const DialogRecord* dialog) { return dialog != nullptr ? dialog->localRect : Rect{}; }

Point DialogMouse(const DialogRecord* dialog)
{
    Point where{};
    GetMouse(&where);
    // Turns window coordinates into the dialog's own: 110 across in a dialog whose left edge is
    // 100 gives 10. Without a dialog the window coordinates are returned as they are.
    if (dialog != nullptr) {
        where.h = Wrap16(where.h - dialog->windowRect.left);
        where.v = Wrap16(where.v - dialog->windowRect.top);
    }
    return where;
}

void GetDialogMouse(Point* where)
{
    if (where != nullptr) *where = DialogMouse(CurrentDialog());
}

void MoveDialog(DialogRecord* dialog, int16_t dh, int16_t dv)
{
    if (dialog == nullptr) return;
    // The buffer and localRect start at 0, 0 wherever the dialog stands, so only windowRect moves.
    OffsetRect(&dialog->windowRect, dh, dv);
    dialog->redraw = true;
}

void ResizeDialogBuffer(DialogRecord* dialog, int16_t width, int16_t height, bool redraw)
{
    if (dialog == nullptr) return;
    if (width == RectWidth(dialog->localRect) && height == RectHeight(dialog->localRect)) return;
    const Rect local{0, 0, height, width};
    OffscreenBuffer fresh{};
    // The new buffer is made before the old one is given up, so on failure the dialog keeps its
    // old size and picture.
    if (NewOffscreen(&fresh, 0, 16, &local) != kNoErr) return;
    GrafPort* current = nullptr;
    GetPort(&current);
    // Must be asked before the old buffer is disposed of. If its port was the current one, the new
    // port takes its place below; otherwise drawing would go on in a port that is gone.
    const bool wasCurrent = current == dialog->buffer.port;
    DisposeOffscreen(&dialog->buffer);
    dialog->buffer = fresh;
    if (wasCurrent) SetPort(fresh.port);
    dialog->localRect = local;
    dialog->windowRect.right = Wrap16(dialog->windowRect.left + width);
    dialog->windowRect.bottom = Wrap16(dialog->windowRect.top + height);
    // The old picture is not copied across, so a caller passing false has to draw the contents
    // itself.
    if (redraw) dialog->redraw = true;
}

void SetDialogVisible(DialogRecord* dialog, bool visible)
{
    if (dialog == nullptr) return;
    dialog->visible = visible;
    // The screen is brought up to date at once rather than on the next ModalDialog pass.
    RedrawBehindDialogs(true);
    PresentScreen();
}

uint16_t GetModifierKeys()
{
    uint16_t modifiers = 0;
    // The left and right keys share one bit, and the state is that of the moment of the call.
    if (TestKeyMap(kLeftShiftKey) || TestKeyMap(kRightShiftKey)) modifiers |= kShiftKeyBit;
    if (TestKeyMap(kLeftControlKey) || TestKeyMap(kRightControlKey)) modifiers |= kControlKeyBit;
    if (TestKeyMap(kLeftAltKey) || TestKeyMap(kRightAltKey)) modifiers |= kOptionKeyBit;
    return modifiers;
}
