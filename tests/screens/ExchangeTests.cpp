// The commodity exchange's rules: the price table of a stellar, disasters and
// special goods, buying and selling by the ton, and moving the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/ExchangeTrade.h"

#include "platform/Forbidden.h"

namespace exchange {

constexpr int16_t kHere = 3;
constexpr int16_t kElsewhere = 4;
// Differs from kHere on purpose: the legal record is kept by system, so a lookup by stellar number
// would miss the value a test sets.
constexpr int16_t kHereSystem = 9;
constexpr int16_t kPlayerClass = 1;

// The level bits of the commodity's group in a stellar's flags.
uint32_t LevelFlags(int16_t commodity, uint32_t level) { return level << (28 - 4 * commodity); }

// Fixture for the rules without any dialog or resources. Tests fill the tables, call
// WorkOutExchangePrices, then read the row globals or trade on the selected row. With every base
// price at 100, an expected price reads as a percentage of the base.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitArrays();
        InitObjects();
        std::fill(std::begin(CommodityValues), std::end(CommodityValues), 100);
        Stellar& here = StellarAt(kHere);
        here.flags = 0;
        // Government 0 rules here, so the player's legal record can affect prices. With -1 it has
        // no effect.
        here.government = 0;
        here.systemIndex = kHereSystem;
        here.dominated = 0;
        PlayerLegalRecord[kHereSystem] = 0;
        Ships[0].active = 1;
        Ships[0].shipClass = kPlayerClass;
        Ships[0].credits = 0;
        std::fill(std::begin(Ships[0].cargo), std::end(Ships[0].cargo), int16_t{0});
        Hold(100);
    }
    void TearDown() override { DisposeArrays(); }

    static void Hold(int16_t tons) { ShipClasses[kPlayerClass].cargoSpace = tons; }
    // Fills a disaster slot with three days or turns' worth of remaining count and returns it, so
    // that a test can change one field, such as setting remaining to 0.
    static Disaster& Running(int i, int16_t stellar, int16_t commodity, int16_t delta)
    {
        Disaster& d = Disasters[i];
        d.active = 1;
        d.remaining = 3;
        d.stellar = stellar;
        d.commodity = commodity;
        d.priceDelta = delta;
        return d;
    }
    // Empties both place lists and returns the good, so that a test can list it at one place in
    // the same statement. A second call on the same good wipes its earlier listing. The held count
    // is left alone.
    static JunkType& Good(int j, int16_t basePrice)
    {
        JunkType& good = JunkTypes[j];
        good.exists = 1;
        good.basePrice = basePrice;
        std::fill(std::begin(good.soldAt), std::end(good.soldAt), int16_t{-1});
        std::fill(std::begin(good.boughtAt), std::end(good.boughtAt), int16_t{-1});
        return good;
    }
    // Rows 0..5 traded at the levels given (0 not traded).
    static void Levels(std::initializer_list<uint32_t> levels)
    {
        int16_t c = 0;
        // Levels are merged into the flags, which SetUp has zeroed. Commodities past the end of a
        // short list stay untraded.
        for (const uint32_t level : levels) StellarAt(kHere).flags |= LevelFlags(c++, level);
    }
};

