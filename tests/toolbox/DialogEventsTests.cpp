// ModalDialog driven headless by scripted input: button and check-box
// tracking, the keys of the dialog and of edit fields, double clicks on a
// fake clock, filters, and pop-up menus tracked under the mouse.
#include "toolbox/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolbox/DialogFixture.h"
#include "toolbox/DialogResources.h"

namespace dialogevents {

constexpr int16_t kDialogID = 600;

enum Item : int16_t { kOK = 1, kCancel, kLabel, kName, kSound, kMusic, kOutside, kPick };

class DialogEvents : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResourceWriter writer;
        AddDialog(&writer, kDialogID, {0, 0, 200, 320},
                  {
                      {kButtonItem, {160, 220, 185, 300}, "OK"},
                      {kButtonItem, {160, 120, 185, 200}, "Cancel"},
                      {kStaticTextItem, {10, 10, 30, 100}, "Name:"},
                      {kEditTextItem, {10, 110, 30, 300}, "Hello world"},
                      {kRadioButtonItem, {40, 10, 60, 150}, "Sound"},
                      {kRadioButtonItem, {40, 160, 60, 300}, "Music"},
                      {kButtonItem, {300, 10, 320, 50}, "Away"},  // wholly outside the dialog
                      {kControlItem, {70, 10, 90, 300}, "", 128},
                  });
        Add(&writer, kResTypeCntl, 128, CntlResource(kPopupMenuProc, 300, 0, ""));
        Add(&writer, kResTypeMenu, 300, MenuResource("Pick:", {{"one"}, {"two"}, {"three"}, {"four"}}));
        OpenResources(writer);
        dialog_ = GetNewDialog(kDialogID, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        SetDialogDefaultItem(dialog_, kOK);
        SetDialogCancelItem(dialog_, kCancel);
    }
    DialogItem* ItemOf(int16_t n) { return &dialog_->items[n - 1]; }
    std::string TextOf(int16_t n) { return ItemOf(n)->text != nullptr ? ItemOf(n)->text : ""; }
    int16_t ClickItem(int16_t n, std::vector<HostEvent> whileHeld = {})
    {
        const Rect& r = ItemOf(n)->rect;
        return ClickAt(dialog_, r.left + 5, r.top + 5, std::move(whileHeld));
    }
    HostEvent MoveInDialog(int32_t h, int32_t v)
    {
        return MouseMove(dialog_->windowRect.left + h, dialog_->windowRect.top + v);
    }

    DialogRecord* dialog_ = nullptr;
};

TEST_F(DialogEvents, NoDialogOpenReportsNothingAndTakesNothing)
{
    DisposeDialog(dialog_);
    QueueKeyEvent(kReturnKey);
    int16_t hit = -1;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(GetKeyEvent(), kReturnKey) << "the key stays queued";
    ModalDialog(nullptr, nullptr);
}

TEST_F(DialogEvents, ButtonReleasedInsideOrOutside)
{
    EXPECT_EQ(ClickItem(kOK), kOK);
    EXPECT_EQ(ItemOf(kOK)->value, 0) << "the button comes up again";
    EXPECT_EQ(dialog_->focusItem, kOK);

    // Pressed, dragged off the button and released there.
    EXPECT_EQ(ClickItem(kCancel, {MoveInDialog(5, 5)}), 0);
    EXPECT_EQ(ItemOf(kCancel)->value, 0);

    // Dragged off and back again.
    EXPECT_EQ(ClickItem(kCancel, {MoveInDialog(5, 5), MoveInDialog(130, 170)}), kCancel);

    // A click on no item.
    EXPECT_EQ(ClickAt(dialog_, 315, 120), 0);
}

