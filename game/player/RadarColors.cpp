/*
 * Chooses colours by running through tests in a fixed order, where the first that holds decides.
 * Stellars and systems share Welcomes, which looks at the government and at the player's legal
 * record against the stellar's minimum. A system's colour sums up its stellars by counting them in
 * four groups and taking the first non-empty one. The answer goes out through the pointer, and no
 * game state is changed.
 */
#include "game/player/RadarColors.h"

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"

#include "platform/Forbidden.h"

namespace {

constexpr RGBColor kCyan{0x0000, 0xFFFF, 0xFFFF};
constexpr RGBColor kFriendlyGreen{0x0000, 0xFFFF, 0x0000};
constexpr RGBColor kDisabledGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kLightGrey{0xC000, 0xC000, 0xC000};
constexpr RGBColor kRed{0xFFFF, 0x0000, 0x0000};
constexpr RGBColor kBlue{0x0000, 0x0000, 0xFFFF};
constexpr RGBColor kYellow{0xFFFF, 0xFFFF, 0x0000};
constexpr RGBColor kOrange{0xFFFF, 26214, 0x0000};
constexpr RGBColor kWormhole{0x0000, 22000, 22000};

constexpr uint32_t kNotSystemWide = 0x20;
constexpr int16_t kMinLegalNever = 32767;
// Compared with <, so a minimum of -32767 or -32768 admits any record, while -32766 is still an
// ordinary limit.
constexpr int16_t kMinLegalAlways = -32766;

// An index outside the table reads as a clean record of 0.
int16_t LegalRecordIn(int16_t systemIndex)
{
    return systemIndex >= 0 && systemIndex < kSystemCount ? PlayerLegalRecord[systemIndex] : int16_t{0};
}

// Its government lets the player land, or the player's record there is good
// enough.
bool Welcomes(const Stellar& st, int16_t legalRecord)
{
    if (GovernmentInTable(st.government) && GetGovtClassFlag(st.government, 1)) return true;
    // With a minimum of 100, a record of 100 is welcome and 99 is not.
    return st.minLegal != kMinLegalNever && (legalRecord >= st.minLegal || st.minLegal < kMinLegalAlways);
}

// For a stellar that refuses the player, a record of -5 gives red, and a record of 20 under a
// minimum of 100 gives orange.
const RGBColor& WelcomeColor(const Stellar& st, int16_t legalRecord)
{
    if (Welcomes(st, legalRecord)) return kYellow;
    return legalRecord < 0 ? kRed : kOrange;
}

}  // namespace

// The disabled test precedes the attack test, so a disabled attacker shows grey and not red.
void GetShipRadarColor(int16_t slot, RGBColor* out)
{
    if (slot < 0 || slot >= kShipSlots) {
        *out = kGrey;
    } else if (slot == 0) {
        *out = kCyan;
    } else if (IsShipDisabled(slot)) {
        *out = kDisabledGrey;
    } else if (AIIsAttackingPlayerSide(slot)) {
        *out = kRed;
    } else {
        const ShipObject& ship = Ships[slot];
        const int16_t leader = ship.leader;
        const bool escort = leader == 0 && ship.defendedStellar == -1;
        // Slot 0 is the player. A ship in slot 7 led by slot 3, itself led by slot 0, is green; a
        // ship led by slot 7 is one level too deep and stays blue.
        const bool escortsEscort = leader > 0 && leader < kShipSlots && Ships[leader].leader == 0;
        *out = escort || escortsEscort ? kFriendlyGreen : kBlue;
    }
}

void GetStellarRadarColor(int16_t stellar, RGBColor* out)
{
    if (stellar < 0 || stellar >= kStellarCount) {
        *out = kGrey;
        return;
    }
    const Stellar& st = StellarAt(stellar);
    const int16_t record = LegalRecordIn(st.systemIndex);
    if (!StellarIsVisible(stellar) || (st.flags & kNotSystemWide) != 0) {
        *out = kGrey;
    } else if ((st.flags2 & kHypergateStellar) != 0) {
        *out = WelcomeColor(st, record);
    } else if ((st.flags2 & kWormholeStellar) != 0) {
        *out = kWormhole;
    } else if (st.dominated != 0) {
        *out = kFriendlyGreen;
    } else {
        *out = WelcomeColor(st, record);
    }
}

void GetSystemMapColor(int16_t systemIndex, RGBColor* out)
{
    *out = kDisabledGrey;
    // Exploration and the legal record come from the base system, the stellars from the equivalent
    // that is active now.
    const int16_t base = GetBaseSystem(systemIndex);
    const int16_t active = GetActiveEquivalentSystem(systemIndex);
    if (base == -1 || active == -1 || SystemAt(base).explored <= 0) return;
    *out = kLightGrey;
    if (!SystemHasPlanet(active)) return;
    const int16_t record = PlayerLegalRecord[base];
    int dominated = 0, welcome = 0, hostile = 0, neutral = 0;
    for (int16_t s : SystemAt(active).stellars) {
        if (s < 0 || s >= kStellarCount) continue;
        const Stellar& st = StellarAt(s);
        // Hypergates, wormholes and hidden stellars are left out; if nothing remains to count, the
        // light grey set above stands.
        if (st.active == 0 || (st.flags2 & (kHypergateStellar | kWormholeStellar)) != 0 || (st.flags & kNotSystemWide) != 0 ||
            !StellarIsVisible(s))
            continue;
        if (st.dominated != 0) {
            ++dominated;
        } else if (Welcomes(st, record)) {
            ++welcome;
        } else if (record < 0) {
            ++hostile;
        } else {
            ++neutral;
        }
    }
    // One dominated stellar is enough for green. All stellars are judged by the same record, so
    // hostile and neutral never both occur in one system.
    if (dominated > 0) {
        *out = kFriendlyGreen;
    } else if (welcome > 0) {
        *out = kBlue;
    } else if (neutral > 0) {
        *out = kOrange;
    } else if (hostile > 0) {
        *out = kRed;
    }
}
