// The outfitter's trading rules over a small stock at one stellar: what can
// be bought, what a sale would strand, the refunds, the option key's offer,
// the government rules, what leaving does and the lines the log keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/player/Approach.h"
#include "game/player/Governments.h"
#include "game/player/Offers.h"
#include "game/player/OutfitEffects.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/Outfitter.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "tests/game/DebugLogFile.h"
#include "tests/screens/BarFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHere = 3;
constexpr int16_t kShipClass = 1;
constexpr int16_t kGun = 4;  // a weapon of ten rounds per launcher

// Indexes into Outfits. Where a record or the log names an outfit by ID, 128 is added: kPlain is
// 141 there.
enum : int16_t {
    kLauncher = 10,
    kRounds = 11,
    kMap = 12,
    kPlain = 13,
    kRack = 14,  // raises the plain outfit's maximum
    kTank = 15,  // more fuel, for the visit only
    kLicence = 16,
};

// Stores a length byte and then the characters, without a terminator. The length must fit one
// byte.
void Name(uint8_t* table, const char* text)
{
    table[0] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(table + 1, text, table[0]);
}

// SetUp builds one landed stellar, one ship and a stock of seven outfits. A test then sets what is
// owned with Own, picks an outfit with Select, trades it, and reads the counts, credits and
// message text.
class OutfitterTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, PlaceholderTexts());
        std::vector<std::string> words(38, "");
        // The refusal texts spell a count of one as a word taken from this list, while 5 stays a
        // figure, so this is the one entry the tests need.
        words[28] = "one";
        Add(&writer, kResTypeStrList, 137, StringList(words));
        OpenResources(writer);
        // The tables have to exist before any record below is written; TearDown disposes of them
        // again.
        InitArrays();
        InitObjects();
        PendingDepartureText[0] = 0;

        Stellar& here = StellarAt(kHere);
        here.active = 1;
        here.techLevel = 6;
        here.government = -1;
        LandedStellar = &here;
        LandedAtStellar = true;
        ShipClasses[kShipClass].outfitSpace = 100;
        ShipClasses[kShipClass].fuel = 300;
        ShipClasses[kShipClass].mass = 50;
        ShipObject& player = Ships[0];
        player.active = 1;
        player.shipClass = kShipClass;
        // The government rule looks at the navigation target and the tech rule at LandedStellar.
        // Both point to the same stellar until a test separates them.
        player.navTarget = kHere;
        player.credits = 100000;
        Weapons[kGun].ammoPerLauncher = 10;
        Weapons[kGun].ammoType = kGun;

        Stock(kLauncher, 5, 1000, {1, kGun});
        Stock(kRounds, 100, 10, {3, kGun});
        Stock(kMap, 10, 100, {16, 1});
        Stock(kPlain, 2, 300, {0, 0});
        // The rack's effect names the outfit it raises by ID, hence the 128.
        Stock(kRack, 4, 500, {27, kPlain + 128});
        Stock(kTank, 1, 200, {12, 200});
        // This flag marks the tank as an outfit that SettleOutfitsOnLeaving takes away.
        Outfits[kTank].flags = 0x10;
        Stock(kLicence, 1, 50, {0, 0});
        Name(OutfitSingularNames[kRounds], "round");
        Name(OutfitPluralNames[kRounds], "rounds");
        Name(OutfitSingularNames[kLauncher], "launcher");
        Name(OutfitPluralNames[kLauncher], "launchers");
        Name(OutfitSingularNames[kPlain], "widget");
        Name(OutfitPluralNames[kPlain], "widgets");
        Name(OutfitSingularNames[kRack], "rack");
        Name(OutfitPluralNames[kRack], "racks");
        BuildOutfitterList(kHere);
        // Nothing counts as owned before the visit until Own says so, which decides between full
        // and half refunds.
        OutfitEntryCounts.fill(0);
        MapBought = CleanRecordBought = false;
    }
    void TearDown() override
    {
        CloseDebugLog();
        // LandedStellar points into the stellar table, so it is cleared before the arrays are
        // disposed of.
        LandedStellar = nullptr;
        LandedAtStellar = false;
        DisposeArrays();
        ScreenTest::TearDown();
    }

    struct Effect {
        int16_t kind, value;
    };
    // Everything but maximum, price and effect is set so that it does not stand in the way of a
    // sale: tech level 1 against the stellar's 6, full availability with a roll of 0, and no
    // government rule. Refusals then come from the rule under test.
    static void Stock(int16_t o, int16_t maximum, int32_t price, Effect effect)
    {
        OutfitType& outfit = Outfits[o];
        outfit.techLevel = 1;
        outfit.maximum = maximum;
        outfit.price = price;
        outfit.availability = 100;
        outfit.dailyRoll = 0;
        outfit.govtRule = -1;
        outfit.modifierType[0] = effect.kind;
        outfit.modifierValue[0] = effect.value;
    }
    // Owned counts as the outfitter opens with them.
    static void Own(int16_t o, int16_t count, bool beforeTheVisit = true)
    {
        PlayerOutfitCounts[o] = count;
        // Without this the units count as bought during the visit, since the entry count stays
        // below the owned count.
        if (beforeTheVisit) OutfitEntryCounts[o] = count;
        // The weapons follow from the outfits owned, so they are rebuilt after each direct change
        // to the counts.
        RebuildPlayerWeapons();
    }
    static void Select(int16_t o)
    {
        OutfitSelection = o;
        // CanBuyOutfit and CanSellOutfit describe the current selection, so they are worked out
        // again once it has changed.
        UpdateOutfitterFlags();
    }
};