// Radio buttons are check boxes: each toggles on its own, no grouping.
TEST_F(DialogEvents, RadioButtonsToggleLikeCheckBoxes)
{
    EXPECT_EQ(ClickItem(kSound), kSound);
    EXPECT_EQ(ClickItem(kMusic), kMusic);
    EXPECT_EQ(ItemOf(kSound)->value, 1);
    EXPECT_EQ(ItemOf(kMusic)->value, 1);
    EXPECT_EQ(ClickItem(kMusic), kMusic);
    EXPECT_EQ(ItemOf(kMusic)->value, 0);
    EXPECT_EQ(ClickItem(kSound, {MoveInDialog(5, 150)}), 0) << "released outside: unchanged";
    EXPECT_EQ(ItemOf(kSound)->value, 1);

    dialog_->focusItem = kSound;
    EXPECT_EQ(Key(kSpaceKey), 0) << "space toggles a check box without a hit";
    EXPECT_EQ(ItemOf(kSound)->value, 0);
    dialog_->focusItem = kOK;
    EXPECT_EQ(Key(kSpaceKey), kOK);
}

TEST_F(DialogEvents, ReturnEscapeAndTab)
{
    EXPECT_EQ(Key(kReturnKey), kOK);
    EXPECT_EQ(Key(kEscapeKey), kCancel);

    // Tab passes over the static text and the item outside the dialog, and
    // wraps from the last item to the first.
    ASSERT_EQ(dialog_->focusItem, kOK);
    const int16_t order[] = {kCancel, kName, kSound, kMusic, kPick, kOK, kCancel};
    for (const int16_t next : order) {
        EXPECT_EQ(Key(kTabKey), 0);
        EXPECT_EQ(dialog_->focusItem, next);
    }

    // Shift-Tab goes back.
    HostEvent shift;
    shift.message = HostMessage::KeyDown;
    shift.scanCode = 0x2A;
    shift.virtualKey = 0x10;
    HandleInputMessage(shift);
    EXPECT_EQ(GetKeyEvent(), 0x2A00);
    EXPECT_EQ(GetModifierKeys(), kShiftKeyBit);
    Key(kTabKey);
    EXPECT_EQ(dialog_->focusItem, kOK);
    Key(kTabKey);
    EXPECT_EQ(dialog_->focusItem, kPick);
}

// A dialog whose screen named no default or cancel item: Return presses item
// 1 when it is a button, Esc the only button when there is one.
TEST_F(DialogEvents, ReturnAndEscapeWithoutNamedItems)
{
    const DitlEntry ok{kButtonItem, {160, 220, 185, 300}, "OK"};
    const DitlEntry cancel{kButtonItem, {160, 120, 185, 200}, "Cancel"};
    const DitlEntry label{kStaticTextItem, {10, 10, 30, 100}, "Note"};
    const DitlEntry box{kCheckBoxItem, {40, 10, 60, 150}, "Again"};
    const struct {
        const char* name;
        std::vector<DitlEntry> items;
        int16_t onReturn;
        int16_t onEscape;
    } cases[] = {
        {"OK and Cancel", {ok, cancel, label}, 1, 0},
        {"a single button", {ok, label, box}, 1, 1},
        {"a single button after a text", {label, box, ok}, 0, 3},
        {"no button", {label, box}, 0, 0},
    };
    int16_t id = kDialogID;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceWriter writer;
        AddDialog(&writer, ++id, {0, 0, 200, 320}, c.items);
        OpenResources(writer);
        DialogRecord* dialog = GetNewDialog(id, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Key(kReturnKey), c.onReturn);
        EXPECT_EQ(Key(kEscapeKey), c.onEscape);
        DisposeDialog(dialog);
    }
}

struct EditCase {
    const char* text;
    int32_t start;
    int32_t end;
    uint8_t key;
    bool shift;
    const char* result;
    int32_t resultStart;
    int32_t resultEnd;
};

