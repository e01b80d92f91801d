/*
 * Turns a mission's place code into the index of a stellar or system. A code's number range is
 * decoded into a relation and a government, and random indexes are then drawn until one fits both.
 * Fixed codes skip those tests and map straight to an index. A stellar pick that finds nothing is
 * logged and yields the reference stellar, while a system pick yields -1. The check at the end
 * runs the stellar picks only for the warnings they log.
 */
#include "game/missions/MissionPlaces.h"

#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/DebugLog.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kStation = 0x10;
constexpr uint32_t kUninhabited = 0x20;
constexpr uint16_t kGovtUninhabitedToo = 0x800;
// Stellars and systems are both drawn from indexes 0..2047, the same span that the fixed codes
// 128..2175 cover.
constexpr int16_t kDrawRange = 2048;

bool InCode(int16_t code, int16_t first, int16_t last) { return code >= first && code <= last; }

// The family of a government-relative code, shared by both pickers.
enum class Relation { None, Of, AlliedWith, NotOf, EnemyOf, SameClass, NotSameClass };

struct GovtCode {
    Relation relation;
    int16_t g;
};

// The range gives the relation and the distance from its base the government index: 15002 becomes
// AlliedWith and 2. A code outside the ranges gives None, and the callers must then look at the
// code itself.
GovtCode GovernmentCode(int16_t code)
{
    const auto at = [code](Relation r, int16_t base) { return GovtCode{r, static_cast<int16_t>(code - base)}; };
    // The range starts one below its base on purpose of the arithmetic: 9999 gives government -1,
    // which matches places whose government is -1.
    if (InCode(code, 9999, 14999)) return at(Relation::Of, 10000);
    if (InCode(code, 15000, 19999)) return at(Relation::AlliedWith, 15000);
    if (InCode(code, 20000, 24999)) return at(Relation::NotOf, 20000);
    if (InCode(code, 25000, 29999)) return at(Relation::EnemyOf, 25000);
    if (InCode(code, 30000, 30999)) return at(Relation::SameClass, 30000);
    if (InCode(code, 31000, 31999)) return at(Relation::NotSameClass, 31000);
    return {Relation::None, -1};
}

// Scans in index order for one that qualifies, then draws until a draw does:
// the scan guarantees the draws end.
template <typename Qualifies>
int16_t RandomPick(Qualifies qualifies)
{
    int16_t found = -1;
    for (int16_t i = 0; i < kDrawRange && found == -1; ++i)
        if (qualifies(i)) found = i;
    if (found == -1) return -1;
    for (;;) {
        // The scan's find only proves that a match exists. Drawing afresh gives each match the
        // same chance instead of favouring the lowest index.
        const int16_t draw = RandomInt(kDrawRange);
        if (qualifies(draw)) return draw;
    }
}

// The conditions that hold for a random stellar whatever its code. A reference or excluded value
// of -1 rules nothing out, since candidates start at 0.
bool Eligible(int16_t c, int16_t reference, int16_t excluded)
{
    const Stellar& st = StellarAt(c);
    return c != reference && c != excluded && st.active != 0 && SystemIsActive(st.systemIndex) &&
           StellarIsLandable(c) && IsNontransientStellar(c, reference);
}

bool StellarQualifies(int16_t code, GovtCode govt, int16_t c)
{
    const Stellar& st = StellarAt(c);
    const bool uninhabited = (st.flags & kUninhabited) != 0;
    const bool station = (st.flags & kStation) != 0;
    const int16_t h = st.government;
    const int16_t g = govt.g;
    switch (govt.relation) {
        // Without a government the code decides: -2 wants an inhabited stellar and -3 an
        // uninhabited one, and neither accepts a station.
        case Relation::None: return code == -2 ? !uninhabited && !station : uninhabited && !station;
        case Relation::Of: {
            // Only a government of the table says whether its uninhabited stellars count.
            const bool anyKind =
                code >= 10000 && GovernmentInTable(g) && (Governments[g].flags & kGovtUninhabitedToo) != 0;
            // Code 9999 fails the test for 10000 and above, so it takes inhabited stellars only.
            return h == g && (!uninhabited || anyKind);
        }
        // Stellars of government g itself do not count as allied with it.
        case Relation::AlliedWith: return !uninhabited && h != -1 && h != g && GovtsAllied(h, g);
        // Stellars with no government (-1) pass here, unlike in the other negative case,
        // NotSameClass.
        case Relation::NotOf: return !uninhabited && h != g;
        case Relation::EnemyOf: return !uninhabited && h != -1 && h != g && GovtsEnemies(h, g);
        case Relation::SameClass: return !uninhabited && h != -1 && GovtsSameClass(h, g);
        case Relation::NotSameClass: return !uninhabited && h != -1 && h != g && !GovtsSameClass(h, g);
    }
    return false;
}

const char* FailureText(int16_t code, Relation relation)
{
    switch (relation) {
        case Relation::None:
            return code == -2 ? " failed to find a valid nontransient random stellar"
                              : " failed to find a valid nontransient random uninhabited stellar";
        case Relation::Of:
        case Relation::SameClass: return " failed to find a valid nontransient random stellar of govt ";
        case Relation::AlliedWith: return " failed to find a valid nontransient random stellar allied with govt ";
        case Relation::NotOf:
        case Relation::NotSameClass: return " failed to find a valid nontransient random stellar not of govt ";
        case Relation::EnemyOf: return " failed to find a valid nontransient random stellar that is enemy of govt ";
    }
    return "";
}

