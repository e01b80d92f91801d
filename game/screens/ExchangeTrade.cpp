/*
 * Moves tons and credits between the player and the exchange for the selected row. Both trades and
 * both button tests go through HeldTons, which refuses a row without a price and otherwise points
 * at the live count, so a trade writes straight into the ship's cargo or the special good's
 * record. The prices must be worked out beforehand, since this code only reads them.
 */
#include "game/screens/ExchangeTrade.h"

#include <algorithm>
#include <cstdint>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Cargo.h"
#include "game/player/Credits.h"
#include "game/screens/ExchangePrices.h"
#include "game/screens/QuantityDialog.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kTonsAtOnce = 10;
constexpr int32_t kMostAsked = 32000;
constexpr int32_t kMostHeld = 32767;

// The player's tons of the row: a commodity in the ship's cargo, or the
// held count of the row's special good; null when the row has nothing.
int16_t* HeldTons(int16_t row)
{
    if (!ShipSlotInTable(0) || !RowPriced(row)) return nullptr;
    if (row < kCommodityCount) return &Ships[0].cargo[row];
    // Row 6 reads entry 0 and row 7 entry 1.
    const int16_t good = ExchangeJunk[row - kDearGoodRow];
    return JunkTypes != nullptr && good >= 0 && good < kJunkCount ? &JunkTypes[good].held : nullptr;
}

}  // namespace

bool BuyAtExchange(bool askQuantity)
{
    int16_t* held = HeldTons(ExchangeRow);
    if (held == nullptr) return false;
    const int32_t free = GetFleetCargoSpace() - GetCargoUsed(0);
    if (free <= 0) return false;
    const int32_t price = ExchangePrice[ExchangeRow];
    // HeldTons has refused rows without a price, so this never divides by 0. With 1000 credits, a
    // price of 80 and 7 tons free, 12 are affordable and 7 are bought for 560.
    const int32_t affordable = Ships[0].credits / price;
    const int32_t n = askQuantity ? AskQuantity(std::min({affordable, free, kMostAsked}), QuantityMode::Buying)
                                  : std::min({affordable, kTonsAtOnce, free});
    if (n > 0) {
        *held = static_cast<int16_t>(std::min(*held + n, kMostHeld));
        ChangePlayerCredits(-int64_t{price} * n);
    }
    return true;
}

bool SellAtExchange(bool askQuantity)
{
    int16_t* held = HeldTons(ExchangeRow);
    if (held == nullptr) return false;
    const int32_t tons = std::min<int32_t>(*held, kMostAsked);
    if (tons < 1) return false;
    const int32_t n = askQuantity ? AskQuantity(tons, QuantityMode::Selling) : std::min(tons, kTonsAtOnce);
    if (n > 0) {
        *held = static_cast<int16_t>(*held - n);
        ChangePlayerCredits(int64_t{ExchangePrice[ExchangeRow]} * n);
    }
    // An asked sale returns true even for 0 tons, as the screen may need drawing after the dialog.
    return askQuantity || n > 0;
}

bool CanBuyAtExchange()
{
    // HeldTons must come first, as it checks the ship slot and the row read after it.
    return HeldTons(ExchangeRow) != nullptr && GetFleetCargoSpace() - GetCargoUsed(0) > 0 &&
           Ships[0].credits >= ExchangePrice[ExchangeRow];
}

bool CanSellAtExchange()
{
    const int16_t* held = HeldTons(ExchangeRow);
    return held != nullptr && *held >= 1;
}
