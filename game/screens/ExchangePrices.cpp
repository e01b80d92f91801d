/*
 * Works out what the exchange charges at one stellar and answers questions about those prices.
 * WorkOutExchangePrices must run first: it clears the shared tables, prices the commodities from
 * level and spread, lets running disasters overwrite them, adds the special goods and selects the
 * first priced row. RowPriced and the level words then read those tables, and a price above 0 is
 * the one sign that a row is traded. The disaster lookups search the disaster table afresh at each
 * call.
 */
#include "game/screens/ExchangePrices.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/missions/Parser.h"
#include "game/player/Cargo.h"

#include "platform/Forbidden.h"

int16_t ExchangeStellar = -1;
int16_t ExchangeRow = -1;
int16_t CommodityLevel[kCommodityCount];
int16_t ExchangePrice[kExchangeRows];
int16_t ExchangeJunk[2] = {-1, -1};

namespace {

constexpr float kUsualSpread = 1.25f;
constexpr float kWantedSpread = 1.1f;
constexpr float kDominatedSpread = 1.5f;
constexpr int32_t kLowestPrice = 5;
constexpr int32_t kHighestPrice = 32767;

// Entries of the game texts.
constexpr int16_t kLowWord = 201;
constexpr int16_t kMediumWord = 202;
constexpr int16_t kHighWord = 203;
constexpr int16_t kScarceWord = 204;
constexpr int16_t kGlutWord = 205;

// Prices are 16-bit: anything the data makes larger is held at the top, and
// the float product is truncated only once it is known to fit.
int16_t HeldPrice(double price)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(price > 0.0)) return 0;
    return static_cast<int16_t>(std::min<double>(std::trunc(price), kHighestPrice));
}

// Used for the commodities only. Special goods go through HeldPrice instead, so they can cost less
// than 5.
int16_t AtLeastLowest(int64_t price)
{
    return static_cast<int16_t>(std::clamp<int64_t>(price, kLowestPrice, kHighestPrice));
}

// With a base of 100 and a spread of 1.25, level 1 gives 80, level 2 gives 100 and level 4 gives
// 125.
int16_t StandardPrice(int16_t level, int32_t base, float spread)
{
    double price = 0.0;
    switch (level) {
        case 1: price = std::trunc(base / static_cast<double>(spread)); break;
        case 2: price = base; break;
        case 4: price = std::trunc(base * static_cast<double>(spread)); break;
        // Returned without the floor of 5, since a raised price would make an untraded row look
        // traded.
        default: return 0;
    }
    // Clamped while still a double, so the conversion to an integer cannot overflow; -1 or 0 is
    // then raised to 5.
    return AtLeastLowest(static_cast<int64_t>(std::clamp(price, -1.0, static_cast<double>(kHighestPrice))));
}

bool Running(const Disaster& d, int16_t stellar) { return d.active != 0 && d.remaining > 0 && d.stellar == stellar; }

bool Lists(const int16_t (&stellars)[8], int16_t stellar)
{
    return std::find(std::begin(stellars), std::end(stellars), stellar) != std::end(stellars);
}

// A good whose price comes to 0 or less is not traded here, so it takes no
// row; among the others the last in table order wins.
void ChooseGood(int16_t stellar, float spread)
{
    ExchangeJunk[0] = ExchangeJunk[1] = -1;
    if (JunkTypes == nullptr) return;
    for (int16_t j = 0; j < kJunkCount; ++j) {
        const JunkType& good = JunkTypes[j];
        if (good.exists == 0) continue;
        // A base price of 200 at spread 1.25 gives 250 here and 160 for the cheap row. With a base
        // of 1 the cheap price truncates to 0, so that good can only take the dear row.
        const int16_t dear = HeldPrice(std::trunc(good.basePrice * static_cast<double>(spread)));
        if (dear > 0 && Lists(good.boughtAt, stellar) && TestControlBits(good.boughtAtTest)) {
            ExchangeJunk[0] = j;
            ExchangePrice[kDearGoodRow] = dear;
        }
        const int16_t cheap = HeldPrice(std::trunc(good.basePrice / static_cast<double>(spread)));
        if (cheap > 0 && Lists(good.soldAt, stellar) && TestControlBits(good.soldAtTest)) {
            ExchangeJunk[1] = j;
            ExchangePrice[kCheapGoodRow] = cheap;
        }
    }
}

}  // namespace

