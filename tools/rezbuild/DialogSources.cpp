// The stored forms of dialogs, their item lists, menus and controls, as the
// toolbox's dialog readers take them: big-endian, texts length-prefixed.
#include <algorithm>

#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

// Keeps the low 16 bits, high byte first: 0x1234 becomes 12 34, and -1 becomes FF FF.
void Append16(std::vector<uint8_t>* out, int32_t value)
{
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out->push_back(static_cast<uint8_t>(value & 0xFF));
}

void Append32(std::vector<uint8_t>* out, uint32_t value)
{
    Append16(out, static_cast<int32_t>(value >> 16));
    Append16(out, static_cast<int32_t>(value & 0xFFFF));
}

void AppendRect(std::vector<uint8_t>* out, const Rect& r)
{
    for (int32_t v : {r.top, r.left, r.bottom, r.right}) Append16(out, v);
}

// The first byte of text is its length, so length + 1 bytes are copied; an empty text still takes
// one byte.
void AppendPascal(std::vector<uint8_t>* out, const uint8_t* text) { out->insert(out->end(), text, text + text[0] + 1); }

// Evenness is measured from the start of out, so this aligns a record only within its own
// resource.
void PadToEven(std::vector<uint8_t>* out)
{
    if (out->size() % 2 != 0) out->push_back(0);
}

constexpr int16_t kPlainDialogProc = 1;

}  // namespace

// The fields come to 21 bytes, the empty title's length byte included, and padding makes them 22.
std::vector<uint8_t> EncodeDialogTemplate(const DialogTemplate& dialog)
{
    std::vector<uint8_t> out;
    AppendRect(&out, dialog.bounds);
    Append16(&out, kPlainDialogProc);
    out.insert(out.end(), {1, 0, 0, 0});  // visible, no close box
    Append32(&out, 0);                    // reference value
    Append16(&out, dialog.itemListID);
    out.push_back(0);  // no title
    PadToEven(&out);
    return out;
}

std::vector<uint8_t> EncodeItemList(const std::vector<ItemTemplate>& items)
{
    std::vector<uint8_t> out;
    // The format stores the count less one: three items give 2, and an empty list gives -1, stored
    // as FF FF.
    Append16(&out, static_cast<int32_t>(items.size()) - 1);
    for (const ItemTemplate& item : items) {
        // Room for a handle or pointer that the toolbox fills in once the list is loaded.
        Append32(&out, 0);
        AppendRect(&out, item.rect);
        out.push_back(item.kind);
        if (item.kind == kControlItem || item.kind == kIconItem || item.kind == kPictureItem) {
            // Items backed by a resource carry its ID in place of text, as two bytes of data with
            // the length in front. Such an item takes 16 bytes; one with a three-letter text takes
            // 17 and is padded to 18.
            out.push_back(2);
            Append16(&out, item.resourceID);
        } else {
            AppendPascal(&out, item.text);
        }
        PadToEven(&out);
    }
    return out;
}

std::vector<uint8_t> EncodeMenu(int16_t menuID, const PopupMenu& menu)
{
    std::vector<uint8_t> out;
    Append16(&out, menuID);
    for (int i = 0; i < 4; ++i) Append16(&out, 0);  // width, height, procedure, filler
    Append32(&out, 0xFFFFFFFF);                     // every entry enabled
    const auto appendText = [&out](const char* text) {
        // The length has to fit one byte, so longer texts are cut at 255 characters.
        const auto length = static_cast<uint8_t>(std::min<size_t>(std::char_traits<char>::length(text), 255));
        out.push_back(length);
        out.insert(out.end(), text, text + length);
    };
    appendText(menu.title);
    for (int32_t i = 0; i < menu.count; ++i) {
        appendText(menu.entries[i].text);
        // Four bytes follow each entry's text; only the second, the key equivalent, is set.
        out.insert(out.end(), {0, menu.entries[i].keyEquivalent, 0, 0});
    }
    // A zero length where the next entry would start ends the menu.
    out.push_back(0);
    return out;
}

std::vector<uint8_t> EncodeControlTemplate(const ControlTemplate& control)
{
    std::vector<uint8_t> out;
    AppendRect(&out, control.bounds);
    // Maximum comes before minimum in the stored form, so this order must stay as it is.
    for (int32_t v : {control.value, control.visible, control.maximum, control.minimum, control.procID})
        Append16(&out, v);
    Append32(&out, control.refCon);
    AppendPascal(&out, control.title);
    return out;
}
