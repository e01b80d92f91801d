// Whole runs of the dossier, driven one action a dialog pass: when it opens,
// Tab through the panes, jettison, and how far the dialog grows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "game/screens/ButtonBars.h"
#include "game/screens/PlayerInfo.h"
#include "tests/screens/PlayerInfoFixture.h"

namespace {

using Action = std::function<void(DialogRecord*)>;
// Runs the real modal loop of DoPlayerInfo from inside. The dialog code calls its idleMusic hook
// on each pass, and NextAction uses that call to run one queued action, which presses a key,
// clicks an item or looks at the state. A test fills gActions before it calls DoPlayerInfo and
// checks the outcome after it returns. Once the actions run out the hook queues Escape, so a
// dossier that stays open can't hang the test, and gEscapes tells that this happened.
std::deque<Action> gActions;
int gPasses = 0;
int gEscapes = 0;  // passes that found no action left

// Each pass of a dialog takes the next action; with none left, Escape.
void NextAction()
{
    DialogRecord* dialog = CurrentDialog();
    // Without an open dialog the call neither counts as a pass nor uses up an action.
    if (dialog == nullptr) return;
    ++gPasses;
    if (gActions.empty()) {
        ++gEscapes;
        QueueKeyEvent(kEscapeKey);
        return;
    }
    // Copied out first, since pop_front destroys the queued function.
    const Action action = gActions.front();
    gActions.pop_front();
    action(dialog);
}

// The key is only queued here and handled after the hook returns, so its effect is visible to the
// next action at the earliest.
Action Press(uint16_t key)
{
    return [key](DialogRecord*) { QueueKeyEvent(key); };
}

// Down on the item's centre now, up when the press is tracked.
Action Click(int16_t item)
{
    return [item](DialogRecord* dialog) {
        Rect rect{};
        GetDialogItem(dialog, item, nullptr, nullptr, &rect);
        // Item rectangles are relative to the dialog's window, so the window's corner is added to
        // get the mouse position.
        HandleInputMessage(MouseMove(dialog->windowRect.left + (rect.left + rect.right) / 2,
                                     dialog->windowRect.top + (rect.top + rect.bottom) / 2));
        HandleInputMessage(MouseButton(true));
        PumpScript().push_back(MouseButton(false));
    };
}

class PlayerInfoSessionTest : public PlayerInfoTest {
protected:
    void SetUp() override
    {
        PlayerInfoTest::SetUp();
        gActions.clear();
        gPasses = 0;
        gEscapes = 0;
        DialogHooks hooks{};
        hooks.idleMusic = NextAction;
        hooks.white = RGBColor{65535, 65535, 65535};
        SetDialogHooks(&hooks);
        OpenTexts();
    }
    void TearDown() override
    {
        // Actions left over may hold references to locals of the finished test.
        gActions.clear();
        PlayerInfoTest::TearDown();
    }
};

// No actions are queued, so a dossier that opens gets Escape on its first pass and closes. A jump
// timer other than 0 keeps it shut whatever its sign: 12, -999 and 0.25 all do.
TEST_F(PlayerInfoSessionTest, OpensOnlyOutsideJumpsAndDeath)
{
    struct Case {
        const char* name;
        float jumpTimer;
        float deathTimer;
        bool faded;
        bool opens;
    };
    const Case cases[] = {
        {"in flight", 0.0f, 0.0f, false, true},    {"jumping", 12.0f, 0.0f, false, false},
        {"arriving", -999.0f, 0.0f, false, false}, {"just aborted", 0.25f, 0.0f, false, false},
        {"dying", 0.0f, 30.0f, false, false},      {"faded", 0.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].jumpTimer = c.jumpTimer;
        Ships[0].deathTimer = c.deathTimer;
        ScreenFaded = c.faded;
        // SetUp runs once for the whole table, so the count has to start again for each case.
        gPasses = 0;
        DoPlayerInfo();
        EXPECT_EQ(gPasses > 0, c.opens);
        EXPECT_EQ(OpenDialogCount(), 0);
        EXPECT_EQ(PlayerInfoDialog, nullptr);
    }
}

TEST_F(PlayerInfoSessionTest, TabWrapsBothWays)
{
    std::vector<int16_t> panes;
    const Action look = [&panes](DialogRecord*) { panes.push_back(PlayerInfoPane); };
    // Five looks and presses are not one to one: two Tabs in a row pass over pane 3, and the last
    // Tab wraps from 4 to 1, giving 1, 2, 4, 1.
    gActions = {look, Press(kTabKey), look, Press(kTabKey), Press(kTabKey), look, Press(kTabKey), look};
    DoPlayerInfo();
    EXPECT_EQ(panes, (std::vector<int16_t>{1, 2, 4, 1}));

    // Shift-Tab from pane 1 goes to pane 4.
    EventRecord event{kKeyDownEvent, kTabKey, 0, {0, 0}, kShiftKeyBit};
    int16_t item = 0;
    PlayerInfoPane = kStatusPane;
    DialogRecord dialog{};
    // The filter is called directly here with a blank dialog. It answers Tab by reporting the
    // target pane's button as the item hit.
    EXPECT_TRUE(PlayerInfoFilter(&dialog, &event, &item));
    EXPECT_EQ(item, kPlayerInfoFirstPaneItem + kRanksPane - 1);
    PlayerInfoPane = kRanksPane;
    event.modifiers = 0;
    EXPECT_TRUE(PlayerInfoFilter(&dialog, &event, &item));
    EXPECT_EQ(item, kPlayerInfoFirstPaneItem);
}

TEST_F(PlayerInfoSessionTest, JettisonAsksFirst)
{
    std::string question;
    const Action readQuestion = [&question](DialogRecord* dialog) {
        DialogItem* text = nullptr;
        GetDialogItem(dialog, 3, nullptr, &text, nullptr);
        // A missing item or a null text reads as an empty question.
        question = text != nullptr && text->text != nullptr ? text->text : "";
        // Return takes the question's first button, Yes.
        QueueKeyEvent(kReturnKey);
    };
    // Without cargo the button does nothing and the dossier stays open.
    const Action stillOpen = [](DialogRecord* dialog) {
        // Had the question opened, the current dialog would be that one and not the dossier.
        EXPECT_EQ(dialog, PlayerInfoDialog);
        QueueKeyEvent(kEscapeKey);
    };
    gActions = {Press(kTabKey), Click(kPlayerInfoJettisonItem), stillOpen};
    DoPlayerInfo();
    EXPECT_TRUE(question.empty());
    EXPECT_EQ(gEscapes, 0);

    Ships[0].cargo[1] = 7;
    gActions = {Press(kTabKey), Click(kPlayerInfoJettisonItem), readQuestion};
    DoPlayerInfo();
    EXPECT_EQ(question, "#291");
    EXPECT_EQ(Ships[0].cargo[1], 0);
    // Answered yes: the dossier closed with the question, no Escape needed.
    EXPECT_EQ(gEscapes, 0);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(PlayerInfoSessionTest, GrowsForLongTextsUpToTheWindow)
{
    struct Case {
        int outfits;
        bool capped;
    };
    // The tables are not reset between the cases, so the small one must come first; the second
    // overwrites its 24 outfits and fills the rest.
    for (const Case c : {Case{24, false}, Case{kOutfitCount, true}}) {
        SCOPED_TRACE(c.outfits);
        const std::string name(20, 'w');
        for (int16_t o = 0; o < c.outfits; ++o) SetOutfit(o, name, name + "s", 2);
        Rect window{}, done{}, pane{}, jettison{};
        // The rectangles are read while the dossier is open, because its dialog is gone once
        // DoPlayerInfo returns.
        gActions = {[&](DialogRecord* d) {
            window = d->windowRect;
            GetDialogItem(d, kPlayerInfoDoneItem, nullptr, nullptr, &done);
            GetDialogItem(d, kPlayerInfoPaneItem, nullptr, nullptr, &pane);
            GetDialogItem(d, kPlayerInfoJettisonItem, nullptr, nullptr, &jettison);
            QueueKeyEvent(kEscapeKey);
        }};
        DoPlayerInfo();
        // Measured against the resource's height of 300. At the cap of 480 the growth is 180,
        // which puts the buttons at 442 and the pane's bottom at 430, while the pane's top stays
        // at 48.
        const int growth = RectHeight(window) - 300;
        EXPECT_GT(growth, 0);
        EXPECT_GE(window.top, 0);
        EXPECT_LE(window.bottom, 480);
        EXPECT_EQ(RectHeight(window) == 480, c.capped);
        EXPECT_EQ(done.top, 262 + growth);
        EXPECT_EQ(jettison.top, 262 + growth);
        EXPECT_EQ(pane.bottom, 250 + growth);
        EXPECT_EQ(pane.top, 48);
    }
}

}  // namespace
