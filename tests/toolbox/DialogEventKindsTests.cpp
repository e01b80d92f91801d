// What a dialog's filter is told: the dialog coming to the front, keys
// pressed and keys repeating, the dialog about to be drawn, and a filter
// that turns a key into something else.
#include "toolbox/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ticks.h"
#include "tests/toolbox/DialogFixture.h"

namespace {

constexpr int16_t kFrontID = 610;
constexpr int16_t kOverID = 611;
constexpr int16_t kOK = 1;
constexpr int16_t kName = 2;
constexpr int64_t kClockDate = 1151150400;  // 2006-06-24T12:00:00

struct Seen {
    uint16_t what;
    uint16_t modifiers;
};
std::vector<Seen> gSeen;
uint16_t gTurnKeysInto = 0;  // a kind the filter gives key events, 0 none
int16_t gActivateHit = 0;    // the item an activate event ends the pass with
bool gWorkPending = false;   // the filter has work to go on with at null events

bool RecordKinds(DialogRecord* dialog, EventRecord* event, int16_t* itemHit)
{
    gSeen.push_back({event->what, event->modifiers});
    if (event->what == kNullEvent && gWorkPending) dialog->workPending = true;
    if (event->what == kActivateEvent && gActivateHit != 0) {
        *itemHit = gActivateHit;
        return true;
    }
    if ((event->what == kKeyDownEvent || event->what == kAutoKeyEvent) && gTurnKeysInto != 0) {
        event->what = gTurnKeysInto;
    }
    return false;
}

class DialogEventKinds : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        gSeen.clear();
        gTurnKeysInto = 0;
        gActivateHit = 0;
        gWorkPending = false;
        ResourceWriter writer;
        const std::vector<DitlEntry> items{
            {kButtonItem, {160, 220, 185, 300}, "OK"},
            {kEditTextItem, {10, 110, 30, 300}, ""},
        };
        AddDialog(&writer, kFrontID, {0, 0, 200, 320}, items);
        AddDialog(&writer, kOverID, {0, 0, 100, 200}, items);
        OpenResources(writer);
        dialog_ = GetNewDialog(kFrontID, nullptr, RecordKinds);
        ASSERT_NE(dialog_, nullptr);
        dialog_->focusItem = kName;
    }

    std::vector<uint16_t> Pass()
    {
        gSeen.clear();
        ModalDialog(nullptr, nullptr);
        std::vector<uint16_t> kinds;
        for (const Seen& seen : gSeen) kinds.push_back(seen.what);
        return kinds;
    }
    // The key 'x' as the window gives it: held, then its typed character.
    static void PressX()
    {
        HostEvent down;
        down.message = HostMessage::KeyDown;
        down.scanCode = 0x2D;
        down.virtualKey = 'X';
        HandleInputMessage(down);
        HostEvent typed = down;
        typed.message = HostMessage::Char;
        typed.character = 'x';
        HandleInputMessage(typed);
    }
    static void ReleaseX()
    {
        HostEvent up;
        up.message = HostMessage::KeyUp;
        up.scanCode = 0x2D;
        up.virtualKey = 'X';
        HandleInputMessage(up);
    }
    std::string Name() const { return dialog_->items[kName - 1].text != nullptr ? dialog_->items[kName - 1].text : ""; }

    DialogRecord* dialog_ = nullptr;
};

using Kinds = std::vector<uint16_t>;

// The key 'z', typed when the clock reaches gKeyAt.
uint32_t gKeyAt = 0;
void TypeWhenDue(void*)
{
    if (gKeyAt == 0 || static_cast<int32_t>(GetMilliseconds() - gKeyAt) < 0) return;
    gKeyAt = 0;
    QueueKeyEvent(TypedKey('z'));
}

TEST_F(DialogEventKinds, ComingToTheFrontThenDrawingThenIdle)
{
    HoldClock();  // no caret blink asks for drawing
    EXPECT_EQ(Pass(), (Kinds{kActivateEvent, kUpdateEvent}));
    ASSERT_FALSE(gSeen.empty());
    EXPECT_TRUE(gSeen[0].modifiers & kActiveFlag);
    EXPECT_EQ(Pass(), Kinds{kNullEvent});

    // A dialog over it, and gone again: the one below comes back to the front.
    DialogRecord* over = GetNewDialog(kOverID, nullptr, nullptr);
    ASSERT_NE(over, nullptr);
    DisposeDialog(over);
    EXPECT_EQ(Pass().front(), kActivateEvent);
    EXPECT_NE(Pass().front(), kActivateEvent);
}