// The normal spread takes 100 to 80 or 125. Domination widens it to 66 or 150 and takes precedence
// over the record, while being wanted narrows the low price to 90. A traded commodity never goes
// below 5, even with a base of 0, whereas 0 means not traded. At the top, 30000 * 1.5 = 45000 is
// held at 32767.
TEST_F(ExchangeTest, StandardPricesFollowTheLevelAndTheSpread)
{
    const struct {
        const char* name;
        uint32_t level;
        int32_t base;
        int16_t government;
        int16_t legal;
        uint8_t dominated;
        int16_t price;
    } cases[] = {
        {"medium is the base price", 2, 100, 0, 0, 0, 100},
        {"raised to the minimum", 2, 3, 0, 0, 0, 5},
        {"low", 1, 100, 0, 0, 0, 80},
        {"low while wanted", 1, 100, 0, -1, 0, 90},
        {"wanted where no government rules", 1, 100, -1, -1, 0, 80},
        {"low while dominated", 1, 100, 0, 0, 1, 66},
        {"dominated whatever the record", 1, 100, 0, -5, 1, 66},
        {"high", 4, 100, 0, 0, 0, 125},
        {"high while dominated", 4, 100, 0, 0, 1, 150},
        {"held at the 16-bit top", 4, 30000, 0, 0, 1, 32767},
        {"no data for the base", 1, 0, 0, 0, 0, 5},
        {"not traded", 0, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stellar& here = StellarAt(kHere);
        // Assigned rather than merged, so the level of the previous case is gone and commodity 2
        // is the only row that can be selected.
        here.flags = LevelFlags(2, c.level);
        here.government = c.government;
        here.dominated = c.dominated;
        PlayerLegalRecord[kHereSystem] = c.legal;
        CommodityValues[2] = c.base;
        WorkOutExchangePrices(kHere);
        EXPECT_EQ(ExchangePrice[2], c.price);
        EXPECT_EQ(CommodityLevel[2], static_cast<int16_t>(c.level));
        EXPECT_EQ(ExchangeRow, c.price > 0 ? 2 : -1);
    }
}

// A disaster's price is the base plus its change, whatever the level. Row 1 gets 200 - 300 = -100,
// raised to 5. Row 0 gets 100 - 20 = 80 and not 120, because the later disaster starts from the
// base again instead of adding to the earlier one.
TEST_F(ExchangeTest, RunningDisastersOverrideInTableOrder)
{
    Levels({2, 2, 2, 0, 2, 2});
    CommodityValues[1] = 200;
    Running(4, kHere, 1, -300);
    Running(5, kHere, 3, 50);   // opens a commodity not traded here
    Running(6, kHere, 0, 40);   // overwritten by the later one below
    Running(9, kHere, 0, -20);  // the last running one stands
    Running(7, kElsewhere, 4, 500);
    // The slot is still active, but a remaining count of 0 is enough to leave the price at 100.
    Running(8, kHere, 5, 500).remaining = 0;  // over
    WorkOutExchangePrices(kHere);

    EXPECT_EQ(ExchangePrice[1], 5);
    EXPECT_EQ(ExchangeLevelText(1), 205);
    EXPECT_EQ(ExchangePrice[3], 150);
    EXPECT_EQ(ExchangeLevelText(3), 204);
    EXPECT_EQ(ExchangePrice[0], 80);
    EXPECT_EQ(ExchangeLevelText(0), 205);
    EXPECT_EQ(ExchangePrice[4], 100);
    EXPECT_EQ(ExchangeLevelText(4), 202);
    EXPECT_EQ(ExchangePrice[5], 100);
    // Prices go by the last running disaster, but this lookup returns the first in the table.
    EXPECT_EQ(FirstDisasterAt(kHere), &Disasters[4]);
}

// Row 6 is for goods this stellar buys, at the high price (100 gives 125), and row 7 for goods it
// sells, at the low one (300 gives 240). Which of the eight or so list slots names the stellar
// makes no difference.
TEST_F(ExchangeTest, SpecialGoodsTakeTheLastMatchingGood)
{
    Good(2, 200).boughtAt[3] = kHere;
    Good(7, 100).boughtAt[0] = kHere;  // later: fills row 6
    Good(9, 400).boughtAt[1] = kHere;  // its test fails
    std::strcpy(JunkTypes[9].boughtAtTest, "b77");
    Good(11, 0).boughtAt[0] = kHere;  // no price: not traded here
    Good(12, 300).soldAt[7] = kHere;  // row 7
    Good(13, 30000).boughtAt[2] = kElsewhere;
    WorkOutExchangePrices(kHere);

    EXPECT_EQ(ExchangeJunk[0], 7);
    EXPECT_EQ(ExchangePrice[kDearGoodRow], 125);
    EXPECT_EQ(ExchangeJunk[1], 12);
    EXPECT_EQ(ExchangePrice[kCheapGoodRow], 240);
    EXPECT_EQ(ExchangeLevelText(kDearGoodRow), 203);
    EXPECT_EQ(ExchangeLevelText(kCheapGoodRow), 201);
    // No commodity is traded here, so the first priced row is row 6.
    EXPECT_EQ(ExchangeRow, kDearGoodRow);

    StellarAt(kHere).dominated = 1;
    // Good 13 now lists this stellar and comes after good 7, so it takes over row 6. Under
    // domination its price would be 45000 and is held at 32767.
    Good(13, 30000).boughtAt[2] = kHere;
    WorkOutExchangePrices(kHere);
    EXPECT_EQ(ExchangeJunk[0], 13);
    EXPECT_EQ(ExchangePrice[kDearGoodRow], 32767);
}

// A purchase is the least of ten tons, what the cash pays for and the free hold. With 35 credits
// at 10 a ton, three tons are affordable, but a hold of two allows only two.
TEST_F(ExchangeTest, BuyTakesWhatCashAndHoldAllow)
{
    const struct {
        const char* name;
        int32_t credits;
        int16_t hold;
        int16_t bought;
    } cases[] = {
        {"two tons free", 35, 2, 2},       {"three tons paid for", 35, 50, 3},
        {"ten at a time", 100000, 50, 10}, {"not a ton paid for", 9, 50, 0},
        {"in debt", -50, 50, 0},
    };
    Levels({2});
    CommodityValues[0] = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.hold);
        Ships[0].cargo[0] = 0;
        Ships[0].credits = c.credits;
        WorkOutExchangePrices(kHere);
        // True even when the cash pays for nothing and no ton moves. Only the full hold below
        // makes it return false.
        EXPECT_TRUE(BuyAtExchange(false));
        EXPECT_EQ(Ships[0].cargo[0], c.bought);
        EXPECT_EQ(Ships[0].credits, c.credits - 10 * c.bought);
    }

    Hold(10);
    Ships[0].cargo[0] = 10;
    Ships[0].credits = 500;
    EXPECT_FALSE(CanBuyAtExchange());
    EXPECT_FALSE(BuyAtExchange(false));  // the hold is full
    EXPECT_EQ(Ships[0].credits, 500);
}

