// The stack of open dialogs, building a dialog from its resources and
// releasing it.

#include <cstring>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/DialogResources.h"
#include "toolbox/DialogsInternal.h"
#include "toolbox/Present.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

// Slots 0 to gOpenCount - 1 hold the open dialogs, oldest first, so the last of them is the
// current one. Slots from gOpenCount up are null, because RemoveDialog clears the one it vacates.
DialogRecord* gStack[kMaxOpenDialogs];
int32_t gOpenCount = 0;

// The resource's bytes handed to the reader, then released.
template <typename Read>
bool ReadResource(ResType type, int16_t id, Read read)
{
    Handle h = GetResource(type, id);
    // A handle whose data is null still has to be released, though there is nothing to read.
    if (h == nullptr || *h == nullptr) {
        if (h != nullptr) ReleaseResource(h);
        return false;
    }
    // The bytes go away with the release below, so the reader must copy out whatever it wants to
    // keep.
    const bool ok = read(reinterpret_cast<const uint8_t*>(*h), GetHandleSize(h));
    ReleaseResource(h);
    return ok;
}

// The item becomes a pop-up of the menu, followed, when a type is given, by
// the names of that type's resources that do not start with ".".
void BuildPopupMenu(DialogItem* item, int16_t menuID, ResType namesType)
{
    // The kind and value are set before anything can fail, so the item is a pop-up even when it
    // ends up without a menu. The value 1 selects the first entry and replaces the CNTL ID that
    // MakeItem stored there.
    item->kind = kPopupMenuItem;
    item->value = 1;
    auto* menu = reinterpret_cast<PopupMenu*>(NewPtrClear(sizeof(PopupMenu)));
    if (menu == nullptr) return;
    // A failed read does not end the build: the resource names below can still fill the menu by
    // themselves.
    const bool read = ReadResource(kResTypeMenu, menuID,
                                   [menu](const uint8_t* data, size_t size) { return ReadMenu(data, size, menu); });
    if (namesType != 0) {
        const int32_t count = CountResources(namesType);
        // Names are appended after the MENU's own entries, up to the size of the array: with 10
        // entries read, at most 246 names fit. Skipped names take no entry.
        for (int32_t i = 0; i < count && menu->count < kMaxPopupEntries; ++i) {
            const ResourceRef* ref = FindIndResourceRef(namesType, i);
            if (ref == nullptr || ref->name[0] == '.') continue;
            PopupMenuEntry& entry = menu->entries[menu->count++];
            // Copies all 256 bytes whatever the name's length, so the name field must be at least
            // that large. The zero set afterwards ends the text even if the name filled the field.
            std::memcpy(entry.text, ref->name, sizeof entry.text);
            entry.text[sizeof entry.text - 1] = '\0';
        }
    }
    // A MENU that was read but has no entries is kept, with a maximum of 0.
    if (!read && menu->count == 0) {
        // No menu: the item stays without data and is drawn empty.
        DisposePtr(reinterpret_cast<Ptr>(menu));
        return;
    }
    item->menu = menu;
    item->maximum = menu->count;
}

// Any other procedure, or a CNTL that cannot be read, leaves the item a plain control whose value
// is the CNTL ID.
void LoadControlResource(DialogItem* item, int16_t controlID)
{
    ControlTemplate control{};
    const bool read = ReadResource(kResTypeCntl, controlID, [&control](const uint8_t* data, size_t size) {
        return ReadControlTemplate(data, size, &control);
    });
    if (!read) return;
    if (control.procID == kPopupMenuProc) BuildPopupMenu(item, control.minimum, 0);
    // A reference value of 0 names no resource type, so the result is the same as for procedure
    // 1008.
    if (control.procID == kPopupResourceMenuProc) BuildPopupMenu(item, control.minimum, control.refCon);
}

