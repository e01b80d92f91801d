// The exchange as the player meets it: the dialog run by queued keys, and the
// hold summary and disaster report over self-naming game texts ("#n" for
// entry n).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/KeyBindings.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StatusMessage.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHere = 3;
constexpr int16_t kPlayerClass = 1;
constexpr int16_t kFreighterClass = 2;
// Scan code 56 is the left Alt key. Holding it down is what turns a buy into a question about the
// number of tons.
constexpr uint8_t kAltScanCode = 56;

// Fixture for the exchange run as a whole. It opens just the resources the exchange needs, lands
// the player at kHere with an empty hold of 100 tons and every commodity at a base price of 10,
// and leaves each test to set cash, trades and cargo. No commodity is traded until a test calls
// Trades.
class ExchangeScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitObjects();
        SetDefaultKeys();
        ResourceWriter writer;
        AddButtonArt(&writer);
        // Rectangles run top, left, bottom, right, so this dialog is 330 high and 420 wide.
        AddDialog(&writer, kExchangeDialogID, {0, 0, 330, 420}, ExchangeItems());
        // The quantity dialog that an Alt buy opens over the exchange. Items count from one in
        // this order: OK, prompt, number field, Cancel.
        AddDialog(&writer, 1003, {0, 0, 110, 260},
                  {
                      {kButtonItem, {75, 175, 97, 250}, "OK"},
                      {kStaticTextItem, {12, 15, 30, 250}, ""},
                      {kEditTextItem, {40, 15, 58, 120}, ""},
                      {kButtonItem, {75, 90, 97, 165}, "Cancel"},
                  });
        std::vector<std::string> texts;
        // 400 entries reach past #392, the highest number the expected texts name.
        for (int n = 1; n <= 400; ++n) texts.push_back("#" + std::to_string(n));
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        // Commodity numbers count from zero, so commodity 1 takes the second name, which the
        // disaster report shows as "machinery".
        Add(&writer, kResTypeStrList, 4001, StringList({"provisions", "machinery"}));
        OpenResources(writer);
        LoadStartupStrings();

        std::fill(std::begin(CommodityValues), std::end(CommodityValues), 10);
        Stellar& here = StellarAt(kHere);
        here.flags = 0;
        here.government = -1;
        LandedStellar = &here;
        ShipClasses[kPlayerClass].cargoSpace = 100;
        ShipObject& player = Ships[0];
        player.active = 1;
        player.shipClass = kPlayerClass;
        player.systemIndex = 5;
        // The two navigation values are arbitrary markers. KeysBuyAndSellTillEscapeLeaves checks
        // that a visit to the exchange leaves both as they were.
        player.navMode = 2;
        player.navTarget = 7;
        std::fill(std::begin(player.cargo), std::end(player.cargo), int16_t{0});
    }
    // Undoes the state tests leave in globals. OptionBuyAsksWithinCashAndHold never lets go of Alt
    // itself, and a zero in the first byte makes the departure text empty again. LandedStellar is
    // cleared before the arrays are disposed of.
    void TearDown() override
    {
        ReleaseKey(kAltScanCode);
        PendingDepartureText[0] = 0;
        LandedStellar = nullptr;
        DisposeArrays();
        ScreenTest::TearDown();
    }

    static std::vector<DitlEntry> ExchangeItems()
    {
        std::vector<DitlEntry> items = {
            {kUserItem, {296, 320, 320, 410}, ""},
            {kUserItem, {0, 0, 0, 0}, ""},
            {kUserItem, {10, 10, 28, 410}, ""},
        };
        // Row r is item 4 + r, a strip 16 high starting at 28 + 16 * r. Row 7, for instance, spans
        // 140 to 156 and ends above the boxes that start at 166.
        for (int16_t row = 0; row < kExchangeRows; ++row) {
            items.push_back(
                {kUserItem, {static_cast<int16_t>(28 + 16 * row), 10, static_cast<int16_t>(44 + 16 * row), 410}, ""});
        }
        items.push_back({kUserItem, {166, 10, 284, 250}, ""});
        items.push_back({kUserItem, {296, 10, 320, 100}, ""});
        items.push_back({kUserItem, {296, 110, 320, 200}, ""});
        items.push_back({kUserItem, {166, 260, 284, 410}, ""});
        // Empty rectangles take an item number without covering any part of the dialog, so the
        // order of the entries has to stay as it is.
        items.push_back({kUserItem, {0, 0, 0, 0}, ""});
        items.push_back({kUserItem, {0, 0, 0, 0}, ""});
        return items;
    }
    static void PressKey(uint8_t scanCode, bool down)
    {
        HostEvent event;
        event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
        event.scanCode = scanCode;
        HandleInputMessage(event);
    }
    static void ReleaseKey(uint8_t scanCode)
    {
        // Sends the key-up only when the key map shows the key down, so tests that never touched
        // it get no stray event.
        if (TestKeyMap(scanCode)) PressKey(scanCode, false);
    }
    // The keys, then the exchange run until they close it.
    static void Run(const std::vector<uint16_t>& keys)
    {
        // All keys are queued beforehand because DoCommodityExchange returns only once the
        // exchange is closed. The list must therefore end in a closing key unless something else
        // closes it. The flush afterwards drops unread keys so that they can't reach a later run.
        for (const uint16_t key : keys) QueueKeyEvent(key);
        DoCommodityExchange();
        FlushKeyQueue();
    }
    // Sets level 2, the medium one, which sells at the base price. Each commodity has four bits
    // counted from the top: commodity 0 gives 0x20000000 and commodity 1 gives 0x02000000.
    static void Trades(int16_t commodity) { StellarAt(kHere).flags |= 0x2u << (28 - 4 * commodity); }
    static void CarryMissionCargo(int16_t m, int16_t tons)
    {
        // The inUse bit alone switches the mission on or off. HoldSummaryNamesWhatElseIsAboard
        // clears just this one between cases.
        ActiveMissionStates[m].set(MissionState::inUse, 1);
        ActiveMissions[m].set(Mission::cargoAboard, 1);
        ActiveMissions[m].set(Mission::cargoType, 0);
        ActiveMissions[m].set(Mission::cargoQuantity, tons);
    }
};

