// Keys applied to an edit field: its text, its caret (the selection start)
// and the selection end.

#include <cstring>

#include "toolbox/DialogsInternal.h"

#include "platform/Forbidden.h"

namespace {

// The C library's printable test in the "C" locale, whatever locale is set.
bool IsPrintable(uint8_t character) { return character >= 0x20 && character <= 0x7E; }

// A working copy of one field. Offsets count characters from 0, so character i sits at text[1 +
// i]; the methods rely on 0 <= start <= end <= Length().
struct EditState {
    uint8_t text[256];  // length-prefixed
    int32_t start;
    int32_t end;

    int32_t Length() const { return text[0]; }
    // Closes the gap from..to by moving the tail down. With "abcde", Erase(1, 3) moves two bytes
    // from text + 4 to text + 2 and leaves "ade", length 3. The move must come first, because it
    // needs the old length.
    void Erase(int32_t from, int32_t to)
    {
        std::memmove(text + 1 + from, text + 1 + to, static_cast<size_t>(Length() - to));
        text[0] = static_cast<uint8_t>(Length() - (to - from));
    }
    void EraseSelection()
    {
        Erase(start, end);
        end = start;
    }
};

}  // namespace

void HandleEditKey(DialogItem* item, uint8_t character, uint16_t modifiers)
{
    if (item == nullptr) return;
    // The text may have been replaced since the selection was set.
    ClampSelection(item);
    EditState edit{};
    GetDialogItemText(item, edit.text);
    edit.start = item->minimum;
    edit.end = item->maximum;
    const bool shift = (modifiers & kShiftKeyBit) != 0;
    switch (character) {
        case kBackspaceChar:
            if (edit.start != edit.end) {
                edit.EraseSelection();
            } else if (edit.start > 0) {
                edit.Erase(edit.start - 1, edit.start);
                // Both ends follow the caret: at 3, character 2 goes and start and end become 2.
                edit.end = --edit.start;
            }
            break;
        case kDeleteChar:
            if (edit.start != edit.end) {
                edit.EraseSelection();
            } else if (edit.start < edit.Length()) {
                edit.Erase(edit.start, edit.start + 1);
            }
            break;
        case kUpArrowChar:
            edit.start = 0;
            // With Shift the end stays put, so the selection grows back to the start of the text.
            if (!shift) edit.end = 0;
            break;
        case kDownArrowChar:
            edit.end = edit.Length();
            if (!shift) edit.start = edit.end;
            break;
        case kRightArrowChar:
            if (edit.end < edit.Length()) ++edit.end;
            if (!shift) edit.start = edit.end;
            break;
        case kLeftArrowChar:
            if (edit.start > 0) --edit.start;
            if (!shift) edit.end = edit.start;
            break;
        default:
            // Returning here leaves the item's text as it was, since edits so far exist only in
            // the copy.
            if (!IsPrintable(character) || edit.Length() >= kMaxEditTextLength) return;
            edit.EraseSelection();
            // Opens a one-byte gap at the caret. Typing b in "ac" at 1 moves the c from text + 2
            // to text + 3, then the length becomes 3 and the caret 2.
            std::memmove(edit.text + 1 + edit.start + 1, edit.text + 1 + edit.start,
                         static_cast<size_t>(edit.Length() - edit.start));
            edit.text[1 + edit.start] = character;
            edit.text[0] = static_cast<uint8_t>(edit.Length() + 1);
            edit.end = ++edit.start;
            break;
    }
    // Stored before the text so that the clamp in SetItemTextKeepSelection checks the new
    // selection, even if the new text could not be allocated.
    item->minimum = edit.start;
    item->maximum = edit.end;
    SetItemTextKeepSelection(item, edit.text);
}