// The kind an item of the DITL is made as; -1 for kinds that are skipped.
int32_t ItemKindOf(uint8_t stored)
{
    // A stored kind has only 7 bits, so a pop-up (128) cannot come from a DITL; it is made only
    // from a control, in BuildPopupMenu.
    switch (stored) {
        case kRadioButtonItem: return kCheckBoxItem;
        case kUserItem:
        case kButtonItem:
        case kCheckBoxItem:
        case kControlItem:
        case kStaticTextItem:
        case kEditTextItem:
        case kIconItem:
        case kPictureItem: return stored;
        default: return -1;
    }
}

// Fills the next free slot, so the items array must have room for one more. The slot is expected
// to be zeroed: its data pointers start out null and fields not set here stay 0.
void MakeItem(DialogRecord* dialog, const ItemTemplate& stored, int32_t kind)
{
    DialogItem* item = &dialog->items[dialog->itemCount];
    item->kind = kind;
    // Numbers count the items made, not the DITL entries: kinds 4, 3, 8 give a button numbered 1
    // and a text numbered 2, since kind 3 is skipped.
    item->number = ++dialog->itemCount;
    // For edit text this is the selection end, so the selection starts out empty; for the others
    // it is the highest value, which a pop-up replaces with its entry count.
    item->maximum = kind == kEditTextItem ? 0 : 1;
    item->rect = stored.rect;
    item->dialog = dialog;
    item->shown = 1;
    switch (kind) {
        case kControlItem:
            item->value = stored.resourceID;
            LoadControlResource(item, stored.resourceID);
            break;
        case kIconItem:
            item->value = stored.resourceID;
            item->image = GetCIcon(stored.resourceID);
            break;
        case kPictureItem:
            item->value = stored.resourceID;
            item->image = GetPicture(stored.resourceID);
            break;
        // Byte 0 is the length and the characters start at byte 1. When memory is short the item
        // simply stays without text.
        default: ReplaceItemText(item, reinterpret_cast<const char*>(stored.text + 1), stored.text[0]); break;
    }
    // The first item that can take the focus gets it. The test uses item->kind, not kind, because
    // a control may have become a pop-up by now.
    if (dialog->focusItem == 0 && !IsPassiveItemKind(item->kind)) dialog->focusItem = item->number;
}

// Frees what was made so far of a dialog that is not on the stack.
void FreeDialog(DialogRecord* dialog)
{
    // The items' own data goes before the array that points to it. With no array itemCount is
    // still 0, so the loop does not run. GetNewDialog can also come here before the buffer exists,
    // with its fields still zero.
    for (int32_t n = 1; n <= dialog->itemCount; ++n) FreeItemData(DialogItemAt(dialog, n));
    DisposeOffscreen(&dialog->buffer);
    if (dialog->items != nullptr) DisposePtr(reinterpret_cast<Ptr>(dialog->items));
    DisposePtr(reinterpret_cast<Ptr>(dialog));
}

}  // namespace

DialogRecord* DialogAt(int32_t index) { return index >= 0 && index < gOpenCount ? gStack[index] : nullptr; }

bool PushDialog(DialogRecord* dialog)
{
    if (gOpenCount >= kMaxOpenDialogs) return false;
    gStack[gOpenCount++] = dialog;
    dialog->activate = true;
    return true;
}

bool RemoveDialog(DialogRecord* dialog)
{
    for (int32_t i = 0; i < gOpenCount; ++i) {
        if (gStack[i] != dialog) continue;
        // Closes the gap: removing index 0 of 3 moves two pointers down, and slot 2 is then
        // cleared. After the decrement i equals gOpenCount only when the top dialog was removed,
        // so taking out a lower one activates nothing.
        std::memmove(&gStack[i], &gStack[i + 1], sizeof gStack[0] * static_cast<size_t>(gOpenCount - i - 1));
        gStack[--gOpenCount] = nullptr;
        // The one below the frontmost comes to the front.
        if (i == gOpenCount && gOpenCount > 0) gStack[gOpenCount - 1]->activate = true;
        return true;
    }
    return false;
}

DialogRecord* CurrentDialog() { return gOpenCount > 0 ? gStack[gOpenCount - 1] : nullptr; }

