/*
 * Answers questions about systems and stellars from the record tables and stores nothing of its
 * own. Indexes are range-checked before a record is read, and chains of equivalent systems are
 * walked from the base through nextEquivalent. Landability builds on visibility, which asks
 * StellarIsDestroyed, and the trade and service questions add their own test to landability
 * through AnyTradingStellar. Those questions look at the very system given, not at the active
 * variant of its chain.
 */
#include "game/player/Systems.h"

#include <algorithm>
#include <cstring>

#include "game/ai/TrafficChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Cargo.h"
#include "game/player/StellarStatus.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kLandingAllowed = 0x1;
constexpr uint32_t kExchange = 0x2;
constexpr uint32_t kOutfitter = 0x4;
constexpr uint32_t kShipyard = 0x8;
constexpr uint32_t kNotSystemWide = 0x20;
constexpr uint32_t kOnlyWhileDestroyed = 0x80;
constexpr uint16_t kGateOrWormhole = kHypergateStellar | kWormholeStellar;

bool ValidSystem(int s) { return s >= 0 && s < kSystemCount; }
bool ValidStellar(int s) { return s >= 0 && s < kStellarCount; }

// Compares raw values without a range check, so asking for -1 succeeds when a slot of the list
// holds -1.
bool Lists(const StarSystem& sys, int16_t stellar)
{
    for (int16_t listed : sys.stellars)
        if (listed == stellar) return true;
    return false;
}

bool SystemListsStellar(int systemIndex, int16_t stellar) { return Lists(SystemAt(systemIndex), stellar); }

// Whether an active, system-wide, landable stellar of the system passes the
// test.
template <typename Test>
bool AnyTradingStellar(int16_t systemIndex, Test test)
{
    if (!ValidSystem(systemIndex)) return false;
    for (int16_t st : SystemAt(systemIndex).stellars) {
        if (!ValidStellar(st)) continue;
        const Stellar& s = StellarAt(st);
        if (s.active != 0 && (s.flags & kNotSystemWide) == 0 && StellarIsLandable(st) && test(s)) return true;
    }
    return false;
}

bool InSameChain(int16_t a, int16_t b) { return GetBaseSystem(a) == GetBaseSystem(b); }

// Whether a hyperlink of the system leads into the chain whose base is given.
bool LinksToChain(int16_t systemIndex, int16_t base)
{
    // Both sides are compared by base, so a link to one variant counts as a link to the whole
    // chain.
    for (int16_t link : SystemAt(systemIndex).links)
        if (ValidSystem(link) && GetBaseSystem(link) == base) return true;
    return false;
}

}  // namespace

bool IsGateOrWormhole(const Stellar& st) { return (st.flags2 & kGateOrWormhole) != 0; }

int16_t GetBaseSystem(int16_t systemIndex)
{
    if (!ValidSystem(systemIndex)) return -1;
    const int16_t base = SystemAt(systemIndex).baseSystem;
    return ValidSystem(base) ? base : systemIndex;
}

int16_t GetActiveEquivalentSystem(int16_t systemIndex)
{
    if (!ValidSystem(systemIndex)) return -1;
    const int16_t base = SystemAt(systemIndex).baseSystem;
    // Without a valid base there is no chain to search, so the system can answer only for itself.
    if (!ValidSystem(base)) return SystemAt(systemIndex).active != 0 ? systemIndex : int16_t{-1};
    // Starting at the base rather than at the given system also covers variants that come earlier
    // in the chain.
    int16_t s = base;
    for (int step = 0; step < kChainStepLimit && ValidSystem(s); ++step) {
        if (SystemAt(s).active != 0) return s;
        s = SystemAt(s).nextEquivalent;
    }
    return -1;
}

int16_t FirstStellarOfSystem(int16_t systemIndex)
{
    if (!SystemInTable(systemIndex)) return -1;
    for (const int16_t stellar : SystemAt(systemIndex).stellars)
        if (StellarInTable(stellar)) return stellar;
    return -1;
}

int16_t StellarSystemIndex(int16_t stellar) { return StellarInTable(stellar) ? StellarAt(stellar).systemIndex : -1; }

int16_t FindSystemOfStellar(int16_t stellar)
{
    // One pass: the first active system that lists it, else the first that does.
    int16_t firstListing = -1;
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const StarSystem& sys = SystemAt(s);
        if (!Lists(sys, stellar)) continue;
        if (sys.active != 0) return s;
        if (firstListing == -1) firstListing = s;
    }
    return firstListing;
}

