// Dialogs built from resource files: placement, the item table, pop-ups from
// MENU and CNTL resources, the stack of 16, the item accessors, and the look
// of one dialog checked by its features.
#include "toolbox/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox/DialogFixture.h"
#include "toolbox/DialogResources.h"

namespace dialogs {

// AddDialog stores a DLOG and its DITL under the same id, so this number names both. Tests that
// need more dialogs count up from it.
constexpr int16_t kDialogID = 500;

// Adds nothing of its own; the base fixture opens the 640 by 480 window and, in TearDown, disposes
// each dialog still on the stack. That is why most tests here leave their dialog open.
class Dialogs : public DialogTest {};

TEST_F(Dialogs, CentredInTheWindowLosingAnOddPixel)
{
    ResourceWriter writer;
    // Rect runs top, left, bottom, right, so this dialog is 101 high and 301 wide. Half of 301
    // rounds down to 150, which gives 320 - 150 = 170 and 320 + 150 = 470; in height 50 either
    // side of 240 gives 190 and 290.
    AddDialog(&writer, kDialogID, {0, 0, 101, 301}, {});
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowRect.left, 170);
    EXPECT_EQ(dialog->windowRect.right, 470);
    EXPECT_EQ(dialog->windowRect.top, 190);
    EXPECT_EQ(dialog->windowRect.bottom, 290);
    // The local rectangle must shrink with the window rectangle, or items would be laid out in a
    // space one pixel larger than the dialog.
    EXPECT_EQ(dialog->localRect.right, 300);
    EXPECT_EQ(dialog->localRect.bottom, 100);
    EXPECT_EQ(dialog->itemCount, 0);
    EXPECT_EQ(CurrentDialog(), dialog);
}

// Radio buttons become check boxes, a kind dialogs do not know is skipped and
// the items after it are numbered on, and the first item that can take keys
// has the focus.
TEST_F(Dialogs, ItemTableFromTheItemList)
{
    ResourceWriter writer;
    // Six entries go in and five items come out: the kind 2 entry leaves no gap, so the icon
    // becomes item 4 and the button item 5.
    AddDialog(&writer, kDialogID, {0, 0, 200, 300},
              {
                  {kStaticTextItem, {10, 10, 30, 200}, "Name:"},
                  {kEditTextItem, {40, 10, 60, 200}, "Pilot"},
                  {kRadioButtonItem, {70, 10, 90, 200}, "Male"},
                  {2, {0, 0, 1, 1}, "skip"},
                  {kIconItem, {100, 10, 132, 42}, "", 999},
                  {kButtonItem, {160, 200, 180, 280}, "OK"},
              });
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    struct Expected {
        int32_t kind;
        int32_t value;
        int32_t maximum;
        const char* text;
    };
    // The same fields mean different things by kind. An icon keeps its resource ID in value, hence
    // 999, while an edit field keeps its selection in minimum and maximum, hence the 0 where the
    // other items have 1.
    const Expected expected[] = {
        {kStaticTextItem, 0, 1, "Name:"}, {kEditTextItem, 0, 0, "Pilot"}, {kCheckBoxItem, 0, 1, "Male"},
        {kIconItem, 999, 1, nullptr},     {kButtonItem, 0, 1, "OK"},
    };
    ASSERT_EQ(dialog->itemCount, 5);
    for (int16_t n = 1; n <= 5; ++n) {
        const Expected& e = expected[n - 1];
        int16_t kind = -1;
        DialogItem* item = nullptr;
        Rect rect{};
        GetDialogItem(dialog, n, &kind, &item, &rect);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(kind, e.kind) << n;
        EXPECT_EQ(item->number, n);
        EXPECT_EQ(item->value, e.value) << n;
        EXPECT_EQ(item->minimum, 0) << n;
        EXPECT_EQ(item->maximum, e.maximum) << n;
        EXPECT_EQ(item->shown, 1);
        EXPECT_EQ(item->dialog, dialog);
        if (e.text != nullptr) {
            EXPECT_STREQ(item->text, e.text) << n;
        }
        EXPECT_EQ(item->image, nullptr) << "the icon resource is missing: the item is drawn empty";
    }
    // Item 1 is static text and takes no keys, so the focus starts on the edit field.
    EXPECT_EQ(dialog->focusItem, 2);
    // The sixth entry's rectangle must arrive with the fifth item; a rectangle taken by entry
    // position would be the icon's, with left at 10.
    EXPECT_EQ(dialog->items[4].rect.left, 200);

    // Valid numbers are 1 to 5, so these are zero, one past the end and a negative. The outputs
    // start with non-empty values to show that a failed lookup overwrites all three rather than
    // leaving them alone.
    for (const int16_t n : {0, 6, -1}) {
        int16_t kind = -1;
        DialogItem* item = &dialog->items[0];
        Rect rect{1, 1, 2, 2};
        GetDialogItem(dialog, n, &kind, &item, &rect);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(item, nullptr);
        EXPECT_TRUE(EmptyRect(&rect));
    }
}

