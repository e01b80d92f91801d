// The availability test of a mission definition: where, when and to whom it
// may be offered.
#include "game/missions/MissionAvailability.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/Parser.h"
#include "game/player/Cargo.h"
#include "game/player/Crons.h"
#include "game/player/Governments.h"
#include "game/player/LegalStatus.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kInFlightPlace = 2;
constexpr int16_t kComputerPlace = 0;
constexpr uint16_t kNeedsFuel = 0x0008;
constexpr uint16_t kNeedsWarship = 0x2000;
constexpr uint16_t kNeedsTrader = 0x4000;
constexpr uint16_t kCargoRoomAtPlace = 0x0001;
constexpr float kFuelForOffer = 100.0f;
constexpr int16_t kHereDominated = -32000;
constexpr int16_t kAnyDominated = -32001;
constexpr int32_t kFeeBase = 50000;

bool InCodeRange(int16_t code, int16_t first, int16_t last) { return code >= first && code <= last; }

// Gives -1 for an index outside the table; PlaceCodeMatches relies on that to tell a stellar
// without a government.
int16_t GovernmentOfStellar(int16_t stellar) { return StellarInTable(stellar) ? StellarAt(stellar).government : -1; }

// Codes that name one fixed stellar: 128 plus its index, so 130 is stellar 2.
bool StellarCode(int16_t code) { return InCodeRange(code, 128, 2175); }

// The stellar's system, or the one listing it.
int16_t SystemOfStellar(int16_t stellar)
{
    const int16_t s = StellarAt(stellar).systemIndex;
    return SystemInTable(s) ? s : FindSystemOfStellar(stellar);
}

// A fixed place that lies in the player's system (or a variant of it) makes
// no errand.
bool PlaceInPlayerSystem(int16_t code)
{
    if (!StellarCode(code)) return false;
    const int16_t s = SystemOfStellar(static_cast<int16_t>(code - kFirstRecordID));
    return s != -1 && GetBaseSystem(s) == GetBaseSystem(GetCurrentSystem());
}

// Zero asks nothing, a positive requirement is a floor and a negative one a ceiling: -50 needs a
// record of -50 or lower. On the ground -32000 asks instead that the stellar landed on is
// dominated, and -32001 that some active stellar is; anything lower admits nobody. In flight these
// codes are compared as plain ceilings. A current system outside the table counts as a record of
// 0.
bool LegalRecordAllows(int16_t requirement)
{
    const int16_t systemIndex = GetCurrentSystem();
    const int16_t r = SystemInTable(systemIndex) ? PlayerLegalRecord[systemIndex] : int16_t{0};
    if (requirement == 0) return true;
    if (requirement > 0) return r >= requirement;
    if (requirement > kHereDominated || MissionOfferInFlight) return r <= requirement;
    if (requirement == kHereDominated) {
        const int16_t here = Ships[0].navTarget;
        return StellarInTable(here) && StellarAt(here).dominated != 0;
    }
    if (requirement != kAnyDominated) return false;
    for (int16_t s = 0; s < kStellarCount; ++s)
        if (StellarAt(s).active != 0 && StellarAt(s).dominated != 0) return true;
    return false;
}

// The code's band picks the test and the offset in it the class or government: 130 wants ship
// class 2, 1130 any class but 2, 2130 a class tied to government 2, 3130 one that is not. Codes
// outside the bands ask nothing. A ship class outside the table flies for nobody, so it fails the
// third band and passes the fourth.
bool ShipRequirementMet(int16_t m)
{
    const int16_t c = Ships[0].shipClass;
    const bool classKnown = ShipClassInTable(c);
    const auto flies = [&](int16_t g) {
        return classKnown && (ShipClasses[c].government == g || ShipClasses[c].commGovernment == g);
    };
    if (InCodeRange(m, 128, 896)) return c == m - 128;
    if (InCodeRange(m, 1128, 1896)) return c != m - 1128;
    if (InCodeRange(m, 2128, 2384)) return flies(static_cast<int16_t>(m - 2128));
    if (InCodeRange(m, 3128, 3384)) return !flies(static_cast<int16_t>(m - 3128));
    return true;
}

// An aiType of 3 or more counts as a warship, 2 or less as a trader. A class outside the table
// reads as 0, hence a trader.
bool ShipKindAllows(uint16_t flags)
{
    const int16_t c = Ships[0].shipClass;
    const int16_t ai = ShipClassInTable(c) ? ShipClasses[c].aiType : int16_t{0};
    if ((flags & kNeedsWarship) != 0 && ai <= 2) return false;
    return (flags & kNeedsTrader) == 0 || ai <= 2;
}

bool CargoRoomAllows(const MissionDefinition& def)
{
    if (def.cargoQuantityCode <= 0) return true;
    // On the ground the room is tested only when the definition's flag asks for it; in flight it
    // is tested regardless. With 15 tons free, a quantity of 20 is refused in flight but passes on
    // the ground without the flag.
    if (!MissionOfferInFlight && (def.flags2 & kCargoRoomAtPlace) == 0) return true;
    return GetFreeCargoSpace() >= def.cargoQuantityCode;
}