TEST_F(ExchangeTest, TradesInSpecialGoodsMoveTheirHeldCount)
{
    Good(5, 100).soldAt[0] = kHere;
    JunkTypes[5].held = 0;
    Ships[0].credits = 1000;
    WorkOutExchangePrices(kHere);
    // Buying and selling act on the selected row, so the rest would mean nothing if another row
    // were selected.
    ASSERT_EQ(ExchangeRow, kCheapGoodRow);
    EXPECT_TRUE(BuyAtExchange(false));
    EXPECT_EQ(JunkTypes[5].held, 10);
    // Special goods are counted in JunkTypes, not in the ship's cargo. Ten tons at the low price
    // of 80 cost 800, and selling them back at the same price restores the 1000.
    EXPECT_EQ(Ships[0].credits, 1000 - 10 * 80);
    EXPECT_TRUE(SellAtExchange(false));
    EXPECT_EQ(JunkTypes[5].held, 0);
    EXPECT_EQ(Ships[0].credits, 1000);
}

// Sells the lesser of ten tons and what is held, so 25 tons leave 15 and bring in 100. Near the
// top of the 32-bit range, 30 more credits would overflow; the cash stops at the maximum and the
// three tons are still gone.
TEST_F(ExchangeTest, SellTakesTenOrAllThatIsHeld)
{
    const struct {
        const char* name;
        int16_t held;
        int32_t credits;
        int16_t left;
        int32_t after;
    } cases[] = {
        {"all of seven", 7, 0, 0, 70},
        {"ten at a time", 25, 0, 15, 100},
        {"nothing held", 0, 40, 0, 40},
        {"cash held at the top", 3, std::numeric_limits<int32_t>::max() - 5, 0, std::numeric_limits<int32_t>::max()},
    };
    Levels({2});
    CommodityValues[0] = 10;
    // Once is enough, as the cases change only cargo and cash.
    WorkOutExchangePrices(kHere);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ships[0].cargo[0] = c.held;
        Ships[0].credits = c.credits;
        EXPECT_EQ(CanSellAtExchange(), c.held > 0);
        EXPECT_EQ(SellAtExchange(false), c.held > 0);
        EXPECT_EQ(Ships[0].cargo[0], c.left);
        EXPECT_EQ(Ships[0].credits, c.after);
    }
}

TEST_F(ExchangeTest, SelectionSkipsUnpricedRowsAndWraps)
{
    Levels({0, 1, 0, 0, 4});
    Good(0, 100).soldAt[0] = kHere;
    WorkOutExchangePrices(kHere);
    ASSERT_EQ(ExchangeRow, 1);
    // Rows 1, 4 and 7 have prices. False moves down, 1 to 4 to 7 and round to 1; true moves up by
    // the same rows in reverse.
    const bool moves[] = {false, false, false, true, true, true};
    const int16_t rows[] = {4, kCheapGoodRow, 1, kCheapGoodRow, 4, 1};
    for (int i = 0; i < 6; ++i) {
        MoveExchangeSelection(moves[i]);
        EXPECT_EQ(ExchangeRow, rows[i]) << i;
    }
}

TEST_F(ExchangeTest, NoPricedRowMeansNoSelectionAndNoTrade)
{
    // Cash and cargo are both there, so only the missing selection can be what stops the trades.
    Ships[0].credits = 1000;
    Ships[0].cargo[0] = 5;
    WorkOutExchangePrices(kHere);
    EXPECT_EQ(ExchangeRow, -1);
    MoveExchangeSelection(false);
    MoveExchangeSelection(true);
    EXPECT_EQ(ExchangeRow, -1);
    EXPECT_FALSE(CanBuyAtExchange());
    EXPECT_FALSE(CanSellAtExchange());
    EXPECT_FALSE(BuyAtExchange(false));
    EXPECT_FALSE(SellAtExchange(false));
    EXPECT_EQ(Ships[0].credits, 1000);
    EXPECT_EQ(Ships[0].cargo[0], 5);
}

}  // namespace exchange
