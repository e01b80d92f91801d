// The exchange's composed texts: the hold summary and the disaster report.
#include <algorithm>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cargo.h"
#include "game/player/FlightText.h"
#include "game/screens/CommodityExchange.h"
#include "game/screens/ExchangePrices.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

// Entries of the game texts.
enum : int16_t {
    kTon = 1,
    kTons = 2,
    kPricesOf = 181,
    kIsDriving = 192,
    kUp = 193,
    kDown = 194,
    kCarrying = 363,
    kFreeHold = 364,
    kOwnShip = 365,
    kFleet = 366,
    kMissionCargo = 367,
    kSpecialGoods = 368,
    kOf = 391,
    kAnd = 392,
};

// Only exactly 1 takes the singular; 0 reads as a plural.
std::string Tons(int32_t tons) { return std::to_string(tons) + " " + GameTextString(tons == 1 ? kTon : kTons); }

// Mission cargo aboard, and special goods other than the two rows' goods.
struct OtherCargo {
    int32_t missionTons = 0;
    int32_t goodsTons = 0;
    // The flags are kept apart from the tons, so that mission cargo with a quantity of 0 is still
    // named, only without a figure.
    bool mission = false;
    bool goods = false;
};

OtherCargo CountOtherCargo()
{
    OtherCargo other;
    for (int16_t m = 0; ActiveMissions != nullptr && m < kActiveMissionCount; ++m) {
        if (!MissionCargoHeld(m, false)) continue;
        other.mission = true;
        other.missionTons += ActiveMissions[m].get(Mission::cargoQuantity);
    }
    for (int16_t j = 0; JunkTypes != nullptr && j < kJunkCount; ++j) {
        // The goods of rows 6 and 7 are left out here, as is a good with nothing held.
        if (JunkTypes[j].held <= 0 || j == ExchangeJunk[0] || j == ExchangeJunk[1]) continue;
        other.goods = true;
        other.goodsTons += JunkTypes[j].held;
    }
    return other;
}

// Gives one total for both kinds of cargo and then names the kinds present, joined by the "and"
// text only when there are two. The two returns at the end leave a blank line before the hold
// figures.
std::string CarryingLine(const OtherCargo& other)
{
    std::string text = GameTextString(kCarrying) + " ";
    const int32_t tons = other.missionTons + other.goodsTons;
    if (tons != 0) text += Tons(tons) + " " + GameTextString(kOf) + " ";
    if (other.mission) text += GameTextString(kMissionCargo);
    if (other.mission && other.goods) text += " " + GameTextString(kAnd) + " ";
    if (other.goods) text += GameTextString(kSpecialGoods);
    return text + "\r\r";
}

}  // namespace

std::string ExchangeHoldSummary()
{
    if (!ShipSlotInTable(0)) return {};
    const OtherCargo other = CountOtherCargo();
    std::string text = other.mission || other.goods ? CarryingLine(other) : std::string();
    const int32_t own = GetPlayerCargoSpace();
    const int32_t fleet = GetFleetCargoSpace();
    const int32_t used = GetCargoUsed(0);
    // The fleet's space includes the player's own, so a larger figure means the escorts add some.
    const bool escorts = fleet > own;
    text += GameTextString(kFreeHold);
    if (escorts) text += " " + GameTextString(kOwnShip);
    // With escorts the mission cargo stays in the player's own hold, and the
    // rest fills it only once the escorts' holds are full.
    const int32_t spilled = std::max(used - other.missionTons - (fleet - own), 0);
    // With own 50, fleet 80, used 60 and mission cargo 10, the escorts take 30, 20 tons spill over
    // and 50 - (10 + 20) = 20 stay free. With used at 30 nothing spills, and 40 stay free in the
    // player's ship out of 50 in the fleet. Both figures are held at 0 when the cargo exceeds the
    // space.
    const int32_t ownFree = std::max(escorts ? own - (other.missionTons + spilled) : own - used, 0);
    text += ": " + Tons(ownFree);
    if (escorts)
        text +=
            "\r" + GameTextString(kFreeHold) + " " + GameTextString(kFleet) + ": " + Tons(std::max(fleet - used, 0));
    return text;
}

std::string ExchangeDisasterReport()
{
    // The report takes the first disaster in the table, while a row's price and level word come
    // from the last one on that commodity.
    const Disaster* d = FirstDisasterAt(ExchangeStellar);
    if (d == nullptr) return {};
    // FirstDisasterAt does not check the commodity, so an index outside the table leaves the name
    // empty instead of reading past CargoNames.
    const bool known = d->commodity >= 0 && d->commodity < kCommodityCount;
    return PascalText(d->name) + " " + GameTextString(kIsDriving) + " " +
           GameTextString(d->priceDelta > 0 ? kUp : kDown) + " " + GameTextString(kPricesOf) + " " +
           (known ? PascalText(CargoNames[d->commodity]) : std::string()) + ".";
}