int32_t OpenDialogCount() { return gOpenCount; }

DialogRecord* GetNewDialog(int16_t dialogID, DialogDrawProc draw, DialogFilterProc filter)
{
    // The stack has room for 16: a 17th dialog is refused like a missing one.
    if (gOpenCount >= kMaxOpenDialogs) return nullptr;
    // Both resources are read into locals before any memory is taken for the dialog, so a failure
    // up to there has nothing to free.
    DialogTemplate dlog{};
    if (!ReadResource(kResTypeDlog, dialogID,
                      [&dlog](const uint8_t* data, size_t size) { return ReadDialogTemplate(data, size, &dlog); })) {
        return nullptr;
    }
    std::vector<ItemTemplate> stored;
    // An empty item list is accepted and gives a dialog without items; only a DITL that cannot be
    // loaded is a failure.
    if (!ReadResource(kResTypeDitl, dlog.itemListID, [&stored](const uint8_t* data, size_t size) {
            stored = ReadItemList(data, size);
            return true;
        })) {
        return nullptr;
    }

    auto* dialog = reinterpret_cast<DialogRecord*>(NewPtrClear(sizeof(DialogRecord)));
    if (dialog == nullptr) return nullptr;
    dialog->draw = draw;
    dialog->filter = filter;
    dialog->redraw = true;
    dialog->visible = true;

    // Only the size of the DLOG's bounds counts, not their position. Halving drops an odd pixel: a
    // width of 301 gives 150, so on an 800-pixel display the window runs from 250 to 550.
    // localRect is built from the same halves, so buffer and window sizes agree.
    const int32_t halfWidth = RectWidth(dlog.bounds) >> 1;
    const int32_t halfHeight = RectHeight(dlog.bounds) >> 1;
    const int32_t centreH = gDisplay.width / 2;
    const int32_t centreV = gDisplay.height / 2;
    dialog->windowRect = Rect{Wrap16(centreV - halfHeight), Wrap16(centreH - halfWidth), Wrap16(centreV + halfHeight),
                              Wrap16(centreH + halfWidth)};
    dialog->localRect = Rect{0, 0, Wrap16(2 * halfHeight), Wrap16(2 * halfWidth)};

    if (!stored.empty()) {
        // Sized for every stored entry, so slots of skipped kinds stay unused at the end. The
        // array never moves while items are being made, which keeps pointers to them valid.
        dialog->items = reinterpret_cast<DialogItem*>(NewPtrClear(sizeof(DialogItem) * stored.size()));
        if (dialog->items == nullptr) {
            FreeDialog(dialog);
            return nullptr;
        }
    }
    for (const ItemTemplate& entry : stored) {
        const int32_t kind = ItemKindOf(entry.kind);
        if (kind >= 0) MakeItem(dialog, entry, kind);
    }

    if (NewOffscreen(&dialog->buffer, 0, 16, &dialog->localRect) != kNoErr) {
        FreeDialog(dialog);
        return nullptr;
    }
    // The caller's port is put back after the buffer has been cleared to the interface's
    // background colour.
    GrafPort* previous = nullptr;
    GetPort(&previous);
    SetPort(dialog->buffer.port);
    RGBBackColor(&GetDialogHooks().white);
    EraseRect(&dialog->localRect);
    SetPort(previous);

    // The limit was tested on entry, so the result needs no check here.
    PushDialog(dialog);
    // Clicks made before the dialog opened are dropped, so they do not count as clicks in it.
    MouseClickBits = 0;
    return dialog;
}

void DisposeDialog(DialogRecord* dialog)
{
    // Whichever dialog is given leaves the stack, so no freed dialog stays on it.
    if (dialog == nullptr || !RemoveDialog(dialog)) return;
    // The dialog has left the stack by now, so the redraw below covers only those still open. That
    // redraw does not present, hence the call after it.
    FreeDialog(dialog);
    RedrawBehindDialogs(true);
    PresentScreen();
}
