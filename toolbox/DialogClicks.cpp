// Clicks in a modal dialog: buttons and check boxes tracked under the mouse,
// the caret placed in an edit field, double clicks selecting its text.

#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "toolbox/DialogsInternal.h"
#include "toolbox/Fonts.h"

#include "platform/Forbidden.h"

namespace {

uint64_t gLastClickMs = 0;
const DialogRecord* gLastClickDialog = nullptr;
int32_t gLastClickItem = 0;

// A button or check box held under the mouse: pressed while the mouse is
// inside it. True when it was released inside.
bool TrackControl(DialogRecord* dialog, DialogItem* item)
{
    const int32_t old = item->value;
    const int32_t pressed = item->kind == kButtonItem ? 1 : (old == 0 ? 1 : 0);
    item->value = pressed;
    DrawDialogItems(dialog);
    Point last = DialogMouse(dialog);
    // The place of the release decides, even when the mouse moved and was
    // released within one pump.
    for (bool held = true; held;) {
        held = TrackingMouse();
        const Point where = DialogMouse(dialog);
        if (where.h == last.h && where.v == last.v) continue;
        last = where;
        item->value = PtInRect(where.h, where.v, &item->rect) ? pressed : old;
        if (held) DrawDialogItems(dialog);
    }
    if (item->value == old) return false;
    if (item->kind == kButtonItem) item->value = 0;
    return true;
}

// The caret goes before the first character whose text up to and including
// it is wider than the click's distance from the text's start.
void PlaceCaret(DialogItem* item, int16_t clickH)
{
    const int32_t length = ItemTextLength(item);
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(item->dialog->buffer.port);
    UseDialogText();
    const int32_t distance = clickH - (item->rect.left + 2);
    int32_t position = length;
    for (int32_t i = 0; i < length; ++i) {
        if (MeasureText(item->text, static_cast<int16_t>(i + 1)) > distance) {
            position = i;
            break;
        }
    }
    SetPort(previous);
    item->minimum = position;
    item->maximum = position;
}

}  // namespace

int16_t HandleClick(DialogRecord* dialog, DialogFilterProc filter, uint16_t modifiers)
{
    const Point where = DialogMouse(dialog);
    int16_t itemHit = 0;
    DialogItem* clicked = nullptr;
    for (int32_t n = 1; n <= dialog->itemCount && clicked == nullptr; ++n) {
        if (PtInRect(where.h, where.v, &dialog->items[n - 1].rect)) clicked = &dialog->items[n - 1];
    }
    if (clicked != nullptr) {
        itemHit = static_cast<int16_t>(clicked->number);
        if (!IsPassiveItemKind(clicked->kind)) {
            dialog->focusItem = clicked->number;
            dialog->redraw = true;
        }
    }
    const uint64_t now = Platform_Milliseconds();
    const bool doubleClick = clicked != nullptr && gLastClickDialog == dialog && gLastClickItem == itemHit &&
                             now - gLastClickMs < Platform_TicksPerSecond() / 2;
    gLastClickMs = now;
    gLastClickDialog = dialog;
    gLastClickItem = itemHit;

    if (Filter(filter, dialog, kMouseDownEvent, where, modifiers, &itemHit)) return itemHit;
    DialogItem* item = DialogItemAt(dialog, itemHit);
    if (item == nullptr) return 0;
    switch (item->kind) {
        case kButtonItem:
        case kCheckBoxItem:
            if (!TrackControl(dialog, item)) itemHit = 0;
            break;
        case kPopupMenuItem: {
            const int16_t chosen = TrackPopupMenu(dialog, item);
            if (chosen == 0)
                itemHit = 0;
            else
                item->value = chosen;
            dialog->redraw = true;
            break;
        }
        case kEditTextItem:
            if (ItemTextLength(item) == 0) break;
            if (doubleClick) {
                item->minimum = 0;
                item->maximum = ItemTextLength(item);
            } else {
                PlaceCaret(item, where.h);
            }
            break;
        default: break;
    }
    if (itemHit != 0) {
        dialog->focusItem = itemHit;
        dialog->redraw = true;
    }
    return itemHit;
}
