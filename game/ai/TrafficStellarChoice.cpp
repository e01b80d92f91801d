// Which stellar of its system an AI ship heads for.
#include <array>

#include "game/ai/TrafficChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kStellarSlots = 16;
constexpr uint32_t kSpecialStellar = 0x20;
// Only stellars this close to the system's centre are landed at.
constexpr int16_t kLandableReach = 1000;
// The government's second flags word.
constexpr uint16_t kAvoidsHypergates = 0x20;
constexpr uint16_t kPrefersHypergates = 0x40;
constexpr uint16_t kPrefersWormholes = 0x80;

struct SlotKind {
    bool usable = false;  // landable and not hostile
    bool special = false;
    bool gate = false;
    bool wormhole = false;
};

// Neither -1 nor an index outside the table is anyone's enemy here.
bool GovernmentsAtWar(int16_t a, int16_t b)
{
    return GovernmentInTable(a) && GovernmentInTable(b) && GovtsEnemies(a, b);
}

int16_t StellarInSlot(int16_t systemIndex, int16_t n)
{
    const int16_t st = SystemAt(systemIndex).stellars[n];
    return StellarInTable(st) ? st : int16_t{-1};
}

SlotKind KindOf(int16_t stellar, int16_t government)
{
    SlotKind kind;
    if (stellar == -1) return kind;
    const Stellar& st = StellarAt(stellar);
    const bool landable = StellarIsVisible(stellar) && st.x < kLandableReach && st.y < kLandableReach;
    kind.usable = landable && !GovernmentsAtWar(government, st.government);
    // A stellar marked as both counts as a wormhole alone: counted as a
    // gate too, it would let a draw that admits gates but not wormholes run on
    // for ever.
    kind.wormhole = (st.flags2 & kWormholeStellar) != 0;
    kind.gate = (st.flags2 & kHypergateStellar) != 0 && !kind.wormhole;
    kind.special = (st.flags & kSpecialStellar) != 0 && !kind.gate && !kind.wormhole;
    return kind;
}

// Draws slots until one passes; the caller has counted one that does.
template <typename Test>
int16_t DrawSlot(const std::array<SlotKind, kStellarSlots>& kinds, Test passes)
{
    for (;;) {
        const int16_t n = RandomInt(kStellarSlots);
        if (kinds[n].usable && passes(kinds[n])) return n;
    }
}

}  // namespace

bool AIHasVisitedSystemStellar(int16_t slot, int16_t systemIndex)
{
    if (!SystemInTable(systemIndex)) return true;
    bool any = false;
    for (int16_t n = 0; n < kStellarSlots; ++n) {
        const int16_t st = StellarInSlot(systemIndex, n);
        if (st == -1) continue;
        if (st == Ships[slot].lastStellar) return true;
        any = true;
    }
    return !any;
}

int16_t AINearestFriendlyStellar(int16_t slot, int16_t excluded)
{
    const ShipObject& ship = Ships[slot];
    if (!SystemInTable(ship.systemIndex)) return -1;
    int16_t nearest = -1;
    double best = 0.0;
    for (int16_t n = 0; n < kStellarSlots; ++n) {
        const int16_t st = StellarInSlot(ship.systemIndex, n);
        if (st == -1 || st == excluded || IsGateOrWormhole(StellarAt(st))) continue;
        if (GovernmentsAtWar(ship.government, StellarAt(st).government)) continue;
        const FloatPoint at{static_cast<float>(StellarAt(st).x), static_cast<float>(StellarAt(st).y)};
        const double d = DistanceSquared(FloatPoint{ship.x, ship.y}, at);
        if (nearest == -1 || d < best) {
            nearest = st;
            best = d;
        }
    }
    return nearest;
}

int16_t AIChooseStellar(int16_t slot, bool randomFlag, bool plainOnly)
{
    const ShipObject& ship = Ships[slot];
    if (!SystemInTable(ship.systemIndex)) return -1;
    const uint16_t govFlags = GovernmentInTable(ship.government) ? Governments[ship.government].flags2 : 0;
    const bool g20 = (govFlags & kAvoidsHypergates) != 0;
    const bool g40 = (govFlags & kPrefersHypergates) != 0;
    const bool g80 = (govFlags & kPrefersWormholes) != 0;

    std::array<SlotKind, kStellarSlots> kinds;
    int gates = 0;
    int wormholes = 0;
    int ordinary = 0;
    int plain = 0;
    for (int16_t n = 0; n < kStellarSlots; ++n) {
        kinds[n] = KindOf(StellarInSlot(ship.systemIndex, n), ship.government);
        const SlotKind& k = kinds[n];
        if (!k.usable) continue;
        gates += k.gate;
        wormholes += k.wormhole;
        ordinary += !k.special;
        plain += !k.special && !k.gate && !k.wormhole;
    }

    int16_t n = -1;
    if (plainOnly) {
        // Special stellars pass the draw, though only plain ones count.
        if (plain > 0) n = DrawSlot(kinds, [](const SlotKind& k) { return !k.gate && !k.wormhole; });
    } else if (g80 && wormholes > 0) {
        n = DrawSlot(kinds, [](const SlotKind& k) { return k.wormhole; });
    } else if (g40 && gates > 0) {
        n = DrawSlot(kinds, [](const SlotKind& k) { return k.gate; });
    } else if (randomFlag && ordinary > 0 && !g20 && (plain > 0 || gates > 0)) {
        n = DrawSlot(kinds, [](const SlotKind& k) { return !k.special && !k.wormhole; });
    } else if (ordinary > 0 && (plain > 0 || (gates > 0 && !g20))) {
        n = DrawSlot(kinds,
                     [g20, g80](const SlotKind& k) { return !k.special && (!k.wormhole || g80) && (!k.gate || !g20); });
    }
    return n == -1 ? int16_t{-1} : StellarInSlot(ship.systemIndex, n);
}
