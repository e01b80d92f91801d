// The long-text dialog's text pane: the return it ends the text with, the
// shrink for short texts, and scrolling by the paging keys.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/flow/GameFlags.h"
#include "game/screens/MessageDialog.h"
#include "tests/screens/ScreenFixture.h"

#include "platform/Forbidden.h"

namespace messagedialog {

constexpr Rect kDialogBounds{0, 0, 320, 420};
constexpr Rect kOK{282, 320, 306, 400};
constexpr Rect kUp{282, 230, 306, 270};
constexpr Rect kDown{282, 275, 306, 315};
constexpr int16_t kTextWidth = 350;

// Key words with a code that no default binding uses, so that only the
// character counts.
uint16_t CharacterKey(uint8_t character) { return static_cast<uint16_t>(0x4700 | character); }

class MessageDialogTest : public ScreenTest {
protected:
    void TearDown() override
    {
        TEDispose(MessageText.textBox);
        MessageText = MessageDialogState{};
        ScreenTest::TearDown();
    }
    // DLOG 3003 with a text item textHeight high, the button art, and the
    // text set: the dialog open and prepared.
    void Open(const std::string& text, int16_t textHeight = 250)
    {
        WriteDialog(textHeight);
        std::strncpy(MessageDialogText, text.c_str(), kMessageDialogTextSize);
        MessageText.dialog = GetNewDialog(kMessageDialog, DrawMessageDialog, MessageDialogFilter);
        ASSERT_NE(MessageText.dialog, nullptr);
        windowTop_ = MessageText.dialog->windowRect.top;
        PrepareMessageText(MessageText.dialog, false);
        ASSERT_NE(MessageText.textBox, nullptr);
    }
    void WriteDialog(int16_t textHeight = 250)
    {
        ResourceWriter writer;
        AddButtonArt(&writer);
        const Rect none{0, 0, 0, 0};
        const Rect textRect{20, 20, static_cast<int16_t>(20 + textHeight), static_cast<int16_t>(20 + kTextWidth)};
        AddDialog(&writer, kMessageDialog, kDialogBounds,
                  {{kButtonItem, kOK, "OK"},
                   {kUserItem, none, ""},
                   {kUserItem, textRect, ""},
                   {kUserItem, none, ""},
                   {kUserItem, kUp, ""},
                   {kUserItem, kDown, ""}});
        OpenResources(writer);
        LoadButtonArt();
    }
    Rect Item(int16_t n)
    {
        Rect rect{};
        GetDialogItem(MessageText.dialog, n, nullptr, nullptr, &rect);
        return rect;
    }
    // The height the interface font gives the text in the pane's width.
    static int32_t HeightOf(const std::string& text)
    {
        SetPort(FlightBuffer.port);
        TextFont(InterfaceColors.fontA);
        TextSize(InterfaceColors.fontSizeA);
        return TextHeightInWidth(text.c_str(), static_cast<int32_t>(text.size()), kTextWidth);
    }