TEST_F(DialogEventKinds, HeldKeyRepeatsUntilReleased)
{
    Pass();
    PressX();
    PressX();  // the window's repeat: no key-up between
    ReleaseX();
    PressX();
    EXPECT_EQ(Pass(), Kinds{kKeyDownEvent});
    EXPECT_EQ(Pass(), Kinds{kAutoKeyEvent});
    EXPECT_EQ(Pass(), Kinds{kKeyDownEvent}) << "pressed again after the release";
    EXPECT_EQ(Name(), "xxx") << "repeats type as keys do";

    // The release went where no dialog saw it (a flush): the next press is
    // still a press, or Return could never close the next dialog.
    ReleaseX();
    FlushKeyQueue();
    PressX();
    EXPECT_EQ(Pass(), Kinds{kKeyDownEvent});
}

TEST_F(DialogEventKinds, FilterCanTakeAKeyAwayFromTheDialog)
{
    Pass();
    gTurnKeysInto = kMouseDownEvent;
    PressX();
    Pass();
    EXPECT_EQ(Name(), "");
    gTurnKeysInto = 0;
    ReleaseX();
    PressX();
    Pass();
    EXPECT_EQ(Name(), "x") << "left a key, the key is typed";
}

TEST_F(DialogEventKinds, ActivateAnsweredByTheFilterLeavesTheInputWaiting)
{
    gActivateHit = kOK;
    QueueKeyEvent(TypedKey('y'));
    int16_t hit = 0;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, kOK);
    EXPECT_EQ(Name(), "");
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, kName);
    EXPECT_EQ(Name(), "y");
}

// On the test clock, where only waits move time on: a pass with nothing to do
// waits for the next tick, one whose filter has work to go on with does not,
// and input ends the wait when it comes.
TEST_F(DialogEventKinds, AnIdlePassWaitsForInputUntilTheNextTick)
{
    HoldClock();
    PlatformClock_UseTestClock(kClockDate);
    Pass();  // coming to the front, and drawn
    struct Case {
        const char* what;
        bool workPending;
        bool waits;
    } const cases[] = {{"nothing to do", false, true}, {"work pending", true, false}};
    for (const Case& c : cases) {
        gWorkPending = c.workPending;
        bool measured = false;
        // The caret's blink makes some passes draw instead.
        for (int pass = 0; pass < 3 && !measured; ++pass) {
            const uint32_t before = GetMilliseconds();
            const uint32_t nextTick = NextTickMilliseconds();
            if (Pass() != Kinds{kNullEvent}) continue;
            measured = true;
            EXPECT_EQ(GetMilliseconds(), c.waits ? nextTick : before) << c.what;
        }
        EXPECT_TRUE(measured) << c.what;
    }
    gWorkPending = false;

    // A second of idle passes: one a tick, never spinning on the clock.
    const uint64_t spun = PlatformClock_SpunMilliseconds();
    const uint32_t ticks = TickCount();
    int passes = 0;
    while (TickCount() - ticks < 60) {
        Pass();
        ++passes;
    }
    EXPECT_LE(passes, 60 + 60 / 15 + 1) << "a pass a tick, and one more at each blink";
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), spun);

    const uint32_t keyAt = GetMilliseconds() + 3;
    gKeyAt = keyAt;
    AddPumpCallback(TypeWhenDue, nullptr);
    std::vector<uint16_t> kinds;
    for (int pass = 0; pass < 3 && kinds != Kinds{kKeyDownEvent}; ++pass) kinds = Pass();
    RemovePumpCallback(TypeWhenDue, nullptr);
    EXPECT_EQ(GetMilliseconds(), keyAt) << "the key is taken when it comes, not at the next tick";
    EXPECT_EQ(Name(), "z");
}

bool OtherFilter(DialogRecord*, EventRecord*, int16_t* itemHit)
{
    *itemHit = kOK;
    return true;
}

TEST_F(DialogEventKinds, FilterGivenToThePassReplacesTheDialogs)
{
    int16_t hit = 0;
    ModalDialog(OtherFilter, &hit);
    EXPECT_EQ(hit, kOK);
    EXPECT_TRUE(gSeen.empty()) << "the dialog's own filter is not asked";
}

}  // namespace
