// The player's orders to his escorts and the escort-orders panel's keys, in
// the sample universe's flight.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "game/player/EscortOrders.h"
#include "game/player/EscortPanel.h"
#include "game/player/FlightText.h"
#include "game/player/KeyBindings.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"
#include "tests/player/MessageLineText.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// Places escorts beside the player's ship, then gives orders either by calling IssueEscortOrder
// directly or by feeding key presses to HandleEscortPanelKeys. Results are read from the escorts'
// own fields, the panel globals and the message line. The panel's state lasts between handler
// calls, so the order of presses matters: opening it and choosing a group decides who receives the
// next order.
constexpr int16_t kAltKey = 56;
// The slots index GameKeys, which yields the key code to press, whereas kAltKey is already a code
// and goes to SetKey as it is.
constexpr int16_t kEscortKeySlot = 18;
constexpr int16_t kEnterKeySlot = 24;
constexpr int16_t kOrderCKeySlot = 22;
constexpr int16_t kOrderFKeySlot = 19;

class EscortOrders : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // The panel's state is global and would otherwise pass from one test to the next. The -1
        // in each group order lets a test tell an order that was written from one left alone.
        EscortPanelTime = 0;
        EscortPanelCount = -1;
        SelectedEscortGroup = -1;
        for (int16_t& order : EscortGroupOrder) order = -1;
        ShowFlightText("", 1);
    }

    // An escort of the player in the group, of the AI type, on the order.
    static ShipObject& Escort(int16_t slot, int16_t group, int16_t aiType, int16_t order)
    {
        ShipObject& ship = PlaceBeside(slot, 100.0f * slot, 0.0f);
        ship.shipClass = group;  // the test gives class g escort group g
        ShipClasses[group].escortGroup = group;
        ShipClasses[group].flags2 &= static_cast<uint16_t>(~0x0010u);
        ship.leader = 0;
        ship.aiType = aiType;
        // The current order is kept in formationLink, which is the field the tests check after an
        // order is given.
        ship.formationLink = order;
        ship.hasOrders = 0;
        ship.target = ship.navTarget = -1;
        ship.armour = GetMaxArmor(slot);
        return ship;
    }
    // Builds the expected reply from the game's own texts. Word 139 goes with an order to all
    // groups and 135 with one to group 0.
    static std::string Answer(int16_t groupWord, int16_t orderText)
    {
        return GameTextString(134) + GameTextString(groupWord) + " " + GameTextString(orderText);
    }
    // One frame of the handler with the key held, then one with it let go.
    void Press(int16_t code)
    {
        // Each press costs two handler calls, and the second lets the handler see the key released
        // before the next press.
        SetKey(code, true);
        HandleEscortPanelKeys(Ships[0]);
        SetKey(code, false);
        HandleEscortPanelKeys(Ships[0]);
    }
};

TEST_F(EscortOrders, OrdersTheGroupAndAnswers)
{
    struct Case {
        const char* name;
        int16_t aiTypes[2];
        int16_t before;
        int16_t group;
        int16_t order;
        bool hostileTarget;
        int16_t after[2];
        uint8_t result;
        std::string message;  // empty: the line keeps its text
    };
    // Group -1 addresses every escort. Only AI type 5 keeps order 3; type 6 drops to 0 instead,
    // which still counts as a change and gives result 1. When both are at 0 already, or the group
    // is empty, the result is 0 and the line is untouched. Order 2 is taken even without a target,
    // but the reply differs: text 154 without one, 159 with one.
    const Case cases[] = {
        {"order 3 to escorts that cannot keep it", {6, 6}, 1, -1, 3, false, {0, 0}, 1, Answer(139, 156)},
        {"order 3 kept by followers", {5, 6}, 1, -1, 3, false, {3, 0}, 1, Answer(139, 156)},
        {"order 3 where nothing is left to drop", {6, 6}, 0, -1, 3, false, {0, 0}, 0, ""},
        {"a group without escorts", {6, 6}, 1, 3, 4, false, {1, 1}, 0, ""},
        {"one group", {6, 6}, 1, 0, 4, false, {4, 1}, 1, Answer(135, 157)},
        {"attack without a target", {6, 6}, 1, -1, 2, false, {2, 2}, 1, Answer(139, 154)},
        {"attack a stranger", {6, 6}, 1, -1, 2, true, {2, 2}, 1, Answer(139, 159)},
    };
    for (const Case& c : cases) {
        // Both escorts are placed anew for each case, since the previous one changed their orders
        // and perhaps their targets.
        Escort(1, 0, c.aiTypes[0], c.before);
        Escort(2, 1, c.aiTypes[1], c.before);
        ShipObject& stranger = PlaceBeside(9, 500.0f, 0.0f);
        Ships[0].target = c.hostileTarget ? int16_t{9} : int16_t{-1};
        ShowFlightText("before", 10);

        EXPECT_EQ(IssueEscortOrder(c.group, c.order, false), c.result) << c.name;
        EXPECT_EQ(Ships[1].formationLink, c.after[0]) << c.name;
        EXPECT_EQ(Ships[2].formationLink, c.after[1]) << c.name;
        EXPECT_EQ(MessageLineText(), c.message.empty() ? std::string("before") : c.message) << c.name;
        const int16_t wantTarget = c.hostileTarget ? int16_t{9} : int16_t{-1};
        // The player's target is handed on only with order 2; any other order leaves the escort's
        // target at -1.
        EXPECT_EQ(Ships[1].target, c.after[0] == 2 ? wantTarget : int16_t{-1}) << c.name;
        stranger.active = 0;
    }
}