    int16_t windowTop_ = 0;
};

TEST_F(MessageDialogTest, AOneLineTextShrinksTheDialogAndHidesTheArrows)
{
    Open("Docking clamps released.");
    // h = 48, d = 250 - 48 - 16 = 186.
    EXPECT_EQ(RectHeight(Item(kMessageTextItem)), kMessageMinimumTextHeight + 16);
    EXPECT_EQ(RectHeight(GetDialogPortBounds(MessageText.dialog)), 320 - 186);
    EXPECT_EQ(MessageText.dialog->windowRect.top - windowTop_, 55) << "moved down by 0.3 d";
    EXPECT_EQ(Item(kMessageOKItem).top, kOK.top - 186);
    EXPECT_EQ(Item(kMessageUpItem).top, kUp.top - 186);
    EXPECT_EQ(Item(kMessageDownItem).top, kDown.top - 186);
    EXPECT_TRUE(MessageText.textFits);
    EXPECT_FALSE(MessageText.canScrollUp);
    EXPECT_FALSE(MessageText.canScrollDown);

    RedrawDialogs(false);
    GrafPort* port = GetDialogPort(MessageText.dialog);
    for (int16_t n : {kMessageUpItem, kMessageDownItem}) {
        const Rect arrow = Item(n);
        const uint16_t pixel = PortPixel(port, (arrow.left + arrow.right) / 2, arrow.top + 2);
        for (int look = 0; look < 3; ++look) EXPECT_NE(pixel, Slice(look, 1)) << "arrow " << n;
    }
    const Rect ok = Item(kMessageOKItem);
    EXPECT_EQ(PortPixel(port, (ok.left + ok.right) / 2, ok.top + 2), Slice(0, 1)) << "OK drawn";
}

TEST_F(MessageDialogTest, ATextJustShorterThanThePaneKeepsTheDialogsSize)
{
    // The fewest lines at least 48 high: d = 8 - 16 would grow the dialog.
    std::string text = "line";
    while (HeightOf(text + "\r") < kMessageMinimumTextHeight) text += "\rline";
    const auto height = static_cast<int16_t>(HeightOf(text + "\r") + 8);
    Open(text, height);
    EXPECT_EQ(RectHeight(Item(kMessageTextItem)), height);
    EXPECT_EQ(RectHeight(GetDialogPortBounds(MessageText.dialog)), 320);
    EXPECT_EQ(MessageText.dialog->windowRect.top, windowTop_);
    EXPECT_EQ(Item(kMessageOKItem).top, kOK.top);
}

TEST_F(MessageDialogTest, TheReturnIsAppendedWithinTheBuffer)
{
    const struct {
        const char* name;
        size_t length;  // of 'a's; kMessageDialogTextSize: no terminator at all
        size_t returnAt;
    } cases[] = {
        {"a short text", 5, 5},
        {"one short of full", kMessageDialogTextSize - 2, kMessageDialogTextSize - 2},
        {"full, terminated", kMessageDialogTextSize - 1, kMessageDialogTextSize - 2},
        {"every byte used", kMessageDialogTextSize, kMessageDialogTextSize - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("");
        std::memset(MessageDialogText, 'a', c.length);
        if (c.length < kMessageDialogTextSize) MessageDialogText[c.length] = '\0';
        TEDispose(MessageText.textBox);
        PrepareMessageText(MessageText.dialog, true);
        EXPECT_EQ(MessageDialogText[c.returnAt], '\r');
        EXPECT_EQ(MessageDialogText[c.returnAt + 1], '\0');
        EXPECT_EQ(MessageText.textBox->length, static_cast<int32_t>(c.returnAt + 1));
        TEDispose(MessageText.textBox);
        MessageText.textBox = nullptr;
        DisposeDialog(MessageText.dialog);
        CloseAllResFiles();
    }
}

TEST_F(MessageDialogTest, KeysScrollAndJumpToTheEnds)
{
    std::string text;
    for (int i = 0; i < 80; ++i) text += "A line of the long message.\r";
    Open(text);
    TextBox* box = MessageText.textBox;
    const int16_t start = box->viewRect.top;
    const auto atEnd = [box] { return box->destRect.top + box->height == box->viewRect.bottom; };
    EXPECT_FALSE(MessageText.textFits);
    EXPECT_TRUE(MessageText.canScrollDown);
    EXPECT_EQ(Key(CharacterKey(kUpArrowChar)), 0) << "nothing above the start";
    EXPECT_EQ(Key(CharacterKey(kDownArrowChar)), kMessageDownItem);

    Key(CharacterKey(148));
    EXPECT_EQ(box->destRect.top, start - 250);
    EXPECT_TRUE(MessageText.canScrollUp);
    Key(CharacterKey(147));
    EXPECT_TRUE(atEnd());
    EXPECT_FALSE(MessageText.canScrollDown);
    EXPECT_EQ(Key(CharacterKey(kDownArrowChar)), 0) << "nothing below the end";
    EXPECT_EQ(Key(CharacterKey(kUpArrowChar)), kMessageUpItem);

    Key(CharacterKey(146));
    EXPECT_EQ(box->destRect.top + box->height, box->viewRect.bottom + 250);
    Key(CharacterKey(145));
    EXPECT_EQ(box->destRect.top, start);
    EXPECT_FALSE(MessageText.canScrollUp);
    EXPECT_TRUE(MessageText.canScrollDown);
    EXPECT_EQ(Key(kReturnKey), kMessageOKItem);
}

// Should the key be lost, the quit flag ends the dialog's loop and the test
// fails rather than waiting for ever.
bool QuitForced = false;
int EmptyPumps = 0;
std::deque<uint16_t> DialogKeys;
void ForceQuitWhenKeyIsLost(void*)
{
    if (!DialogKeys.empty() || CurrentDialog() == nullptr || ++EmptyPumps < 1000) return;
    QuitConfirmed = QuitForced = true;
}
void FeedDialogKey()
{
    if (DialogKeys.empty()) return;
    QueueKeyEvent(DialogKeys.front());
    DialogKeys.pop_front();
}

// The whole call: the dialog opens over the text, Return closes it, and
// nothing of it is left behind (the fixture checks the memory).
TEST_F(MessageDialogTest, ShowingRunsUntilOKAndReleasesEverything)
{
    WriteDialog();
    std::strcpy(MessageDialogText, "Cargo delivered.");
    // Handed over by the dialog passes themselves, after the dialog has
    // flushed what came before it.
    DialogKeys = {kReturnKey};
    DialogHooks hooks = GetDialogHooks();
    hooks.idleMusic = FeedDialogKey;
    SetDialogHooks(&hooks);
    QuitForced = false;
    EmptyPumps = 0;
    AddPumpCallback(ForceQuitWhenKeyIsLost, nullptr);
    ShowMessageDialog(false, false, false);
    RemovePumpCallback(ForceQuitWhenKeyIsLost, nullptr);
    EXPECT_FALSE(QuitForced);
    QuitConfirmed = false;
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_EQ(MessageText.dialog, nullptr);
    EXPECT_EQ(MessageText.textBox, nullptr);
    EXPECT_STREQ(MessageDialogText, "Cargo delivered.\r");

    // A missing dialog shows nothing and returns at once.
    CloseAllResFiles();
    ShowMessageDialog(false, false, false);
    EXPECT_EQ(CurrentDialog(), nullptr);
}

}  // namespace messagedialog
