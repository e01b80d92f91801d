/*
 * Works out which ship classes and outfits a stellar offers and stores them as index lists. Both
 * builders collect the passing indexes in table order and hand them to WriteOffers, which drops
 * duplicates of unique keys, sorts, and fills the global list. Building the outfitter list also
 * changes state: it zeroes the daily roll of an owned outfit on offer, so a later build depends on
 * earlier ones.
 */
#include "game/player/Offers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/data/Records.h"
#include "game/missions/Parser.h"
#include "game/player/Crons.h"

#include "platform/Forbidden.h"

namespace {

// Fills with -1 because 0 is a valid item index; a zeroed list would read as full of item 0.
template <std::size_t N>
constexpr std::array<int16_t, N> EmptyList()
{
    std::array<int16_t, N> list{};
    list.fill(-1);
    return list;
}

}  // namespace

std::array<int16_t, kShipClassCount> ShipyardList = EmptyList<kShipClassCount>();
std::array<int16_t, kOutfitCount> OutfitterList = EmptyList<kOutfitCount>();
bool EscortHireMode = false;

namespace {

// Bits of the class's flags3. The outfit bits further down belong to a different word and give
// some of the same values other meanings.
constexpr uint16_t kClassNeedsTest = 0x100;
constexpr uint16_t kClassNeedsBits = 0x200;
constexpr uint16_t kClassUniqueKey = 0x4000;

constexpr uint16_t kOutfitNotTakenBack = 0x8;
constexpr uint16_t kOutfitNeedsBits = 0x100;
constexpr uint16_t kOutfitKeptWhenOwned = 0x800;
constexpr uint16_t kOutfitUniqueKey = 0x1000;
constexpr uint16_t kOutfitNeedsTest = 0x4000;

// Second stellar flag: the outfitter takes back whatever the player owns.
constexpr uint16_t kStellarBuysOwnedOutfits = 0x400;

// An outfit with this tech level is not offered through tech at all, however high the stellar's
// level.
constexpr int16_t kNoTech = 32767;

bool TechAllows(const Stellar& st, int16_t tech)
{
    // A special tech must match exactly: level 5 with special tech 9 allows up to 5 and also 9,
    // but not 7.
    return tech <= st.techLevel ||
           std::find(std::begin(st.specialTech), std::end(st.specialTech), tech) != std::end(st.specialTech);
}

// Each item's own percentage against today's roll; 0 is never.
bool PassesRoll(int16_t availability, int16_t roll) { return availability != 0 && roll <= availability; }

// Writes the offered items (in index order) to the list: an item of a unique
// key hides every later item with its key; then descending keys, items of
// one key in index order. The rest of the list is -1.
template <typename Record, std::size_t N>
void WriteOffers(const std::vector<int16_t>& offered, const Record* records, uint16_t Record::*flags,
                 uint16_t uniqueFlag, std::array<int16_t, N>& list)
{
    std::vector<int16_t> claimedKeys;
    std::vector<int16_t> kept;
    for (const int16_t i : offered) {
        const Record& r = records[i];
        // Only later items are hidden. If items 3, 5 and 8 share a key and 5 is the unique one, 3
        // and 5 stay and 8 goes. This relies on index order, so it must come before the sort.
        if (std::find(claimedKeys.begin(), claimedKeys.end(), r.sortKey) != claimedKeys.end()) continue;
        if ((r.*flags & uniqueFlag) != 0) claimedKeys.push_back(r.sortKey);
        kept.push_back(i);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [records](int16_t a, int16_t b) { return records[a].sortKey > records[b].sortKey; });
    list.fill(-1);
    // Fits because each index is offered at most once. When every item is kept no -1 remains, so
    // readers must also stop at the list's size.
    std::copy(kept.begin(), kept.end(), list.begin());
}

bool IsStellar(int16_t stellar) { return stellar >= 0 && stellar < kStellarCount; }

}  // namespace

void BuildShipyardList(int16_t stellar)
{
    if (!IsStellar(stellar)) return;
    const Stellar& st = StellarAt(stellar);
    std::vector<int16_t> offered;
    for (int16_t i = 0; i < kShipClassCount; ++i) {
        const ShipClass& c = ShipClasses[i];
        if (c.techLevel < 0 || !TechAllows(st, c.techLevel)) continue;
        // The mode swaps both the percentage and the roll. A percentage of 40 passes a roll of 40
        // and fails one of 41.
        const bool rolled = EscortHireMode ? PassesRoll(c.hireAvailability, c.hireRoll)
                                           : PassesRoll(c.shipyardAvailability, c.shipyardRoll);
        if (!rolled) continue;
        // The bits and the test count only when the class's flag asks for them.
        if ((c.flags3 & kClassNeedsBits) != 0 && !RequirementsMet(c.requireBits[0], c.requireBits[1])) continue;
        if ((c.flags3 & kClassNeedsTest) != 0 && !TestControlBits(c.availabilityTest)) continue;
        offered.push_back(i);
    }
    WriteOffers(offered, ShipClasses, &ShipClass::flags3, kClassUniqueKey, ShipyardList);
}

namespace {

bool OutfitOffered(const Stellar& st, OutfitType& o, int16_t owned)
{
    // One of two ways in: the stellar takes back what the player owns, whatever its tech. The
    // other is the ordinary tech check below.
    bool offered = (st.flags2 & kStellarBuysOwnedOutfits) != 0 && owned > 0 && (o.flags & kOutfitNotTakenBack) == 0;
    if (o.techLevel >= 0 && o.techLevel != kNoTech && TechAllows(st, o.techLevel)) offered = true;
    // An owned outfit skips the requirement checks, so the player can still find it listed after
    // the conditions have lapsed.
    if (offered && owned <= 0) {
        if ((o.flags & kOutfitNeedsTest) != 0 && !TestControlBits(o.availabilityTest)) offered = false;
        if ((o.flags & kOutfitNeedsBits) != 0 && !RequirementsMet(o.requireBits[0], o.requireBits[1])) offered = false;
    }
    if (offered) {
        if (owned <= 0) {
            if (o.availability < 1 || o.availability < o.dailyRoll) offered = false;
        } else {
            // Whatever the player brings in stays in stock until tomorrow's roll.
            o.dailyRoll = 0;
        }
    }
    // This flag lists an owned outfit even when every check above refused it.
    return offered || ((o.flags & kOutfitKeptWhenOwned) != 0 && owned > 0);
}

}  // namespace

bool BuildOutfitterList(int16_t stellar)
{
    if (!IsStellar(stellar)) return true;
    const Stellar& st = StellarAt(stellar);
    std::vector<int16_t> offered;
    for (int16_t i = 0; i < kOutfitCount; ++i) {
        if (OutfitOffered(st, Outfits[i], PlayerOutfitCounts[i])) offered.push_back(i);
    }
    // Copied before the rebuild overwrites the list, so that the two can be compared.
    const std::array<int16_t, kOutfitCount> previous = OutfitterList;
    WriteOffers(offered, Outfits, &OutfitType::flags, kOutfitUniqueKey, OutfitterList);
    return OutfitterList != previous;
}