TEST_F(EscortOrders, SilentOrdersChangeWithoutAWord)
{
    Escort(1, 0, 6, 0);
    ShowFlightText("before", 10);
    EXPECT_EQ(IssueEscortOrder(-1, 1, true), 1);
    EXPECT_EQ(Ships[1].formationLink, 1);
    EXPECT_EQ(Ships[1].hasOrders, 1);
    EXPECT_EQ(MessageLineText(), "before");
}

TEST_F(EscortOrders, AltCToNonFollowersReportsOrderZero)
{
    Escort(1, 0, 6, 1);
    Escort(2, 1, 6, 4);
    // Alt is set outside Press so that it stays down through both of its frames. The outcome
    // matches order 3 in the table above: type 6 escorts fall to 0 and text 156 is shown.
    SetKey(kAltKey, true);
    Press(GameKeys[kOrderCKeySlot]);
    EXPECT_EQ(Ships[1].formationLink, 0);
    EXPECT_EQ(Ships[2].formationLink, 0);
    EXPECT_EQ(MessageLineText(), Answer(139, 156));
    for (int16_t order : EscortGroupOrder) EXPECT_EQ(order, 0) << "the groups fall back: none can follow";
}

TEST_F(EscortOrders, EWithoutEscortsRefuses)
{
    Press(GameKeys[kEscortKeySlot]);
    EXPECT_EQ(EscortPanelTime, 0);
    EXPECT_EQ(MessageLineText(), GameTextString(51));
}

TEST_F(EscortOrders, PanelClosesAfterItsIdleTimeAndThirtyTwoFrames)
{
    Escort(1, 0, 6, 0);
    Press(GameKeys[kEscortKeySlot]);
    ASSERT_EQ(EscortPanelTime, 32);
    for (int i = 0; i < 100; ++i) HandleEscortPanelKeys(Ships[0]);
    EXPECT_EQ(EscortPanelTime, 32) << "still in use";

    // Moving the stamp back makes the panel idle for long enough without waiting. The time then
    // drops on each call: 31 calls leave it above 0 and the 32nd brings it to 0.
    EscortPanelStamp = TickCount() - 481;  // last used 481 ticks ago
    for (int frame = 1; frame < 32; ++frame) {
        HandleEscortPanelKeys(Ships[0]);
        ASSERT_GT(EscortPanelTime, 0) << frame;
    }
    HandleEscortPanelKeys(Ships[0]);
    EXPECT_EQ(EscortPanelTime, 0);
    // The count is checked only after one further call, made with the panel already closed.
    HandleEscortPanelKeys(Ships[0]);
    EXPECT_EQ(EscortPanelCount, -1);
}

TEST_F(EscortOrders, DigitsChooseOnlyGroupsPresent)
{
    Escort(1, 0, 6, 0);
    Escort(2, 2, 6, 0);
    Press(GameKeys[kEscortKeySlot]);
    // Digit k chooses group k - 2; "1" all of them.
    struct Case {
        int16_t digit;
        int16_t selected;
    };
    // The selection carries over from row to row, so the order matters. Digit 3 means group 1,
    // which is absent, and leaves -1; 4 selects group 2; 5 means the absent group 3 and leaves 2
    // in place.
    const Case cases[] = {{3, -1}, {4, 2}, {5, 2}, {2, 0}, {1, -1}};
    for (const Case& c : cases) {
        // The key code of these digits is the digit plus one.
        Press(static_cast<int16_t>(c.digit + 1));
        EXPECT_EQ(SelectedEscortGroup, c.selected) << c.digit;
    }
}

TEST_F(EscortOrders, OrdersGoToTheSelectedGroupWhileThePanelIsOpen)
{
    Escort(1, 0, 6, 0);
    Escort(2, 1, 6, 0);
    Press(GameKeys[kEscortKeySlot]);
    Press(4);  // "3": group 1
    ASSERT_EQ(SelectedEscortGroup, 1);
    Press(GameKeys[kOrderFKeySlot]);
    EXPECT_EQ(Ships[1].formationLink, 0);
    EXPECT_EQ(Ships[2].formationLink, 2);
    EXPECT_EQ(EscortGroupOrder[1], 2);
    EXPECT_EQ(EscortGroupOrder[0], 0) << "a group of escorts never ordered falls back";

    Press(GameKeys[kEnterKeySlot]);
    EXPECT_EQ(EscortPanelTime, 0);
    // Group 1 was selected before the panel closed, yet ship 1 of group 0 now takes the order too,
    // so a closed panel's selection does not narrow it.
    Press(GameKeys[kOrderFKeySlot]);
    EXPECT_EQ(Ships[1].formationLink, 2) << "with the panel closed every escort takes it";
}

TEST_F(EscortOrders, EnterWipesTheLineAndShrinksTheMap)
{
    ShowFlightText("something", 200);
    NavMapPanelCounter = 12;
    Press(GameKeys[kEnterKeySlot]);
    EXPECT_EQ(StatusMessageLine.text[0], 0);
    EXPECT_EQ(StatusMessageLine.remainingFrames, 1);
    // Press calls the handler only twice, so going from 12 to 0 means the counter is cleared
    // outright, not counted down by one per frame.
    EXPECT_EQ(NavMapPanelCounter, 0);
}

}  // namespace
