// What the shipyard asks and gives at the stellar landed on, and whether the
// selected class can be bought or hired.
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/Parser.h"
#include "game/player/Crons.h"
#include "game/player/OutfitRules.h"
#include "game/player/Offers.h"
#include "game/screens/Shipyard.h"
#include "game/screens/Spaceport.h"
#include "game/screens/TradePrice.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kHireFeeShare = 0.1;

// Tech level 0 stands in when no valid stellar is landed on, so the price functions can still be
// called.
int16_t StellarTech()
{
    const int16_t stellar = LandedStellarIndex();
    return StellarInTable(stellar) ? StellarAt(stellar).techLevel : int16_t{0};
}

// With no player slot this gives -1, for which ShipyardTradeIn returns 0.
int16_t PlayerClass() { return ShipSlotInTable(0) ? Ships[0].shipClass : int16_t{-1}; }

int32_t PlayerCredits() { return ShipSlotInTable(0) ? Ships[0].credits : 0; }

}  // namespace

// The class's base price adjusted by ShipPriceFactor, which DoSpaceport sets from the stellar's
// government, and by the class's and the stellar's tech levels. The trade-in is not taken off
// here.
int32_t ShipyardPrice(int16_t shipClass)
{
    if (!ShipClassInTable(shipClass)) return 0;
    const ShipClass& c = ShipClasses[shipClass];
    return TradePrice(c.price, ShipPriceFactor, c.techLevel, StellarTech());
}

// The outfit factor and the ship factor are both applied, and the tech
// discount twice: that is how the trade-in is reckoned.
int32_t ShipyardTradeIn()
{
    const int16_t own = PlayerClass();
    if (!ShipClassInTable(own)) return 0;
    const int16_t ownTech = ShipClasses[own].techLevel;
    const int16_t stellarTech = StellarTech();
    const int32_t first = TradePrice(GetShipTradeInValue(), OutfitPriceFactor, ownTech, stellarTech);
    // The first result is the base price of the second, so the two adjustments build on each
    // other.
    return TradePrice(first, ShipPriceFactor, ownTech, stellarTech);
}

// Never below 0: a price of 10,000 against a trade-in of 15,000 costs 0. PurchaseShip books the
// two amounts separately, so the 5,000 left over still reaches the player.
int32_t ShipyardCost(int16_t shipClass) { return std::max<int32_t>(ShipyardPrice(shipClass) - ShipyardTradeIn(), 0); }

int32_t ShipyardHireFee(int16_t shipClass)
{
    // A class priced at 25,000 here is hired for 2,500.
    return TruncToInt32(static_cast<double>(ShipyardPrice(shipClass)) * kHireFeeShare);
}

// Counts up to the first -1, which ends the list; without one, the whole list counts.
int16_t ShipyardListCount()
{
    const auto end = std::find(ShipyardList.begin(), ShipyardList.end(), int16_t{-1});
    return static_cast<int16_t>(end - ShipyardList.begin());
}

// Hiring asks only for the fee and the availability test. Buying also asks for the requirement
// bits and for a class other than the player's own. The result is stored for the button bar and
// ShipyardBuyOrHire.
void ShipyardCanBuy()
{
    const int16_t c = Shipyard.selection;
    bool can = false;
    if (ShipClassInTable(c)) {
        const ShipClass& ship = ShipClasses[c];
        if (ShipyardMode == kShipyardHireMode) {
            can = PlayerCredits() >= ShipyardHireFee(c);
        } else if (c != PlayerClass()) {
            can = PlayerCredits() >= ShipyardCost(c) && RequirementsMet(ship.requireBits[0], ship.requireBits[1]);
        }
        // The availability expression is evaluated only when the other conditions hold.
        can = can && TestControlBits(ship.availabilityTest);
    }
    Shipyard.canBuy = can;
}
