/*
 * Works out what an item costs at a stellar: RankPriceFactor gives the factor from the player's
 * ranks, and TradePrice applies the factor it is passed after the tech discount, then rounds down.
 */
#include "game/screens/TradePrice.h"

#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Governments.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kHighestDiscountedTech = 5;
constexpr int32_t kLeastDiscountedPrice = 100;
constexpr int32_t kDiscountPercentPerTech = 3;

// Round figures: thousands above 100000, hundreds above 10000, tens above 100.
int32_t RoundedDown(int32_t r)
{
    if (r > 100000) return r / 1000 * 1000;
    if (r > 10000) return r / 100 * 100;
    if (r > 100) return r / 10 * 10;
    return r;
}

}  // namespace

int32_t TradePrice(int32_t price, float factor, int16_t itemTech, int16_t stellarTech)
{
    if (price <= 0) return 0;
    double p = price;
    if (itemTech <= kHighestDiscountedTech && stellarTech <= kHighestDiscountedTech && itemTech < stellarTech &&
        price >= kLeastDiscountedPrice) {
        // Three percent off per level the stellar is ahead: an item of tech 2 at a stellar of tech
        // 5 costs 91%, so 1250 becomes 1137 and, with a factor of 1, is rounded to 1130.
        p = std::trunc((100 - kDiscountPercentPerTech * (stellarTech - itemTech)) * 0.01 * price);
    }
    // A rank factor above 1 on a price near the limit would not fit: held.
    const int32_t r = RoundedDown(TruncToInt32(p * factor));
    // A positive price cut to 0 by the factor still costs 1.
    return r <= 0 ? 1 : r;
}

float RankPriceFactor(int16_t stellarGovernment)
{
    float factor = 1.0f;
    if (stellarGovernment == -1 || Ranks == nullptr) return factor;
    for (int i = 0; i < kRankCount; ++i) {
        const Rank& rank = Ranks[i];
        if (rank.active == 0 || rank.defined == 0 || !GovtsAllied(rank.government, stellarGovernment)) continue;
        // Modifiers are percentages that multiply: 90 and 80 give 0.72.
        factor *= static_cast<float>(rank.priceModifier * 0.01);
    }
    return factor;
}