float ExchangeSpread(const Stellar& stellar)
{
    // Domination is tested first and so outweighs a bad legal record.
    if (stellar.dominated != 0) return kDominatedSpread;
    const int16_t sys = stellar.systemIndex;
    if (stellar.government != -1 && sys >= 0 && sys < kSystemCount && PlayerLegalRecord[sys] < 0) return kWantedSpread;
    return kUsualSpread;
}

void WorkOutExchangePrices(int16_t stellar)
{
    std::fill(std::begin(CommodityLevel), std::end(CommodityLevel), int16_t{0});
    std::fill(std::begin(ExchangePrice), std::end(ExchangePrice), int16_t{0});
    ExchangeJunk[0] = ExchangeJunk[1] = -1;
    ExchangeRow = -1;
    // The tables are already cleared here, so an index outside the table leaves no row priced and
    // none selected.
    ExchangeStellar = StellarInTable(stellar) ? stellar : int16_t{-1};
    if (ExchangeStellar < 0) return;
    const Stellar& here = StellarAt(stellar);
    const float spread = ExchangeSpread(here);
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        CommodityLevel[c] = CommodityPriceLevel(c, here.flags);
        ExchangePrice[c] = StandardPrice(CommodityLevel[c], CommodityValues[c], spread);
    }
    for (int i = 0; Disasters != nullptr && i < kDisasterCount; ++i) {
        const Disaster& d = Disasters[i];
        if (!Running(d, stellar) || d.commodity < 0 || d.commodity >= kCommodityCount) continue;
        // Replaces the price from level and spread: a value of 100 with a delta of -98 gives 2,
        // held at 5. Even a commodity at level 0 becomes priced this way, and a later disaster
        // overwrites an earlier one.
        ExchangePrice[d.commodity] = AtLeastLowest(int64_t{CommodityValues[d.commodity]} + d.priceDelta);
    }
    ChooseGood(stellar, spread);
    // Comes last, because rows 6 and 7 have no price until ChooseGood has run.
    ExchangeRow = FirstPricedRow();
}

// The range is tested before the array is read, so a row of -1 is simply not priced.
bool RowPriced(int16_t row) { return row >= 0 && row < kExchangeRows && ExchangePrice[row] > 0; }

int16_t FirstPricedRow()
{
    for (int16_t row = 0; row < kExchangeRows; ++row) {
        if (RowPriced(row)) return row;
    }
    return -1;
}

const Disaster* FirstDisasterAt(int16_t stellar)
{
    for (int i = 0; Disasters != nullptr && i < kDisasterCount; ++i) {
        if (Running(Disasters[i], stellar)) return &Disasters[i];
    }
    return nullptr;
}

// Searches to the end of the table, to name the same disaster whose price WorkOutExchangePrices
// left standing.
const Disaster* DisasterMoving(int16_t stellar, int16_t commodity)
{
    const Disaster* found = nullptr;
    for (int i = 0; Disasters != nullptr && i < kDisasterCount; ++i) {
        if (Running(Disasters[i], stellar) && Disasters[i].commodity == commodity) found = &Disasters[i];
    }
    return found;
}

int16_t ExchangeLevelText(int16_t row)
{
    if (row == kDearGoodRow) return kHighWord;
    if (row == kCheapGoodRow) return kLowWord;
    if (row < 0 || row >= kCommodityCount) return 0;
    // A disaster with a delta of 0 gets neither word and falls through to the stored level.
    const Disaster* moving = DisasterMoving(ExchangeStellar, row);
    if (moving != nullptr && moving->priceDelta > 0) return kScarceWord;
    if (moving != nullptr && moving->priceDelta < 0) return kGlutWord;
    switch (CommodityLevel[row]) {
        case 1: return kLowWord;
        case 2: return kMediumWord;
        case 4: return kHighWord;
        default: return 0;
    }
}
