// What a boarded ship offers, worked out once when the boarding opens.
#include <algorithm>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ContactRules.h"
#include "game/player/ShipState.h"
#include "game/player/WeaponRules.h"
#include "game/screens/Boarding.h"
#include "game/player/Util.h"
#include "game/screens/HailState.h"
#include "game/ships/ShipEquipment.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

// Starts with nothing on offer; ComputeBoardingPlunder overwrites every field for each ship.
BoardingPlunderRecord BoardingPlunder{-1, 0, -1, -1, 0, 0, 0};

namespace {

constexpr uint16_t kCommodityBits = 0x3F;
constexpr uint16_t kMoneyFromCost = 0x40;
constexpr int16_t kCommodities = 6;
constexpr int16_t kFighterBay = 99;
constexpr int16_t kCaptureCrew = 25;
constexpr uint16_t kUncapturable = 0x800;
constexpr int16_t kMostOdds = 75;

// Null for a class number outside the table, so callers test the result before reading it.
const ShipClass* ClassOf(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? &ShipClasses[ship.shipClass] : nullptr;
}

// A ship without a valid dude has no flags: it yields no cargo, and money only through its person.
uint16_t BootyFlags(const ShipObject& ship)
{
    return ship.dude >= 0 && ship.dude < kDudeCount && Dudes != nullptr ? Dudes[ship.dude].bootyFlags : uint16_t{0};
}

// The class price takes precedence over the person's purse. A price of 250000 gives 250 * 0.025 =
// 6.25, cut to 6, so the result is 6000 plus a random number of thousands below 6. A price of
// 30000 cuts to 0 and is raised to 1000. The purse has no such floor: 5000 gives 2000 without a
// draw, and 1999 gives 0, reported as -1.
int32_t Money(const ShipObject& ship, const ShipClass* shipClass)
{
    const Person* person = ShipPerson(ship);
    int32_t money = -1;
    if ((BootyFlags(ship) & kMoneyFromCost) != 0 && shipClass != nullptr) {
        int32_t a = TruncToInt32((shipClass->price / 1000) * 0.025);
        if (a > 2) a = RandomBelow(a) + a;
        money = std::max(a * 1000, 1000);
    } else if (person != nullptr) {
        const int32_t a = TruncToInt32((person->money / 1000) * 0.5);
        money = a > 2 ? (RandomBelow(a) + a) * 1000 : a * 1000;
    }
    return money < 1 ? -1 : money;
}

// The money bit lies beside the commodity bits: a draw of it is drawn again.
void Cargo(const ShipObject& ship, const ShipClass* shipClass)
{
    BoardingPlunder.cargoCommodity = -1;
    BoardingPlunder.cargoAmount = 0;
    const uint16_t flags = BootyFlags(ship);
    if ((flags & kCommodityBits) == 0) return;
    int16_t c = 0;
    // The test above guarantees a commodity bit, without which this loop could not end.
    do {
        c = RandomInt(7);
    } while (c >= kCommodities || (flags & (1U << c)) == 0);
    const int16_t space = shipClass != nullptr ? shipClass->cargoSpace : int16_t{0};
    if (space <= 0) return;
    // Half the hold plus a random part of the other half: 40 tons of space give 20 and a draw
    // below 20.
    const auto amount = static_cast<int16_t>(space / 2 + RandomBelow(space / 2));
    if (amount < 1) return;
    BoardingPlunder.cargoCommodity = c;
    BoardingPlunder.cargoAmount = amount;
}

bool AmmunitionQualifies(const ShipObject& ship, int16_t w)
{
    return ship.weapons[w].ammo > 0 && Weapons != nullptr && Weapons[w].guidance != kFighterBay && HasLauncherFor(w);
}

void Ammunition(const ShipObject& ship)
{
    BoardingPlunder.ammunitionWeapon = -1;
    BoardingPlunder.ammunitionCount = 0;
    bool any = false;
    // This scan proves that some weapon qualifies before the random loop relies on it. Redrawing
    // until one fits gives the qualifying weapons equal chances, and the whole stock of the chosen
    // one is offered.
    for (int16_t w = 0; w < kShipWeaponEntries && !any; ++w) any = AmmunitionQualifies(ship, w);
    if (!any) return;
    int16_t w = 0;
    do {
        w = RandomInt(kShipWeaponEntries);
    } while (!AmmunitionQualifies(ship, w));
    BoardingPlunder.ammunitionWeapon = w;
    BoardingPlunder.ammunitionCount = ship.weapons[w].ammo;
}

}  // namespace