TEST_F(DialogEvents, EditKeysTable)
{
    const EditCase cases[] = {
        {"abc", 3, 3, kBackspaceChar, false, "ab", 2, 2},
        {"abc", 0, 0, kBackspaceChar, false, "abc", 0, 0},
        {"abcdef", 1, 4, kBackspaceChar, false, "aef", 1, 1},
        {"abc", 1, 1, kDeleteChar, false, "ac", 1, 1},
        {"abc", 3, 3, kDeleteChar, false, "abc", 3, 3},
        {"abcdef", 2, 5, kDeleteChar, false, "abf", 2, 2},
        {"abc", 1, 1, 'X', false, "aXbc", 2, 2},
        {"abcdef", 1, 5, 'X', false, "aXf", 2, 2},
        {"abc", 2, 2, kLeftArrowChar, false, "abc", 1, 1},
        {"abc", 2, 3, kLeftArrowChar, true, "abc", 1, 3},
        {"abc", 0, 0, kLeftArrowChar, false, "abc", 0, 0},
        {"abc", 1, 1, kRightArrowChar, false, "abc", 2, 2},
        {"abc", 1, 1, kRightArrowChar, true, "abc", 1, 2},
        {"abc", 3, 3, kRightArrowChar, false, "abc", 3, 3},
        {"abc", 2, 2, kUpArrowChar, false, "abc", 0, 0},
        {"abc", 2, 2, kUpArrowChar, true, "abc", 0, 2},
        {"abc", 1, 1, kDownArrowChar, false, "abc", 3, 3},
        {"abc", 1, 1, kDownArrowChar, true, "abc", 1, 3},
        {"abc", 1, 1, 0x07, false, "abc", 1, 1},  // not printable
        {"abc", 1, 1, 0x8A, false, "abc", 1, 1},  // not printable in the C library's sense
        {"", 0, 0, 'a', false, "a", 1, 1},
        {"", 0, 0, kBackspaceChar, false, "", 0, 0},
    };
    DialogItem* edit = ItemOf(kName);
    for (const EditCase& c : cases) {
        const std::string text = c.text;
        SetDialogItemText(edit, reinterpret_cast<const uint8_t*>((static_cast<char>(text.size()) + text).c_str()));
        edit->minimum = c.start;
        edit->maximum = c.end;
        HandleEditKey(edit, c.key, c.shift ? kShiftKeyBit : 0);
        EXPECT_EQ(TextOf(kName), c.result) << c.text << " key " << int{c.key};
        EXPECT_EQ(edit->minimum, c.resultStart) << c.text << " key " << int{c.key};
        EXPECT_EQ(edit->maximum, c.resultEnd) << c.text << " key " << int{c.key};
    }
}

TEST_F(DialogEvents, FullFieldTakesNoMoreCharacters)
{
    DialogItem* edit = ItemOf(kName);
    const std::string full(255, 'z');
    SetDialogItemText(edit, reinterpret_cast<const uint8_t*>((static_cast<char>(255) + full).c_str()));
    edit->minimum = edit->maximum = 10;
    dialog_->focusItem = kName;
    EXPECT_EQ(Key(TypedKey('a')), kName);
    EXPECT_EQ(TextOf(kName), full);
    Key(kBackspaceKey);
    Key(TypedKey('a'));
    EXPECT_EQ(TextOf(kName).size(), 255u);
    EXPECT_EQ(TextOf(kName)[9], 'a');
}

// A text replaced by a shorter one while the selection lay further on: the
// next key works within the new text.
TEST_F(DialogEvents, ShorterTextClampsTheSelection)
{
    DialogItem* edit = ItemOf(kName);
    edit->minimum = 6;
    edit->maximum = 11;
    SetItemTextKeepSelection(edit, reinterpret_cast<const uint8_t*>("\002Hi"));
    EXPECT_EQ(edit->minimum, 2);
    EXPECT_EQ(edit->maximum, 2);
    dialog_->focusItem = kName;
    Key(kBackspaceKey);
    EXPECT_EQ(TextOf(kName), "H");

    // The selection set directly past the text is clamped before the key too.
    edit->minimum = 40;
    edit->maximum = 90;
    HandleEditKey(edit, kDeleteChar, 0);
    EXPECT_EQ(TextOf(kName), "H");
    HandleEditKey(edit, 'o', 0);
    EXPECT_EQ(TextOf(kName), "Ho");
}

