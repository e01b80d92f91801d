// Buying at the outfitter, and what follows every trade there.
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/Parser.h"
#include "game/player/Credits.h"
#include "game/player/Offers.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/player/StatusBar.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/Outfitter.h"
#include "game/screens/QuantityDialog.h"
#include "game/screens/Spaceport.h"
#include "game/ships/PlayerWeapons.h"

#include "platform/Forbidden.h"

namespace {

// Caps one purchase, and stands in for a limit where the price or the maximum sets none.
constexpr int32_t kMostAtOnce = 32000;

// One unit: true when the cash went below zero and buying must stop.
bool BuyOneUnit(int16_t outfit)
{
    const OutfitType& o = Outfits[outfit];
    const int32_t price = GetOutfitPrice(outfit, Ships[0].shipClass);
    AddPlayerOutfit(outfit);
    // The price is widened before the minus sign, so the negation cannot overflow 32 bits.
    ChangePlayerCredits(-int64_t{price});
    DebugLogControlBitTest("purchasing outfit", o.name, 1, outfit + kFirstRecordID, o.onPurchase);
    // Taken before the reset to 0 below, which would hide the shortfall from the caller.
    const bool broke = Ships[0].credits < 0;
    if (broke) {
        DebugLogLine("warning: player's cash went below zero");
        Ships[0].credits = 0;
    }
    SetControlBits(o.onPurchase);
    // Asked again after the purchase bits are set, because the loop in BuyOutfitUnits tests this
    // flag before the next unit.
    CanBuyOutfit = OutfitCanBuy(outfit);
    return broke;
}

}  // namespace

// True when the rebuilt list came out empty. If the build returns false, the selection stays as it
// was and the list is not counted.
bool RenewOutfitterList()
{
    if (BuildOutfitterList(LandedStellarIndex())) {
        ClearOutfitterSelection();
        if (ListedOutfits() == 0) return true;
    }
    return false;
}

void ShowOutfitTrade()
{
    if (OutfitterDialog != nullptr) {
        InvalDialog(OutfitterDialog);
        RedrawDialogs(false);
    }
    OutfitTraded = true;
    UpdateOutfitterFlags();
    CargoPanelDirty = true;
    DrawStatus();
    if (OutfitterDialog != nullptr) {
        DrawButtonBar(OutfitterDialog, kOutfitterButtonBar, OutfitterBarState(), -1);
        ShowDialogBuffer(OutfitterDialog);
    }
}

// The smallest of several caps. With 10,500 credits, a price of 1,000, a maximum of 8 and 3 owned,
// cash allows 10 and the maximum cuts that to 5; a limit of 6 from OutfitAtMaximum then leaves 6 -
// 3 = 3.
int32_t OutfitBuyLimit(int16_t outfit)
{
    const int32_t price = GetOutfitPrice(outfit, Ships[0].shipClass);
    // A price of 0 or less must not reach the division.
    int32_t d = price <= 0 ? kMostAtOnce : std::min(Ships[0].credits / price, kMostAtOnce);
    const int32_t owned = PlayerOutfitCounts[outfit];
    if (Outfits[outfit].maximum > owned) d = std::min(d, Outfits[outfit].maximum - owned);
    if (d > 1) {
        int16_t held = 0;
        int16_t limit = 0;
        OutfitAtMaximum(outfit, &held, &limit);
        const int32_t most = limit <= 0 ? kMostAtOnce : limit;
        d = std::min({d, most, most - owned});
    }
    return d;
}

bool BuyOutfitUnits(int32_t n)
{
    const int16_t outfit = OutfitSelection;
    CanBuyOutfit = OutfitCanBuy(outfit);
    for (int32_t k = 0; k < n && CanBuyOutfit; ++k) {
        if (BuyOneUnit(outfit)) break;
    }
    // Done once after the loop, not for each unit. It runs even when the loop bought nothing.
    RebuildPlayerWeapons();
    if (RenewOutfitterList()) return true;
    ShowOutfitTrade();
    return false;
}

bool BuyOutfit(bool askQuantity)
{
    CanBuyOutfit = OutfitCanBuy(OutfitSelection);
    if (!CanBuyOutfit) return false;
    int32_t n = 1;
    // A limit of 1 or less skips the question and leaves n at 1, as OutfitCanBuy has already
    // agreed to one unit.
    const int32_t most = askQuantity ? OutfitBuyLimit(OutfitSelection) : 1;
    if (most > 1) {
        n = AskQuantity(most, QuantityMode::Buying);
        if (OutfitterDialog != nullptr) InvalDialog(OutfitterDialog);
        RedrawDialogs(false);
    }
    return BuyOutfitUnits(n);
}