// OfferListSelector must be set before asking, as DoMissionComputer does with 0. An offer for the
// mission computer needs 0, and one for another place on the ground needs 1.
bool PlaceAllowed(const MissionDefinition& def)
{
    if (def.offerPlace == kInFlightPlace) return MissionOfferInFlight;
    if (MissionOfferInFlight) return false;
    return def.offerPlace == kComputerPlace ? OfferListSelector == 0 : OfferListSelector == 1;
}

// A random place code must find a stellar.
bool PlaceResolves(int16_t code, int16_t d)
{
    // Codes from 1 up are looked up too, along with -2 and -3; 0, -1 and those below -3 pass
    // without a search.
    if (code != -2 && code != -3 && code < 1) return true;
    return PickMissionStellar(code, -1, -1, d) != -1;
}

}  // namespace

// The code's band picks the test and the rest is an index. So 130 is stellar 2, 5007 any stellar
// while the player's system links to system 7, and 10003 a stellar of government 3. The later
// bands ask in turn for an ally of the government, any other government, an enemy, the same class
// and another class.
bool PlaceCodeMatches(int16_t code, int16_t here)
{
    if (MissionOfferInFlight || code == -1) return true;
    const int16_t g = GovernmentOfStellar(here);
    if (InCodeRange(code, 128, 4999)) return here == code - 128;
    if (InCodeRange(code, 5000, 9998)) {
        const int16_t systemIndex = GetCurrentSystem();
        if (!SystemInTable(systemIndex)) return false;
        for (int16_t link : SystemAt(systemIndex).links)
            if (link == code - 5000) return true;
        return false;
    }
    const auto other = [code](int16_t base) { return static_cast<int16_t>(code - base); };
    // The band starts one below its base: 9999 gives -1, which matches a stellar without a
    // government.
    if (InCodeRange(code, 9999, 14999)) return g == other(10000);
    if (InCodeRange(code, 15000, 19999)) return g != -1 && GovtsAllied(other(15000), g);
    if (InCodeRange(code, 20000, 24999)) return g != other(20000);
    if (InCodeRange(code, 25000, 29999)) return g != -1 && GovtsEnemies(other(25000), g);
    if (InCodeRange(code, 30000, 30999)) return GovtsSameClass(other(30000), g);
    if (InCodeRange(code, 31000, 31999)) return g != -1 && !GovtsSameClass(other(31000), g);
    return false;
}

// Each test can only refuse, and a definition that passes them all is available. The range check
// comes first because d indexes both the definitions and the rolls.
bool IsMissionAvailable(int16_t d, bool runTest)
{
    if (d < 0 || d >= kMissionCount) return false;
    MissionDefinition& def = MissionDef[d];
    if (def.availStellar <= kMissionUnloaded || def.offerChance <= 0) return false;
    if (def.offerPlace == -1 || !PlaceAllowed(def)) return false;
    // Only a mission offered at one fixed stellar may send the player to a fixed place in the
    // system they are already in.
    if (!StellarCode(def.availStellar) && (PlaceInPlayerSystem(def.destCode) || PlaceInPlayerSystem(def.returnCode)))
        return false;
    if ((def.flags & kNeedsFuel) != 0 && Ships[0].fuel < kFuelForOffer) return false;
    if (!PlaceCodeMatches(def.availStellar, Ships[0].navTarget)) return false;
    // Without runTest the result stored by an earlier call decides, so control bits changed since
    // then are not noticed.
    if (runTest) def.testResult = TestControlBits(def.availabilityTest) ? 1 : 0;
    if (def.testResult == 0) return false;
    if (!LegalRecordAllows(def.legalRequirement)) return false;
    if (def.ratingRequirement > 0 && KillScore < def.ratingRequirement) return false;
    // The roll is stored, not drawn here, so repeated calls agree. A chance of 30 passes rolls up
    // to 30 and refuses 31; from 100 up the roll is not looked at.
    if (def.offerChance < 100 && MissionOfferRoll[d] > def.offerChance && !OfferChancesAlwaysPass) return false;
    if (!CargoRoomAllows(def) || !RequirementsMet(def.requireBits[0], def.requireBits[1])) return false;
    if (!ShipRequirementMet(def.shipRequirement) || !ShipKindAllows(def.flags)) return false;
    // Pay codes below -50000 are a fee the player must be able to afford: -60000 needs 10000
    // credits. Widening before the negation keeps the most negative code from overflowing.
    if (def.payCode < -kFeeBase && Ships[0].credits < -static_cast<int64_t>(def.payCode) - kFeeBase) return false;
    if (!PlaceResolves(def.destCode, d) || !PlaceResolves(def.returnCode, d)) return false;
    return !IsDefinitionRunning(d);
}