TEST_F(DialogEvents, ClicksInAnEditField)
{
    HoldClock();
    DialogItem* edit = ItemOf(kName);
    // The caret goes before the first character that reaches past the click.
    SetPort(GetDialogPort(dialog_));
    TextFont(0);
    TextSize(12);
    TextFace(1);
    const int16_t hel = MeasureText("Hel", 3);
    SetPort(nullptr);
    ClickAt(dialog_, edit->rect.left + 2 + hel + 1, edit->rect.top + 5);
    EXPECT_EQ(edit->minimum, 3);
    EXPECT_EQ(edit->maximum, 3);
    EXPECT_EQ(dialog_->focusItem, kName);

    // A second click within half a second selects the whole text; later it
    // places the caret.
    PlatformClock_Advance(400);
    EXPECT_EQ(ClickAt(dialog_, edit->rect.left + 2, edit->rect.top + 5), kName);
    EXPECT_EQ(edit->minimum, 0);
    EXPECT_EQ(edit->maximum, 11);
    PlatformClock_Advance(600);
    ClickAt(dialog_, edit->rect.right - 3, edit->rect.top + 5);
    EXPECT_EQ(edit->minimum, 11) << "past the end of the text";
    EXPECT_EQ(edit->maximum, 11);

    // Typing replaces a selection.
    PlatformClock_Advance(100);
    ClickAt(dialog_, edit->rect.left + 2, edit->rect.top + 5);
    EXPECT_EQ(edit->maximum, 11);
    Key(TypedKey('!'));
    EXPECT_EQ(TextOf(kName), "!");
}

int gNullEvents = 0;
bool SwallowKeys(DialogRecord*, EventRecord* event, int16_t* itemHit)
{
    if (event->what == kNullEvent) ++gNullEvents;
    if (event->what != kKeyDownEvent) return false;
    *itemHit = kMusic;
    return true;
}

TEST_F(DialogEvents, FilterSeesEventsFirst)
{
    dialog_->filter = SwallowKeys;
    dialog_->focusItem = kName;
    HoldClock();                    // no caret blink asks for drawing
    ModalDialog(nullptr, nullptr);  // the new dialog's activate and update
    gNullEvents = 0;
    int16_t hit = -1;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(gNullEvents, 1);
    clockRuns_ = std::make_unique<ClockDriver>();  // tracking a click waits for ticks
    EXPECT_EQ(Key(TypedKey('x')), kMusic) << "the filter's item";
    EXPECT_EQ(TextOf(kName), "Hello world") << "the key never reached the field";
    EXPECT_EQ(ClickItem(kOK), kOK) << "clicks pass through";
}

TEST_F(DialogEvents, PopupTrackedUnderTheMouse)
{
    DialogItem* pick = ItemOf(kPick);
    ASSERT_EQ(pick->kind, kPopupMenuItem);
    ASSERT_EQ(pick->value, 1);
    // The menu opens at the item's top over the box (from left + 100): row 3
    // lies 40 to 59 pixels below it.
    const int32_t boxH = pick->rect.left + 150;
    EXPECT_EQ(ClickAt(dialog_, boxH, pick->rect.top + 5, {MoveInDialog(boxH, pick->rect.top + 45)}), kPick);
    EXPECT_EQ(pick->value, 3);
    EXPECT_EQ(dialog_->focusItem, kPick);

    // Released off the menu: nothing chosen.
    EXPECT_EQ(ClickAt(dialog_, boxH, pick->rect.top + 5, {MoveInDialog(5, 5)}), 0);
    EXPECT_EQ(pick->value, 3);

    // The label is not the box.
    EXPECT_EQ(ClickAt(dialog_, pick->rect.left + 20, pick->rect.top + 5), 0);
    EXPECT_EQ(pick->value, 3);

    // Up and Down step through the entries within their range.
    Key(kDownKey);
    EXPECT_EQ(pick->value, 4);
    Key(kDownKey);
    EXPECT_EQ(pick->value, 4);
    for (int i = 0; i < 5; ++i) Key(kUpKey);
    EXPECT_EQ(pick->value, 1);
}

int gIdles = 0;
void CountIdle() { ++gIdles; }

TEST_F(DialogEvents, EveryPassIdlesTheMusicAndDrawsWhatChanged)
{
    DialogHooks hooks{};
    hooks.idleMusic = CountIdle;
    hooks.white = RGBColor{65535, 65535, 65535};
    SetDialogHooks(&hooks);
    gIdles = 0;
    ModalDialog(nullptr, nullptr);
    EXPECT_EQ(gIdles, 1);
    EXPECT_FALSE(dialog_->redraw);
    dialog_->redraw = true;
    ModalDialog(nullptr, nullptr);
    EXPECT_FALSE(dialog_->redraw) << "drawn at the end of the pass";
    EXPECT_FALSE(PresentHold);
}

}  // namespace dialogevents
