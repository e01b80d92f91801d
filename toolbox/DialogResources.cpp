/*
 * Turns the raw bytes of dialog, item list, control and menu resources into the structs the dialog
 * code uses. Each reader runs a Cursor over the caller's data and copies what it keeps, so the
 * results don't point into the resource. The Cursor's reads check nothing themselves, so a reader
 * must first compare the size or call Has. Data too short for its fixed part is refused, or gives
 * an empty list for items, while an item list or menu cut off later keeps the entries read before
 * the cut.
 */
#include "toolbox/DialogResources.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"

#include "platform/Forbidden.h"

namespace {

// A read position that never passes the end of the resource.
struct Cursor {
    const uint8_t* data;
    size_t size;
    size_t position;

    // The position is compared first because it can lie beyond the end, after a menu's fixed
    // offset or an item's padding, and the unsigned subtraction would then wrap to a huge number.
    bool Has(size_t n) const { return position <= size && size - position >= n; }
    uint8_t Byte() { return data[position++]; }
    int16_t Int16()
    {
        const auto value = static_cast<int16_t>(Big16(data + position));
        position += 2;
        return value;
    }
    uint32_t Uint32()
    {
        const uint32_t value = Big32(data + position);
        position += 4;
        return value;
    }
    // The four reads must stay in this order, which is the order of the sides in the resource.
    Rect ReadRect()
    {
        Rect r{};
        r.top = Int16();
        r.left = Int16();
        r.bottom = Int16();
        r.right = Int16();
        return r;
    }
};

constexpr size_t kRectSize = 8;
constexpr size_t kDialogTemplateSize = 20;
constexpr size_t kItemListIDOffset = 18;
// That is 13 bytes; ReadItemList asks for one more to cover the length byte that follows.
constexpr size_t kItemHeaderSize = 4 + kRectSize + 1;  // placeholder, rect, kind
constexpr size_t kControlFixedSize = kRectSize + 5 * 2 + 4;
constexpr size_t kMenuTitleOffset = 14;
constexpr size_t kMenuEntryTrailer = 4;  // icon, keyboard equivalent, mark, style
constexpr size_t kKeyEquivalentIndex = 1;

bool HasText(uint8_t kind)
{
    return kind == kButtonItem || kind == kCheckBoxItem || kind == kRadioButtonItem || kind == kStaticTextItem ||
           kind == kEditTextItem;
}

bool HasResourceID(uint8_t kind) { return kind == kControlItem || kind == kIconItem || kind == kPictureItem; }

// A length-prefixed string into a zero-terminated 256-byte buffer.
void CopyToCString(const uint8_t* text, size_t length, char* out)
{
    // The length may be at most 255, which leaves room for the terminator.
    std::memcpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

bool ReadDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* out)
{
    if (data == nullptr || size < kDialogTemplateSize || out == nullptr) return false;
    Cursor cursor{data, size, 0};
    out->bounds = cursor.ReadRect();
    // Skips from 8, the end of the bounds, to 18; the fields between are not kept.
    cursor.position = kItemListIDOffset;
    out->itemListID = cursor.Int16();
    return true;
}

std::vector<ItemTemplate> ReadItemList(const uint8_t* data, size_t size)
{
    std::vector<ItemTemplate> items;
    if (data == nullptr) return items;
    Cursor cursor{data, size, 0};
    if (!cursor.Has(2)) return items;
    // The resource stores the number of items less one, so a stored -1 means an empty list.
    const int32_t count = cursor.Int16() + 1;
    for (int32_t n = 0; n < count; ++n) {
        if (!cursor.Has(kItemHeaderSize + 1)) break;
        ItemTemplate item{};
        cursor.position += 4;
        item.rect = cursor.ReadRect();
        // The top bit is not part of the kind and would upset the comparisons below: 0x88 becomes
        // 0x08.
        item.kind = cursor.Byte() & 0x7F;
        const uint8_t length = cursor.Byte();
        if (!cursor.Has(length)) break;
        if (HasText(item.kind)) {
            item.text[0] = length;
            std::memcpy(item.text + 1, data + cursor.position, length);
        } else if (HasResourceID(item.kind) && length >= 2) {
            // With fewer than two bytes of data the ID stays 0.
            item.resourceID = static_cast<int16_t>(Big16(data + cursor.position));
        }
        cursor.position += length;
        // An odd position such as 17 moves to 18. After the last item this may step one past the
        // end, which Has copes with.
        cursor.position += cursor.position & 1;  // each item starts at an even position
        items.push_back(item);
    }
    return items;
}

bool ReadControlTemplate(const uint8_t* data, size_t size, ControlTemplate* out)
{
    if (data == nullptr || out == nullptr || size < kControlFixedSize) return false;
    Cursor cursor{data, size, 0};
    out->bounds = cursor.ReadRect();
    out->value = cursor.Int16();
    out->visible = cursor.Int16();
    out->maximum = cursor.Int16();
    out->minimum = cursor.Int16();
    out->procID = cursor.Int16();
    out->refCon = cursor.Uint32();
    out->title[0] = 0;
    if (cursor.Has(1)) {
        const uint8_t stored = cursor.Byte();
        // A title claiming more than is left is shortened, not refused: 10 stored with 4 bytes
        // remaining gives 4.
        const size_t length = std::min<size_t>(stored, size - cursor.position);
        out->title[0] = static_cast<uint8_t>(length);
        std::memcpy(out->title + 1, data + cursor.position, length);
    }
    return true;
}

bool ReadMenu(const uint8_t* data, size_t size, PopupMenu* out)
{
    if (out == nullptr) return false;
    // Cleared before the data is looked at, so a false result still leaves an empty menu with a
    // count of 0.
    std::memset(out, 0, sizeof *out);
    if (data == nullptr) return false;
    Cursor cursor{data, size, kMenuTitleOffset};
    if (!cursor.Has(1)) return false;
    const uint8_t titleLength = cursor.Byte();
    if (!cursor.Has(titleLength)) return false;
    CopyToCString(data + cursor.position, titleLength, out->title);
    cursor.position += titleLength;
    while (out->count < kMaxPopupEntries && cursor.Has(1)) {
        const uint8_t length = cursor.Byte();
        // A zero length ends the menu. An entry needs its text and its trailer, so length 5 asks
        // for 9 bytes; the count rises only after this test, so a cut-off entry is not included.
        if (length == 0 || !cursor.Has(length + kMenuEntryTrailer)) break;
        PopupMenuEntry& entry = out->entries[out->count++];
        CopyToCString(data + cursor.position, length, entry.text);
        cursor.position += length;
        entry.keyEquivalent = data[cursor.position + kKeyEquivalentIndex];
        cursor.position += kMenuEntryTrailer;
    }
    return true;
}