TEST_F(ExchangeScreenTest, KeysBuyAndSellTillEscapeLeaves)
{
    Trades(0);
    Ships[0].credits = 1000;
    // Each press trades ten tons and case doesn't matter: 0 + 10 + 10 - 10 leaves 10 tons, and
    // 1000 - 100 - 100 + 100 leaves 900 credits.
    Run({TypedKey('b'), TypedKey('B'), TypedKey('s'), kEscapeKey});
    EXPECT_EQ(Ships[0].cargo[0], 10);
    EXPECT_EQ(Ships[0].credits, 900);
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_EQ(ExchangeDialog, nullptr);
    EXPECT_EQ(Ships[0].navMode, 2);
    EXPECT_EQ(Ships[0].navTarget, 7);
}

TEST_F(ExchangeScreenTest, OptionBuyAsksWithinCashAndHold)
{
    Trades(0);
    // 35 credits would pay for three tons at 10 each, but the hold takes two, so two is the most
    // offered.
    ShipClasses[kPlayerClass].cargoSpace = 2;
    PressKey(kAltScanCode, true);
    const struct {
        const char* name;
        std::vector<uint16_t> typed;
        int16_t bought;
    } cases[] = {
        {"fewer than offered", {TypedKey('1'), kReturnKey}, 1},
        // Nine is refused and put back to the most offered, which Return takes.
        {"more than offered", {TypedKey('9'), kReturnKey, kReturnKey}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].cargo[0] = 0;
        Ships[0].credits = 35;
        // The order matters: 'b' opens the question, the typed keys answer it, and Escape then
        // closes the exchange itself.
        std::vector<uint16_t> keys{TypedKey('b')};
        keys.insert(keys.end(), c.typed.begin(), c.typed.end());
        keys.push_back(kEscapeKey);
        Run(keys);
        EXPECT_EQ(Ships[0].cargo[0], c.bought);
        EXPECT_EQ(Ships[0].credits, 35 - 10 * c.bought);
    }
}

TEST_F(ExchangeScreenTest, WithoutAPricedRowTheKeysDoNothing)
{
    Ships[0].credits = 1000;
    Ships[0].cargo[0] = 5;
    // Trades was not called, so no row has a price. Return comes last because it closes the
    // exchange, and the five tons held show that even 's' sells nothing.
    Run({kTabKey, kDownKey, kUpKey, TypedKey('b'), TypedKey('s'), kReturnKey});
    EXPECT_EQ(ExchangeRow, -1);
    EXPECT_EQ(Ships[0].credits, 1000);
    EXPECT_EQ(Ships[0].cargo[0], 5);
    EXPECT_EQ(CurrentDialog(), nullptr);
}