TEST_F(Dialogs, MissingResourcesGiveNoDialog)
{
    ResourceWriter writer;
    // The DLOG itself is whole but names item list 777, which is not in the resource file, so this
    // failure comes after the template has been read.
    Add(&writer, kResTypeDlog, kDialogID, DlogResource({0, 0, 100, 100}, 777));
    // Five bytes, where a template needs 20: 8 for the bounds, 10 skipped and 2 for the item list
    // ID.
    Add(&writer, kResTypeDlog, kDialogID + 1, "short");
    OpenResources(writer);
    EXPECT_EQ(GetNewDialog(kDialogID, nullptr, nullptr), nullptr) << "its DITL is missing";
    EXPECT_EQ(GetNewDialog(kDialogID + 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetNewDialog(kDialogID + 2, nullptr, nullptr), nullptr);
    // A failed open must not use up a place on the stack, whichever step it failed at.
    EXPECT_EQ(OpenDialogCount(), 0);
}

// Procedure 1008 lists the MENU; 1012 adds the names of every resource of the
// type in the reference value, except names starting with ".".
TEST_F(Dialogs, PopupMenusFromControls)
{
    constexpr ResType kShips = MakeResType('s', 'h', 'p', 's');
    ResourceWriter writer;
    AddDialog(&writer, kDialogID, {0, 0, 100, 400},
              {{kControlItem, {10, 10, 30, 300}, "", 128},
               {kControlItem, {40, 10, 60, 300}, "", 129},
               {kControlItem, {70, 10, 90, 300}, "", 130},
               {kControlItem, {100, 10, 120, 300}, "", 131}});
    Add(&writer, kResTypeCntl, 128, CntlResource(kPopupMenuProc, 300, 0, ""));
    // The control carries two links: its minimum field holds the MENU ID, 301, and its reference
    // value holds the resource type whose names are to be appended.
    Add(&writer, kResTypeCntl, 129, CntlResource(kPopupResourceMenuProc, 301, kShips, ""));
    Add(&writer, kResTypeCntl, 130, CntlResource(0, 300, 0, "plain"));
    // No MENU 999 is added, so this control asks for a pop-up that has nothing to list.
    Add(&writer, kResTypeCntl, 131, CntlResource(kPopupMenuProc, 999, 0, ""));
    Add(&writer, kResTypeMenu, 300, MenuResource("Gender:", {{"Male", 'M'}, {"Female"}}));
    Add(&writer, kResTypeMenu, 301, MenuResource("Ship:", {{"Random"}}));
    // These resources hold no data, since the pop-up takes only their names.
    Add(&writer, kShips, 1, "", "Shuttle");
    Add(&writer, kShips, 2, "", ".hidden");
    Add(&writer, kShips, 3, "", "Freighter");
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);

    const DialogItem& gender = dialog->items[0];
    EXPECT_EQ(gender.kind, kPopupMenuItem);
    EXPECT_EQ(gender.value, 1);
    ASSERT_NE(gender.menu, nullptr);
    EXPECT_STREQ(gender.menu->title, "Gender:");
    EXPECT_EQ(gender.maximum, 2);
    EXPECT_EQ(gender.menu->entries[0].keyEquivalent, 'M');

    const DialogItem& ship = dialog->items[1];
    std::vector<std::string> entries;
    for (int16_t n = 1; n <= ship.maximum; ++n) {
        uint8_t text[256];
        GetMenuItemText(&ship, n, text);
        entries.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
    }
    // The entry from the MENU comes first, then the names in the order the resources were added;
    // leaving out the hidden one closes the gap, so maximum is 3.
    EXPECT_EQ(entries, (std::vector<std::string>{"Random", "Shuttle", "Freighter"}));
    // The length byte starts at 9 so that the 0 checked below must have been written by the call.
    // Entry 4 is one past the last.
    uint8_t text[256] = {9};
    GetMenuItemText(&ship, 4, text);
    EXPECT_EQ(text[0], 0);

    EXPECT_EQ(dialog->items[2].kind, kControlItem) << "any other procedure leaves a plain control";
    // A plain control keeps its CNTL resource ID in value, unlike a pop-up, whose value is the
    // chosen entry counted from 1.
    EXPECT_EQ(dialog->items[2].value, 130);
    EXPECT_EQ(dialog->items[3].kind, kPopupMenuItem);
    EXPECT_EQ(dialog->items[3].menu, nullptr) << "its MENU is missing: drawn empty";
    // Nothing is compared here: drawing has to get through the item whose menu is null.
    DrawDialogItems(dialog);
    EXPECT_EQ(dialog->focusItem, 1);
}