TEST_F(OutfitterTest, ALauncherSaleMustLeaveRoomForTheRoundsAboard)
{
    struct Case {
        int16_t launchers, rounds;
        int32_t sold;  // in one action
        int16_t launchersLeft;
        std::string refusal;
    };
    // With 3 launchers and 25 rounds, selling one leaves room for 2 x 10 = 20, so 5 rounds are in
    // the way. In the last row the first unit already fails that test: the figure is still 5, not
    // the 15 that selling both would strand, and neither unit goes. Only the noun follows the
    // number asked for.
    const Case cases[] = {
        {3, 25, 1, 3, "<208> 5 rounds <212> launcher."},
        {3, 20, 1, 2, ""},
        // The second unit is tested against the launchers left after it:
        // 10 - (3 - 2) x 10 = 0.
        {3, 10, 2, 1, ""},
        {3, 25, 2, 3, "<208> 5 rounds <212> launchers."},
    };
    for (const Case& c : cases) {
        Own(kLauncher, c.launchers);
        Own(kRounds, c.rounds);
        // The text is shared between cases, so an earlier refusal would otherwise be taken for
        // this one's.
        MessageDialogText[0] = '\0';
        Select(kLauncher);
        ASSERT_TRUE(CanSellOutfit);
        SellOutfitUnits(c.sold);
        EXPECT_EQ(PlayerOutfitCounts[kLauncher], c.launchersLeft) << c.rounds << " rounds";
        EXPECT_EQ(std::string(MessageDialogText).substr(0, c.refusal.size()), c.refusal);
        // The prefix comparison above holds for any text when the refusal is empty, so silence
        // needs a check of its own.
        if (c.refusal.empty()) {
            EXPECT_EQ(MessageDialogText[0], '\0');
        }
    }
}

TEST_F(OutfitterTest, DependentOutfitsRefuseTheSaleOfWhatRaisesTheirMaximum)
{
    // Two racks allow four widgets; selling one leaves room for two.
    Own(kRack, 2);
    // One more than the two widgets a single rack would allow, which gives the "one widget" in the
    // refusal.
    Own(kPlain, 3);
    Select(kRack);
    SellOutfitUnits(1);
    EXPECT_EQ(PlayerOutfitCounts[kRack], 2);
    EXPECT_EQ(std::string(MessageDialogText).substr(0, 28), "<208> one widget <212> rack.");
}

TEST_F(OutfitterTest, UnitsBoughtThisVisitSellAtFullPriceAndOlderOnesAtHalf)
{
    Own(kPlain, 1);
    Select(kPlain);
    ASSERT_TRUE(CanBuyOutfit);
    // The count rises to 2 against an entry count of 1. The first sale is therefore of a unit from
    // this visit and returns 300; the second reaches the older unit and returns 150.
    BuyOutfitUnits(1);
    EXPECT_EQ(Ships[0].credits, 100000 - 300);
    SellOutfitUnits(1);
    EXPECT_EQ(Ships[0].credits, 100000);
    SellOutfitUnits(1);
    EXPECT_EQ(Ships[0].credits, 100000 + 150);
    EXPECT_EQ(PlayerOutfitCounts[kPlain], 0);
    EXPECT_TRUE(OutfitTraded);
}

TEST_F(OutfitterTest, AMapCannotBeBoughtTwiceInARowButAgainAfterAnotherOutfit)
{
    Select(kMap);
    ASSERT_TRUE(CanBuyOutfit);
    BuyOutfitUnits(1);
    EXPECT_TRUE(MapBought);
    // One map is far from the maximum of 10, and the credits are ample, so the refusal comes from
    // having just bought one.
    EXPECT_FALSE(OutfitCanBuy(kMap));
    Select(kPlain);
    BuyOutfitUnits(1);
    EXPECT_TRUE(OutfitCanBuy(kMap));
}