void LogFailure(int16_t code, GovtCode govt, int16_t reference, int16_t d)
{
    // Indexes are logged as record IDs, so kFirstRecordID is added back to both the definition and
    // the government.
    std::string line = "mission " + std::to_string(d + kFirstRecordID) + FailureText(code, govt.relation);
    if (govt.relation != Relation::None) line += std::to_string(govt.g + kFirstRecordID);
    if (govt.relation == Relation::SameClass || govt.relation == Relation::NotSameClass)
        line += " or a govt of same class";
    // With reference -1 there is no stellar to fall back on, so the line ends without naming one.
    // The name's first byte is its length.
    if (StellarInTable(reference)) {
        const uint8_t* name = StellarAt(reference).name;
        line += ", using " + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + " instead";
    }
    // The line goes in as an argument, not as the format, because a stellar's name may contain a
    // percent sign.
    LoadWarning("%s\n", line.c_str());
}

bool SystemQualifies(GovtCode govt, int16_t s, int16_t playerBase)
{
    const StarSystem& sys = SystemAt(s);
    // Comparing base systems rules out the player's own system and also any other system that
    // shares its base.
    if (sys.active == 0 || GetBaseSystem(s) == playerBase) return false;
    const int16_t h = sys.government;
    const int16_t g = govt.g;
    switch (govt.relation) {
        // Reached with code -2 alone, for which any active system away from the player will do.
        case Relation::None: return true;
        case Relation::Of: return h == g;
        case Relation::AlliedWith: return h != -1 && h != g && GovtsAllied(h, g);
        case Relation::NotOf: return h != g;
        case Relation::EnemyOf: return GovtsEnemies(h, g);
        case Relation::SameClass: return GovtsSameClass(h, g);
        case Relation::NotSameClass: return !GovtsSameClass(h, g);
    }
    return false;
}

// A neighbour of the system drawn among its links that lead somewhere in play.
int16_t RandomNeighbour(int16_t systemIndex)
{
    if (!SystemInTable(systemIndex)) return -1;
    // A link counts by the active system that now stands for it, which is also what the caller
    // receives, not the raw link.
    const auto leadsInPlay = [systemIndex](int16_t k) {
        const int16_t a = GetActiveEquivalentSystem(SystemAt(systemIndex).links[k]);
        return SystemAt(systemIndex).links[k] != -1 && SystemIsActive(a);
    };
    bool any = false;
    for (int16_t k = 0; k < 16 && !any; ++k) any = leadsInPlay(k);
    if (!any) return -1;
    // Ends because the loop above found a usable link. Draws are over the 16 link slots, so two
    // links to the same system double its chance.
    for (;;) {
        const int16_t k = RandomInt(16);
        if (leadsInPlay(k)) return GetActiveEquivalentSystem(SystemAt(systemIndex).links[k]);
    }
}

}  // namespace

bool SystemIsActive(int16_t systemIndex) { return SystemInTable(systemIndex) && SystemAt(systemIndex).active != 0; }

int16_t PickMissionStellar(int16_t code, int16_t reference, int16_t excluded, int16_t d)
{
    if (code == -1 || code == -4) return reference;
    // Record IDs start at 128, so a lower positive number cannot name a stellar.
    if (InCode(code, 1, 127)) {
        LoadWarning("mission %d failed to find stellar with ID of %d\n", d + kFirstRecordID, code);
        return reference;
    }
    // A fixed stellar is returned untested: it may be inactive, or be the reference or excluded
    // stellar itself.
    if (InCode(code, 128, 2175)) return static_cast<int16_t>(code - kFirstRecordID);
    const GovtCode govt = GovernmentCode(code);
    // Codes that belong to no family, such as 0 or 5000, give the reference without a warning.
    if (govt.relation == Relation::None && code != -2 && code != -3) return reference;
    const int16_t pick =
        RandomPick([&](int16_t c) { return Eligible(c, reference, excluded) && StellarQualifies(code, govt, c); });
    if (pick != -1) return pick;
    LogFailure(code, govt, reference, d);
    return reference;
}

int16_t PickMissionSystem(int16_t code, int16_t systemIndex)
{
    if (code == -5) return RandomNeighbour(systemIndex);
    if (InCode(code, 128, 2175)) return static_cast<int16_t>(code - kFirstRecordID);
    const GovtCode govt = GovernmentCode(code);
    // Here -2 is the one code outside the government ranges that draws at random; others, such as
    // -1, keep the given system.
    if (govt.relation == Relation::None && code != -2) return systemIndex;
    // Worked out once, as the scan and the draws test many systems against it.
    const int16_t playerBase = GetBaseSystem(GetCurrentSystem());
    return RandomPick([&](int16_t s) { return SystemQualifies(govt, s, playerBase); });
}

void CheckMissionStellarRefs()
{
    if (!IsDebugLogOpen()) return;
    // Codes -1 and -4 are left out because they return the reference at once and can log nothing.
    const auto needsPick = [](int16_t code) { return code == -2 || code == -3 || code >= 1; };
    for (int16_t d = 0; d < kMissionCount; ++d) {
        const MissionDefinition& def = MissionDef[d];
        // The result is dropped, since the call matters for its warning. Reference and excluded
        // are -1, so no stellar is ruled out for being where the player is. Random numbers are
        // used up here.
        if (needsPick(def.destCode)) PickMissionStellar(def.destCode, -1, -1, d);
        if (needsPick(def.returnCode)) PickMissionStellar(def.returnCode, -1, -1, d);
    }
}