TEST_F(ExchangeScreenTest, APendingDepartureTextClosesTheExchange)
{
    Trades(0);
    Ships[0].credits = 1000;
    // A length byte followed by three characters. The literal is split because 'b' is a hex digit
    // and would otherwise be read as part of the \x03 escape.
    std::memcpy(PendingDepartureText,
                "\x03"
                "bye",
                4);
    // A 'b' that got through would buy ten tons, so the empty hold shows that the exchange closes
    // before acting on it.
    Run({TypedKey('b'), kEscapeKey});
    EXPECT_EQ(CurrentDialog(), nullptr);
    EXPECT_EQ(Ships[0].cargo[0], 0);
}

// In the expected texts #1 follows a count of one ton and #2 any other count. Free space is the
// hold less everything aboard: a mission's 4 tons and a good's 3 leave 100 - 7 = 93. With escorts,
// #365 is the own hold and #366 the whole fleet; trade cargo fills the escort's 30 tons first, so
// 125 tons leave 95 here, and with the mission's 4 that makes 99 and one ton free.
TEST_F(ExchangeScreenTest, HoldSummaryNamesWhatElseIsAboard)
{
    JunkTypes[4].exists = 1;
    Ships[1] = Ships[0];
    const struct {
        const char* name;
        int16_t missionTons;  // -1 none
        int16_t goodTons;
        int16_t commodityTons;
        bool escort;
        // A good listed in a row is not named in the summary, though its tons still count: 6 held
        // leave 94.
        bool goodListedHere;  // the good of row 7 here
        const char* text;
    } cases[] = {
        {"own hold only", -1, 0, 5, false, false, "#364: 95 #2"},
        {"one ton free", -1, 0, 99, false, false, "#364: 1 #1"},
        {"a mission's cargo of no tons", 0, 0, 0, false, false, "#363 #367\r\r#364: 100 #2"},
        {"mission cargo and a good", 4, 3, 0, false, false, "#363 7 #2 #391 #367 #392 #368\r\r#364: 93 #2"},
        {"a good alone", -1, 1, 0, false, false, "#363 1 #1 #391 #368\r\r#364: 99 #2"},
        {"the row's own good", -1, 6, 0, false, true, "#364: 94 #2"},
        {"escorts carry what overflows", 4, 0, 125, true, false,
         "#363 4 #2 #391 #367\r\r#364 #365: 1 #1\r#364 #366: 1 #1"},
        {"escorts with room to spare", 4, 0, 10, true, false,
         "#363 4 #2 #391 #367\r\r#364 #365: 96 #2\r#364 #366: 116 #2"},
    };
    ShipClasses[kFreighterClass].cargoSpace = 30;
    ShipClasses[kFreighterClass].aiType = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the mission of the case before. It starts again only for zero tons or more, since a
        // mission with cargo of no tons is still named.
        ActiveMissionStates[0].set(MissionState::inUse, 0);
        if (c.missionTons >= 0) CarryMissionCargo(0, c.missionTons);
        JunkTypes[4].held = c.goodTons;
        JunkTypes[4].basePrice = 100;
        JunkTypes[4].soldAt[0] = c.goodListedHere ? kHere : int16_t{-1};
        Ships[0].cargo[1] = c.commodityTons;
        ShipObject& freighter = Ships[1];
        freighter.active = c.escort ? 1 : 0;
        freighter.leader = 0;
        freighter.aiType = 6;
        freighter.shipClass = kFreighterClass;
        freighter.armour = 100.0f;
        freighter.missionSlot = -1;
        // Must come before the summary, because whether good 4 fills row 7 decides if it is named.
        WorkOutExchangePrices(kHere);
        EXPECT_EQ(ExchangeHoldSummary(), c.text);
    }
}

TEST_F(ExchangeScreenTest, DisasterReportNamesTheFirstRunningHere)
{
    EXPECT_EQ(ExchangeDisasterReport(), "");
    const struct {
        int16_t delta;
        const char* text;
    } cases[] = {
        {-300, "Glut #192 #194 #181 machinery."},
        {40, "Glut #192 #193 #181 machinery."},
    };
    for (const auto& c : cases) {
        // Both disasters run here on different commodities, and the report takes the lower slot. A
        // negative change reads #194 and a positive one #193.
        for (int i : {2, 5}) {
            Disaster& d = Disasters[i];
            d.active = 1;
            d.remaining = 2;
            d.stellar = kHere;
            d.commodity = static_cast<int16_t>(i == 2 ? 1 : 0);
            d.priceDelta = c.delta;
            // Six bytes are the whole of "\x05Later", or "\x04Glut" with its terminator.
            std::memcpy(d.name, i == 2 ? "\x04Glut" : "\x05Later", 6);
        }
        WorkOutExchangePrices(kHere);
        EXPECT_EQ(ExchangeDisasterReport(), c.text);
    }
}

}  // namespace