TEST_F(OutfitterTest, TheOptionKeyOffersWhatCashMaximumAndShipAllow)
{
    struct Case {
        int32_t credits;
        int16_t maximum, owned;
        int32_t offered;
    };
    // In the second row ten would fit, but cash pays for three. In the third, cash would pay for
    // 333 and the maximum of 200 decides.
    const Case cases[] = {
        // 1000 / 300 = 3, but only 2 more fit under the maximum of 10; the
        // ship sets no lower limit.
        {1000, 10, 8, 2},
        {1000, 10, 0, 3},
        {100000, 200, 0, 200},
    };
    for (const Case& c : cases) {
        Outfits[kPlain].maximum = c.maximum;
        Own(kPlain, c.owned);
        Ships[0].credits = c.credits;
        EXPECT_EQ(OutfitBuyLimit(kPlain), c.offered) << c.credits << ", " << c.maximum << ", " << c.owned;
    }
}

TEST_F(OutfitterTest, AGovernmentRuleSellsWhereTheGovernmentOrItsAlliesOrNoOneRules)
{
    constexpr int16_t kRuler = 2;
    constexpr int16_t kAlly = 3;
    constexpr int16_t kStranger = 4;
    for (const int16_t g : {kRuler, kAlly, kStranger}) {
        Governments[g].exists = 1;
        // Class entries of -1 match nothing, so the governments are related just through the
        // entries set below.
        std::fill(std::begin(Governments[g].classes), std::end(Governments[g].classes), int16_t{-1});
        std::fill(std::begin(Governments[g].allyClasses), std::end(Governments[g].allyClasses), int16_t{-1});
    }
    Governments[kRuler].classes[0] = 1;
    // The ally lists class 1, to which the ruler belongs, while the stranger's class 9 is listed
    // by neither.
    Governments[kAlly].allyClasses[0] = 1;
    Governments[kStranger].classes[0] = 9;
    // Checks the arrangement first, so that a failure in the relations is not mistaken for one in
    // the outfitter's rule.
    ASSERT_TRUE(GovtsAllied(kAlly, kRuler));
    ASSERT_FALSE(GovtsAllied(kStranger, kRuler));
    // The rule holds the government's index on a base of 1128, here 1130.
    Outfits[kLicence].govtRule = 1128 + kRuler;
    struct Case {
        int16_t government;
        bool sold;
    };
    for (const Case& c : {Case{-1, true}, Case{kRuler, true}, Case{kAlly, true}, Case{kStranger, false}}) {
        StellarAt(kHere).government = c.government;
        EXPECT_EQ(OutfitCanBuy(kLicence), c.sold) << c.government;
    }
    // Without a navigation target the rule does not apply, and the tech rule
    // asks the stellar landed on.
    Ships[0].navTarget = -1;
    EXPECT_TRUE(OutfitCanBuy(kLicence));
    LandedStellar = nullptr;
    EXPECT_FALSE(OutfitCanBuy(kLicence));
}

TEST_F(OutfitterTest, LeavingDropsVisitOutfitsBeforeClampingFuel)
{
    // Owned but not counted at entry, as if bought during this visit. The tank raises the ship's
    // 300 fuel by 200.
    Own(kTank, 1, false);
    ASSERT_EQ(GetMaxFuel(0), 500);
    // Above the bare ship's 300 but below 500 with the tank. Clamping before the tank is dropped
    // would leave 450 aboard.
    Ships[0].fuel = 450;
    SettleOutfitsOnLeaving();
    EXPECT_EQ(PlayerOutfitCounts[kTank], 0);
    EXPECT_EQ(Ships[0].fuel, 300.0f);

    // Below the maximum, fuel must be left alone and not filled up to 300.
    Ships[0].fuel = 250;
    SettleOutfitsOnLeaving();
    EXPECT_EQ(Ships[0].fuel, 250.0f);
}

TEST_F(OutfitterTest, EachUnitTradedIsLoggedWithItsExpression)
{
    const auto folder = std::filesystem::path(testing::TempDir()) / "outfitter-log";
    OpenDebugLogIn(folder);
    Name(Outfits[kPlain].name, "Widget");
    Name(Outfits[kMap].name, "Chart");
    // The map alone gets an expression, so the evaluation line in the log can be tied to its
    // purchase.
    std::strcpy(Outfits[kMap].onPurchase, "b5");
    Select(kPlain);
    BuyOutfitUnits(1);
    SellOutfitUnits(1);
    Select(kMap);
    BuyOutfitUnits(1);
    // The log is closed before it is read back.
    CloseDebugLog();
    const std::string log = ReadDebugLog(folder);
    // The log uses the name in the outfit record, with a capital, not the singular name from
    // SetUp; 141 is 13 + 128.
    const size_t bought = log.find("purchasing outfit Widget (141)\n");
    const size_t sold = log.find("selling outfit Widget (141)\n");
    ASSERT_NE(bought, std::string::npos) << log;
    ASSERT_NE(sold, std::string::npos) << log;
    EXPECT_LT(bought, sold);
    EXPECT_NE(log.find("evaluating ncb set string 'b5' (purchasing outfit Chart (140))"), std::string::npos) << log;
}

}  // namespace