bool SystemHasPlanet(int16_t systemIndex)
{
    if (!ValidSystem(systemIndex)) return false;
    // Later slots are not looked at. Neither active nor the landing flag matters here, unlike in
    // AnyTradingStellar.
    for (int i = 0; i < 4; ++i) {
        const int16_t st = SystemAt(systemIndex).stellars[i];
        if (ValidStellar(st) && (StellarAt(st).flags & kNotSystemWide) == 0 && !IsGateOrWormhole(StellarAt(st)))
            return true;
    }
    return false;
}

bool SystemTradesCommodity(int16_t systemIndex, int16_t commodity)
{
    return AnyTradingStellar(systemIndex, [commodity](const Stellar& s) {
        return (s.flags & kExchange) != 0 && CommodityPriceLevel(commodity, s.flags) != 0;
    });
}

bool SystemHasService(int16_t systemIndex, int16_t service)
{
    // A service other than 0 or 1 is taken as the shipyard.
    const uint32_t flag = service == 0 ? kExchange : service == 1 ? kOutfitter : kShipyard;
    return AnyTradingStellar(systemIndex, [flag](const Stellar& s) { return (s.flags & flag) != 0; });
}

bool StellarIsVisible(int16_t stellar)
{
    if (!ValidStellar(stellar)) return false;
    const uint32_t flags = StellarAt(stellar).flags;
    // Both sides must agree: an intact stellar without flag 0x80 gives false == false and is
    // visible, while an intact one with it gives false == true and is hidden.
    return (flags & kLandingAllowed) != 0 && StellarIsDestroyed(stellar) == ((flags & kOnlyWhileDestroyed) != 0);
}

bool StellarIsLandable(int16_t stellar) { return StellarIsVisible(stellar) && !IsGateOrWormhole(StellarAt(stellar)); }

bool IsNontransientStellar(int16_t stellar, int16_t other)
{
    // An index outside the table counts as nontransient, whereas a table entry that does not exist
    // fails.
    if (!ValidStellar(stellar)) return true;
    if (StellarAt(stellar).exists == 0) return false;
    const int16_t home = StellarAt(stellar).systemIndex;
    if (ValidStellar(other)) {
        const int16_t otherHome = StellarAt(other).systemIndex;
        if (!ValidSystem(home) || !ValidSystem(otherHome)) return false;
        if (home == otherHome || InSameChain(home, otherHome)) return false;
        // Links are tested both ways, since a link may be listed in only one of the two systems.
        if (LinksToChain(otherHome, GetBaseSystem(home)) || LinksToChain(home, GetBaseSystem(otherHome))) return false;
    }
    if (!ValidSystem(home)) return false;
    int16_t s = GetBaseSystem(home);
    // One variant that does not list the stellar is enough to fail. A looping chain ends at the
    // step limit and passes if all the variants met list it.
    for (int step = 0; step < kChainStepLimit && ValidSystem(s); ++step) {
        if (!SystemListsStellar(s, stellar)) return false;
        s = SystemAt(s).nextEquivalent;
    }
    return true;
}

bool StellarsShareName(int16_t a, int16_t b)
{
    if (!ValidStellar(a) || !ValidStellar(b)) return false;
    if (a == b) return true;
    const Stellar& sa = StellarAt(a);
    const Stellar& sb = StellarAt(b);
    // A length byte past the field compares only what the field holds.
    const size_t length = std::min<size_t>(sa.name[0], sizeof sa.name - 1);
    return sa.x == sb.x && sa.y == sb.y && sa.name[0] == sb.name[0] &&
           std::memcmp(sa.name + 1, sb.name + 1, length) == 0;
}

int16_t PickRandomGate(int16_t slot)
{
    // A choice that is no gate or wormhole is dropped rather than drawn again, so callers must be
    // ready for -1.
    const int16_t st = AIChooseStellar(slot, RandomInt(3) == 0, false);
    return ValidStellar(st) && IsGateOrWormhole(StellarAt(st)) ? st : int16_t{-1};
}

int16_t CountGateDestinations(int16_t stellar)
{
    if (!ValidStellar(stellar)) return 0;
    int16_t count = 0;
    // Counts entries, not distinct destinations: the same stellar named twice adds 2.
    for (int16_t link : StellarAt(stellar).gateLinks)
        if (ValidStellar(link)) ++count;
    return count;
}