// The stack holds 16: a 17th is refused and leaves the 16 as they were;
// disposing a dialog that is not on top removes that one, not the top.
TEST_F(Dialogs, StackOfSixteen)
{
    ResourceWriter writer;
    AddDialog(&writer, kDialogID, {0, 0, 20, 20}, {{kButtonItem, {0, 0, 10, 10}, "x"}});
    OpenResources(writer);
    std::vector<DialogRecord*> open;
    // All 16 come from one resource, as the same ID may be open many times, each with a record of
    // its own.
    for (int i = 0; i < kMaxOpenDialogs; ++i) {
        open.push_back(GetNewDialog(kDialogID, nullptr, nullptr));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_EQ(GetNewDialog(kDialogID, nullptr, nullptr), nullptr);
    EXPECT_EQ(OpenDialogCount(), kMaxOpenDialogs);
    EXPECT_EQ(CurrentDialog(), open.back());

    // Taking out the fourth dialog must close the gap beneath the top one, which stays current.
    DisposeDialog(open[3]);
    EXPECT_EQ(OpenDialogCount(), kMaxOpenDialogs - 1);
    EXPECT_EQ(CurrentDialog(), open.back());
    DisposeDialog(open[3]);  // no longer open: ignored
    DisposeDialog(nullptr);
    EXPECT_EQ(OpenDialogCount(), kMaxOpenDialogs - 1);
    DisposeDialog(open.back());
    // Index 14 is the dialog opened just before the last; it is next in line even though an older
    // one has gone from the middle.
    EXPECT_EQ(CurrentDialog(), open[kMaxOpenDialogs - 2]);
    EXPECT_NE(GetNewDialog(kDialogID, nullptr, nullptr), nullptr) << "room again";
}

TEST_F(Dialogs, ValuesTextsAndSelections)
{
    ResourceWriter writer;
    AddDialog(&writer, kDialogID, {0, 0, 200, 300},
              {{kCheckBoxItem, {10, 10, 30, 200}, "Sound"},
               {kEditTextItem, {40, 10, 60, 200}, "Pilot"},
               {kControlItem, {70, 10, 90, 300}, "", 128}});
    Add(&writer, kResTypeCntl, 128, CntlResource(kPopupMenuProc, 300, 0, ""));
    Add(&writer, kResTypeMenu, 300, MenuResource("Pick:", {{"a"}, {"b"}, {"c"}}));
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    DialogItem* check = &dialog->items[0];
    DialogItem* edit = &dialog->items[1];
    DialogItem* popup = &dialog->items[2];

    struct Case {
        DialogItem* item;
        int16_t set;
        int16_t value;
    };
    // Values are clamped, not refused: a check box ranges over 0 to 1, so 5 becomes 1 and -3
    // becomes 0, and this pop-up over 1 to 3, so 9 becomes 3 and 0 becomes 1.
    const Case cases[] = {{check, 5, 1}, {check, -3, 0}, {check, 1, 1}, {popup, 3, 3}, {popup, 9, 3}, {popup, 0, 1}};
    for (const Case& c : cases) {
        SetControlValue(c.item, c.set);
        EXPECT_EQ(GetControlValue(c.item), c.value) << c.set;
    }
    EXPECT_EQ(GetControlValue(nullptr), 0);

    // Texts pass in and out as Pascal strings, the length in the first byte (octal in these
    // literals), but the item itself holds a C string.
    SetDialogItemText(edit, reinterpret_cast<const uint8_t*>("\007Captain"));
    EXPECT_EQ(edit->minimum, 0);
    EXPECT_EQ(edit->maximum, 7) << "a new text is selected whole";
    uint8_t text[256];
    GetDialogItemText(edit, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Captain");

    // Both ends are clamped to the seven characters of the text, so -4 to 50 selects all of it.
    SelectDialogItemText(dialog, 2, -4, 50);
    EXPECT_EQ(edit->minimum, 0);
    EXPECT_EQ(edit->maximum, 7);
    // An end before the start does not swap the two; the selection collapses to a caret at the
    // start, 5.
    SelectDialogItemText(dialog, 2, 5, 2);
    EXPECT_EQ(edit->minimum, 5);
    EXPECT_EQ(edit->maximum, 5);
    // Item 3 is the pop-up. Selecting in it still moves the focus, though it has no text to
    // select.
    SelectDialogItemText(dialog, 3, 1, 2);
    EXPECT_EQ(dialog->focusItem, 3);
    EXPECT_EQ(popup->minimum, 0) << "an item without text gets 0, 0";

    SetControlTitle(check, reinterpret_cast<const uint8_t*>("\005Music"));
    EXPECT_STREQ(check->text, "Music");
    SetControlTitle(edit, reinterpret_cast<const uint8_t*>("\001x"));
    EXPECT_STREQ(edit->text, "Captain") << "titles are for buttons and check boxes";
    // An empty text is stored as a null pointer, not as an empty string, so code that reads
    // item->text has to check it first.
    SetDialogItemText(edit, reinterpret_cast<const uint8_t*>("\x00"));
    EXPECT_EQ(edit->text, nullptr);
}

// On a five-bit scale the greys used below land near 7, 12, 17 and 24 of 31, far enough apart to
// stay distinct once reduced to the 16-bit display's pixels.
RGBColor Grey(uint16_t level) { return RGBColor{level, level, level}; }

// The look by its features rather than by its exact pixels (the glyphs depend
// on the installed faces): frame, bevels, the check mark, the edit field, the
// pop-up's box, text inside its item, and nothing outside the dialog.
TEST_F(Dialogs, LookOfOneDialog)
{
    ResourceWriter writer;
    AddDialog(&writer, kDialogID, {0, 0, 160, 320},
              {{kButtonItem, {120, 220, 145, 300}, "OK"},
               {kCheckBoxItem, {20, 20, 40, 200}, "Music"},
               {kEditTextItem, {60, 20, 80, 200}, "Name"},
               {kControlItem, {90, 20, 110, 300}, "", 128},
               {kStaticTextItem, {20, 210, 40, 300}, "Text"}});
    Add(&writer, kResTypeCntl, 128, CntlResource(kPopupMenuProc, 300, 0, ""));
    Add(&writer, kResTypeMenu, 300, MenuResource("Pick:", {{"first"}, {"second"}}));
    OpenResources(writer);

    // Blue occurs nowhere in the colours checked inside the dialog, so a blue pixel beside it
    // shows that drawing stayed within its bounds.
    const RGBColor backdrop{0, 0, 65535};
    SetPort(&GameWindowPort);
    const Rect screen{0, 0, 480, 640};
    FillRectRGB(&screen, &backdrop);

    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->items[1].value = 1;
    // With the focus on the button its dotted frame can be checked below, and the edit field is
    // drawn without being the focused item.
    dialog->focusItem = 1;
    DrawDialogItems(dialog);
    const int32_t left = dialog->windowRect.left;
    const int32_t top = dialog->windowRect.top;
    // Takes dialog coordinates, horizontal first, so the numbers below can be compared with the
    // item rectangles above, which put top before left.
    const auto at = [&](int32_t h, int32_t v) { return PixelAt(left + h, top + v); };
    const RGBColor black{0, 0, 0};
    const RGBColor white{65535, 65535, 65535};

    EXPECT_EQ(PixelAt(left - 1, top), RGBTo555(&backdrop));
    // Right and bottom edges are exclusive: in a dialog 320 wide, column 320 is already backdrop
    // and column 319 is the frame.
    EXPECT_EQ(PixelAt(left + 320, top + 159), RGBTo555(&backdrop));
    EXPECT_EQ(at(0, 0), RGBTo555(&black));
    EXPECT_EQ(at(319, 159), RGBTo555(&black));
    EXPECT_EQ(at(5, 5), RGBTo555(&white));

    const RGBColor face = Grey(35000);
    const RGBColor light = Grey(50000);
    const RGBColor dark = Grey(15000);
    EXPECT_EQ(at(220, 120), RGBTo555(&black)) << "button frame";
    EXPECT_EQ(at(224, 121), RGBTo555(&light)) << "button's light top edge";
    EXPECT_EQ(at(223, 143), RGBTo555(&dark)) << "button's dark bottom edge";
    // This spot lies clear of the bevel and the dotted frame, so it shows the bare face; the
    // pressed and hidden checks further down read it again.
    EXPECT_EQ(at(224, 138), RGBTo555(&face));
    int32_t ink = 0;
    for (int32_t v = 121; v < 144; ++v) {
        for (int32_t h = 221; h < 299; ++h) ink += at(h, v) == RGBTo555(&black) ? 1 : 0;
    }
    EXPECT_GT(ink, 10) << "the title is drawn inside the button";

    // The mark is a cross from 23 to 33 both ways. Three of its corners are sampled, and then the
    // middle of its top row, which must still show the face.
    EXPECT_EQ(at(23, 23), RGBTo555(&white)) << "the check mark starts 3 pixels inside the box";
    EXPECT_EQ(at(33, 33), RGBTo555(&white));
    EXPECT_EQ(at(33, 23), RGBTo555(&white));
    EXPECT_EQ(at(28, 23), RGBTo555(&face));
    EXPECT_EQ(at(36, 20), RGBTo555(&black)) << "the box is 17 pixels wide";

    EXPECT_EQ(at(20, 60), RGBTo555(&black)) << "edit frame";
    EXPECT_EQ(at(195, 70), RGBTo555(&white)) << "the edit field is white past its text";

    // The item starts at 20, so the box's frame falls on column 120, its light edge on 121 and its
    // face from 122 on.
    EXPECT_EQ(at(122, 95), RGBTo555(&face)) << "the pop-up's box starts 100 pixels in";
    EXPECT_EQ(at(121, 95), RGBTo555(&light));
    EXPECT_EQ(at(115, 100), RGBTo555(&white)) << "the pop-up's label area";

    // The focused button's dotted frame: every second pixel, 3 pixels inside.
    EXPECT_EQ(at(224, 123), RGBTo555(&black));
    // Neighbouring pixels on the row 3 below the button's top differ, which tells a dotted line
    // from a solid one.
    EXPECT_EQ(at(225, 123), RGBTo555(&face));

    // A pressed button's face.
    dialog->items[0].value = 1;
    // For a button, value 1 means held down. Setting the field directly draws nothing, so the test
    // has to ask for the redraw.
    DrawDialogItems(dialog);
    const RGBColor pressed = Grey(25000);
    EXPECT_EQ(at(224, 138), RGBTo555(&pressed));

    // A hidden dialog is not drawn.
    dialog->items[0].value = 0;
    // The button was released just before, so a draw would bring the lighter face back. The pixel
    // staying at the pressed grey proves that nothing was drawn.
    dialog->visible = false;
    DrawDialogItems(dialog);
    EXPECT_EQ(at(224, 138), RGBTo555(&pressed));
}

// The hook is a plain function without arguments, so its count has to live outside the test, which
// resets it before use.
int gBehind = 0;
void CountBehind() { ++gBehind; }

// What lies behind is the game's to draw: disposing and hiding call its hook.
TEST_F(Dialogs, RedrawBehindGoesThroughTheHook)
{
    ResourceWriter writer;
    AddDialog(&writer, kDialogID, {0, 0, 20, 20}, {});
    OpenResources(writer);
    DialogHooks hooks{};
    hooks.redrawBehind = CountBehind;
    hooks.white = RGBColor{65535, 65535, 65535};
    // Replaces the hooks set by the fixture for the rest of this test; TearDown clears them.
    SetDialogHooks(&hooks);
    gBehind = 0;
    DialogRecord* dialog = GetNewDialog(kDialogID, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    SetDialogVisible(dialog, false);
    EXPECT_EQ(gBehind, 1);
    DisposeDialog(dialog);
    // The dialog was already hidden when disposed, yet disposing still asks for a redraw, so the
    // count goes from 1 to 2.
    EXPECT_EQ(gBehind, 2);
    EXPECT_FALSE(PresentHold) << "restored after the redraw";
}

}  // namespace dialogs
