// One pass of a modal dialog: the dialog's coming to the front, then one
// event (a click, a key, the dialog's redraw or nothing), seen first by the
// filter, then given the standard behaviour of the item concerned.

#include "platform/Events.h"
#include "platform/Ticks.h"
#include "toolbox/DialogsInternal.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kCaretBlinkTicks = 15;

uint32_t gNextCaretToggle = 0;

// The next key-down word, dropping key-up words; 0 when none is waiting.
uint16_t TakeKeyDown()
{
    for (;;) {
        const uint16_t word = GetKeyEvent();
        if (word == 0 || (word & kKeyUpFlag) == 0) return word;
    }
}

void BlinkCaret(DialogRecord* dialog)
{
    const uint32_t now = TickCount();
    if (now <= gNextCaretToggle) return;
    gNextCaretToggle = now + kCaretBlinkTicks;
    CaretVisible = !CaretVisible;
    dialog->redraw = true;
}

bool CanTakeTabFocus(DialogRecord* dialog, const DialogItem& item)
{
    return !IsPassiveItemKind(item.kind) && SectRect(&item.rect, &dialog->localRect, nullptr);
}

void MoveFocus(DialogRecord* dialog, bool backwards)
{
    const int32_t count = dialog->itemCount;
    if (count == 0) return;
    const int32_t start = dialog->focusItem;
    int32_t n = start;
    for (int32_t step = 0; step < count; ++step) {
        n = backwards ? (n <= 1 ? count : n - 1) : (n >= count ? 1 : n + 1);
        if (n == start) return;
        if (CanTakeTabFocus(dialog, dialog->items[n - 1])) {
            dialog->focusItem = n;
            return;
        }
    }
}

bool IsShownButton(const DialogItem* item) { return item != nullptr && item->kind == kButtonItem && item->shown != 0; }

// Return presses the default item. A dialog whose screen named none takes
// item 1 when it is a button: every item list keeps its confirming button
// first.
int32_t ReturnItem(DialogRecord* dialog)
{
    if (dialog->defaultItem != 0) return dialog->defaultItem;
    return IsShownButton(DialogItemAt(dialog, 1)) ? 1 : 0;
}

// Esc presses the cancel item. A dialog whose screen named none can only be
// left through its button when it has a single one.
int32_t EscapeItem(DialogRecord* dialog)
{
    if (dialog->cancelItem != 0) return dialog->cancelItem;
    int32_t only = 0;
    for (int32_t n = 1; n <= dialog->itemCount; ++n) {
        if (!IsShownButton(DialogItemAt(dialog, n))) continue;
        if (only != 0) return 0;
        only = n;
    }
    return only;
}

int16_t HandleKey(DialogRecord* dialog, uint8_t key, uint16_t modifiers)
{
    int16_t itemHit = 0;
    if (key == kTabChar) {
        MoveFocus(dialog, (modifiers & kShiftKeyBit) != 0);
    } else if (key == kReturnChar) {
        itemHit = static_cast<int16_t>(ReturnItem(dialog));
    } else if (key == kEscapeChar) {
        itemHit = static_cast<int16_t>(EscapeItem(dialog));
    } else if (DialogItem* item = DialogItemAt(dialog, dialog->focusItem); item != nullptr) {
        switch (item->kind) {
            case kEditTextItem:
                HandleEditKey(item, key, modifiers);
                itemHit = static_cast<int16_t>(item->number);
                break;
            case kButtonItem:
                if (key == kSpaceChar) itemHit = static_cast<int16_t>(item->number);
                break;
            case kCheckBoxItem:
                if (key == kSpaceChar) item->value = item->value == 0 ? 1 : 0;
                break;
            case kPopupMenuItem:
                if (key == kUpArrowChar && item->value > 1) --item->value;
                if (key == kDownArrowChar && item->value < item->maximum) ++item->value;
                break;
            default: break;
        }
    }
    dialog->redraw = true;
    return itemHit;
}

// The click, key, update or null event of a pass: the item hit. *idle tells
// whether the pass had nothing to do: a null event that hit nothing and left
// the filter no work pending.
int16_t HandleNextEvent(DialogRecord* dialog, DialogFilterProc filter, uint16_t modifiers, Point where, bool* idle)
{
    int16_t itemHit = 0;
    if (MouseClickBits != 0) {
        MouseClickBits = 0;
        return HandleClick(dialog, filter, modifiers);
    }
    if (const uint16_t word = TakeKeyDown(); word != 0) {
        const uint16_t what = KeyEventRepeats() ? kAutoKeyEvent : kKeyDownEvent;
        EventRecord event{what, word, 0, where, modifiers};
        if (Filter(filter, dialog, &event, &itemHit)) return itemHit;
        const uint8_t key = static_cast<uint8_t>(word & 0xFF);
        return key != 0 && event.what == what ? HandleKey(dialog, key, modifiers) : 0;
    }
    const uint16_t what = dialog->redraw ? kUpdateEvent : kNullEvent;
    dialog->workPending = false;
    const int16_t hit = Filter(filter, dialog, what, where, modifiers, &itemHit) ? itemHit : 0;
    *idle = what == kNullEvent && hit == 0 && !dialog->workPending;
    return hit;
}

bool AnyDialogNeedsDrawing()
{
    for (int32_t i = 0; i < OpenDialogCount(); ++i) {
        if (DialogAt(i)->redraw) return true;
    }
    return false;
}

}  // namespace

bool Filter(DialogFilterProc filter, DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    if (filter == nullptr) return false;
    const bool handled = filter(dialog, event, itemHit);
    if (handled) dialog->redraw = true;
    return handled;
}

bool Filter(DialogFilterProc filter, DialogRecord* dialog, uint16_t what, Point where, uint16_t modifiers,
            int16_t* itemHit)
{
    EventRecord event{what, 0, 0, where, modifiers};
    return Filter(filter, dialog, &event, itemHit);
}

bool TrackingMouse()
{
    WaitFrameTicks(1);
    IdleDialogMusic();
    return GetMouseButtons() != 0;
}

void ModalDialog(DialogFilterProc filter, int16_t* itemHitOut)
{
    if (itemHitOut != nullptr) *itemHitOut = 0;
    DialogRecord* dialog = CurrentDialog();
    if (dialog == nullptr) return;
    if (filter == nullptr) filter = dialog->filter;

    int16_t itemHit = 0;
    const uint16_t modifiers = GetModifierKeys();
    IdleDialogMusic();
    BlinkCaret(dialog);
    const Point where = DialogMouse(dialog);

    // The dialog's coming to the front goes first; unless the filter ends
    // the pass on it, the pass goes on with the input waiting.
    const bool activate = dialog->activate;
    dialog->activate = false;
    const uint16_t activeModifiers = static_cast<uint16_t>(modifiers | kActiveFlag);
    bool idle = false;
    if (!activate || !Filter(filter, dialog, kActivateEvent, where, activeModifiers, &itemHit)) {
        itemHit = HandleNextEvent(dialog, filter, modifiers, where, &idle);
    }

    if (itemHitOut != nullptr) *itemHitOut = itemHit;
    if (AnyDialogNeedsDrawing()) RedrawDialogs(true);
    // Nothing came: the next pass is due with input or the caret's next tick.
    if (idle) WaitForInput(NextTickMilliseconds());
}