// Sets the attackers' crew against ten times the boarded crew: 25 against 20 is 25 / 200, or 12.5,
// cut to 12. Superior strength makes that 22, and the random spread puts it between 17 and 27.
// Each call draws anew, so the figure to show and to use is the one stored in BoardingPlunder.
int16_t CaptureOdds(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    const ShipClass* boarded = ClassOf(ship);
    const ShipClass* own = ClassOf(Ships[0]);
    int32_t crew = own != nullptr ? own->crew : 0;
    int32_t strength = own != nullptr ? own->strength : 0;
    for (int16_t s = 1; s < kShipSlots; ++s) {
        const ShipObject& escort = Ships[s];
        const ShipClass* c = ClassOf(escort);
        if (escort.active == 0 || escort.leader != 0 || escort.aiType != kAIEscort || escort.missionSlot != -1 ||
            c == nullptr || IsTraderAIType(c->aiType))
            continue;
        // A tenth is cut per escort, not on the sum: crews of 25 and 9 add 2 and 0.
        strength += TruncToInt32(c->strength * 0.1);
        crew += TruncToInt32(c->crew * 0.1);
    }
    int32_t bonus = 0;
    for (int o = 0; o < kOutfitCount && Outfits != nullptr; ++o) {
        for (int k = 0; k < 4; ++k) {
            if (Outfits[o].modifierType[k] != kCaptureCrew) continue;
            const int32_t v = Outfits[o].modifierValue[k];
            // The sign picks the meaning: positive values add crew, negative ones add percentage
            // points. Two outfits of -5 add 10 points.
            if (v > 0) crew += v * PlayerOutfitCounts[o];
            if (v < 0) bonus += -v * PlayerOutfitCounts[o];
        }
    }
    // A ship without a crew puts up no fight: the best odds.
    const int32_t boardedCrew = boarded != nullptr ? boarded->crew : 0;
    int32_t odds = boardedCrew > 0 ? TruncToInt32(static_cast<double>(crew) / (boardedCrew * 10.0) * 100.0) : kMostOdds;
    odds += bonus;
    if (boarded != nullptr && boarded->strength * 5 < strength) odds += 10;
    odds += 5 - RandomInt(11);
    // The floor of 1 keeps a poor chance apart from 0, which is set below for a forbidden capture
    // and disables the capture button.
    odds = std::clamp<int32_t>(odds, 1, kMostOdds);
    const bool uncapturable = GovernmentInTable(ship.government) && Governments != nullptr &&
                              (Governments[ship.government].flags & kUncapturable) != 0;
    if (uncapturable || !CanHireEscort()) odds = 0;
    return static_cast<int16_t>(odds);
}

// The slot must be valid, as it indexes Ships unchecked. The parts draw random numbers in turn, so
// reordering them changes the outcome for a given random sequence.
void ComputeBoardingPlunder(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    const ShipClass* shipClass = ClassOf(ship);
    BoardingPlunder.money = Money(ship, shipClass);
    Cargo(ship, shipClass);
    Ammunition(ship);
    const int16_t capacity = shipClass != nullptr ? shipClass->fuel : int16_t{0};
    // Fuel comes in steps of 10 and stays below the capacity: 300 gives at most 290.
    BoardingPlunder.fuel = capacity > 0 ? static_cast<int16_t>(RandomBelow(capacity / 10) * 10) : int16_t{0};
    BoardingPlunder.captureOdds = CaptureOdds(slot);
}

int16_t BootyFits(int16_t outfit, int32_t count)
{
    const OutfitType& o = Outfits[outfit];
    int32_t n = count;
    // A maximum of 0 or less sets no limit. With a maximum of 5 and 3 owned, 2 remain; owning more
    // than the maximum goes negative and is raised to 0 at the end.
    if (o.maximum > 0) n = std::min<int32_t>(n, o.maximum - PlayerOutfitCounts[outfit]);
    // Free mass that cannot hold one unit (or an outfit weighing nothing
    // against negative room) gives nothing.
    const int32_t freeMass = GetFreeMass();
    if (o.mass > 0)
        n = std::min<int32_t>(n, freeMass / o.mass);
    else if (freeMass < 0)
        n = 0;
    return static_cast<int16_t>(std::max<int32_t>(n, 0));
}
