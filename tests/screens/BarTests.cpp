// The bar's dialog: its keys and buttons, the mission offers' timing, and a
// message waiting for take-off, which ends the visit at once.
#include <gtest/gtest.h>

#include <cstring>

#include "game/missions/MissionOffers.h"
#include "game/screens/Bar.h"
#include "game/screens/OpenDialogs.h"
#include "platform/Ticks.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

// The six buttons side by side, 60 wide, along the bottom.
Rect ButtonRect(int i) { return Rect{260, static_cast<int16_t>(10 + 70 * i), 284, static_cast<int16_t>(70 + 70 * i)}; }

// Every test here starts with the button art loaded and the dialog resource open, but with no
// dialog made. Open makes it, and Filter passes single events to BarFilter on it, so Open must
// come first.
class BarDialogTest : public BarTest {
protected:
    void SetUp() override
    {
        BarTest::SetUp();
        ResourceWriter writer;
        AddButtonArt(&writer);
        std::vector<DitlEntry> items;
        // Dialog items are numbered from 1 in list order, so the buttons have to be pushed first
        // to become items 1 to 6. The two larger areas follow as 7 and 8.
        for (int i = 0; i < 6; ++i) items.push_back({kUserItem, ButtonRect(i), ""});
        items.push_back({kUserItem, {20, 20, 240, 300}, ""});
        items.push_back({kUserItem, {20, 320, 240, 420}, ""});
        AddDialog(&writer, kBarDialog, {100, 100, 400, 540}, items);
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        OpenResources(writer);
        LoadButtonArt();
        // Far enough ahead that a null event is not answered with an offer unless a test brings
        // the tick forward.
        NextOfferTick = TickCount() + 100000;
    }
    void Open()
    {
        BarScreen.dialog = GetNewDialog(kBarDialog, DrawBar, BarFilter);
        ASSERT_NE(BarScreen.dialog, nullptr);
    }
    // Item starts at 0, so a result of 0 means the filter named no item. The event's position
    // stays zero, which is why the mouse test builds its own event.
    static int16_t Filter(uint16_t what, uint32_t message, bool* handled)
    {
        EventRecord event{};
        event.what = what;
        event.message = message;
        int16_t item = 0;
        *handled = BarFilter(BarScreen.dialog, &event, &item);
        return item;
    }
};

TEST_F(BarDialogTest, KeysAnswerTheirItems)
{
    Open();
    const struct {
        uint16_t word;
        int16_t item;  // 0: the key is not the bar's
    } cases[] = {
        {kReturnKey, kBarLeaveItem},   {kEscapeKey, kBarLeaveItem},       {TypedKey('e'), kBarHireItem},
        {TypedKey('H'), kBarHireItem}, {TypedKey('g'), kBarGamblingItem}, {TypedKey('r'), kBarGamblingItem},
        {TypedKey('n'), kBarNewsItem}, {TypedKey('W'), kBarNewsItem},     {TypedKey('x'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        bool handled = false;
        EXPECT_EQ(Filter(kKeyDownEvent, c.word, &handled), c.item);
        EXPECT_EQ(handled, c.item != 0);
    }
}

TEST_F(BarDialogTest, OnlyTheUsedButtonsAnswerHiringEvenWhenGreyed)
{
    Open();
    // Every escort slot taken: hiring is greyed, yet its button answers.
    for (int16_t slot = 1; slot <= 10; ++slot) {
        Ships[slot].active = 1;
        // Leader 0 ties the ship to the player, whose ship is Ships[0].
        Ships[slot].leader = 0;
        Ships[slot].aiType = 6;
        Ships[slot].missionSlot = -1;
    }
    // Indexed by button from left to right. A 0 marks a button whose press is still handled by the
    // filter but names no item.
    const int16_t items[] = {kBarLeaveItem, kBarGamblingItem, kBarNewsItem, 0, kBarHireItem, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Rect r = ButtonRect(i);
        const Point centre{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
        MoveMouseTo(BarScreen.dialog, centre.h, centre.v);
        HandleInputMessage(MouseButton(true));
        // The release is only queued, so the mouse is still down when BarFilter starts and comes
        // up at the same spot while the press is tracked.
        PumpScript().push_back(MouseButton(false));
        EventRecord event{};
        event.what = kMouseDownEvent;
        event.where = centre;
        int16_t item = 0;
        EXPECT_TRUE(BarFilter(BarScreen.dialog, &event, &item));
        EXPECT_EQ(item, items[i]);
        while (!PumpScript().empty()) FeedPumpScript(nullptr);
    }
    // Four buttons answered above, yet only bits 0 to 2 are set: the greyed hiring button has no
    // enabled bit.
    EXPECT_EQ(BarBarState().enabled, 0x7);
}

TEST_F(BarDialogTest, AnOfferIsAskedForWhenItsTickIsReached)
{
    HoldClock();
    Open();
    bool handled = false;
    EXPECT_EQ(Filter(kNullEvent, 0, &handled), 0);
    EXPECT_FALSE(handled);

    for (uint32_t seed = 1; seed <= 50; ++seed) {
        RandomSeed = seed;
        const uint32_t now = TickCount();
        // A tick equal to the present one already counts as reached. The filter then draws the
        // next wait, 30 to 59 ticks: from tick 1000 it lands on 1030 to 1059.
        NextOfferTick = now;
        ASSERT_EQ(Filter(kNullEvent, 0, &handled), kBarOfferItem);
        ASSERT_GE(NextOfferTick, now + 30);
        ASSERT_LE(NextOfferTick, now + 59);
    }
}

TEST_F(BarDialogTest, AMessageWaitingForTakeOffEndsTheVisit)
{
    // A length byte of 5 and five characters, six bytes in all. A first byte of 0, as the fixture
    // sets it, means no message.
    std::memcpy(PendingDepartureText, "\x05Hello", 6);
    Open();
    bool handled = false;
    EXPECT_EQ(Filter(kNullEvent, 0, &handled), kBarLeaveItem);
    // The same key gives kBarGamblingItem when no message is waiting, so the message goes before
    // the keys.
    EXPECT_EQ(Filter(kKeyDownEvent, TypedKey('g'), &handled), kBarLeaveItem);
    DisposeDialog(BarScreen.dialog);
    BarScreen.dialog = nullptr;

    // Any value but -1 would do, so that the -1 checked below can only come from DoBar.
    Gamble.previous = 2;
    DoBar();
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_EQ(OpenDialogs.bar, nullptr);
    EXPECT_EQ(BarScreen.dialog, nullptr);
    EXPECT_EQ(Gamble.previous, -1) << "each visit starts the game afresh";
    EXPECT_EQ(Ships[0].navTarget, kBarStellar);
}

}  // namespace
