/*
 * Decides which missions can be offered, resolves their random parts and presents them.
 * PrepareMissionOffers fills the offer lists, sorted by priority and ended by -1 when not full,
 * and PrepareMissionOffer picks the places, cargo, pay and deadline of an entry. OfferMissionsAt
 * takes the first entry that fits a place and runs its dialog, while DropUnavailableOffers prunes
 * the lists. OfferListSelector tells the availability test which list is in work, so the functions
 * that loop over the lists save and restore it.
 */
#include "game/missions/MissionOffers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOfferDialog.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/StoryState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "platform/Text.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

int16_t MissionOfferPlace = 0;
int16_t OfferListSelector = 0;
// 1 marks a definition that was accepted but could not begin; OfferMissionsAt passes over it until
// the marks are cleared.
uint8_t OfferedHere[kMissionCount];
int16_t LastOfferPlace = -1;
uint32_t NextOfferTick = 0;
int16_t BarOfferIndex = -1;

namespace {

constexpr int16_t kStandardCommodities = 6;
constexpr int16_t kRandomCommodity = 1000;
constexpr int16_t kSpaceportPlace = 3;
constexpr int kOthersList = 1;
constexpr uint32_t kOfferPause = 30;

int16_t ListLength(const int16_t* list)
{
    // The count also stops at kMissionCount, as a full list has no -1.
    int16_t n = 0;
    while (n < kMissionCount && list[n] != -1) ++n;
    return n;
}

// Takes the definition off the list and closes the gap; nothing when it has
// left already.
void TakeOffList(int16_t* list, int16_t d)
{
    int16_t* const end = list + ListLength(list);
    int16_t* const at = std::find(list, end, d);
    if (at == end) return;
    // The ranges overlap, which std::copy allows because the destination starts before the source.
    // Taking 8 off 5, 8, 11 leaves 5, 11, -1.
    std::copy(at + 1, end, at);
    end[-1] = -1;
}

// The system of a picked stellar: its own, or the one listing it; -1 when
// no stellar was picked.
int16_t SystemOfPick(int16_t stellar, bool activeEquivalent)
{
    if (!StellarInTable(stellar)) return -1;
    int16_t s = StellarAt(stellar).systemIndex;
    if (activeEquivalent) s = GetActiveEquivalentSystem(s);
    return s != -1 ? s : FindSystemOfStellar(stellar);
}

int16_t OfferReferenceStellar()
{
    // Outside flight the reference is ship 0's navTarget. In flight it is the first stellar listed
    // for the ship's system, or 0 when there is none.
    if (!MissionOfferInFlight) return Ships[0].navTarget;
    const int16_t systemIndex = GetActiveEquivalentSystem(Ships[0].systemIndex);
    if (SystemInTable(systemIndex)) {
        for (int16_t stellar : SystemAt(systemIndex).stellars)
            if (stellar != -1) return stellar;
    }
    return 0;
}

void BuildOfferList(int list)
{
    OfferListSelector = static_cast<int16_t>(list);
    int16_t* entries = OfferedMissionLists[list];
    std::fill(entries, entries + kMissionCount, int16_t{-1});
    int16_t n = 0;
    const std::array<bool, kMissionCount> running = RunningDefinitions();
    for (int16_t d = 0; d < kMissionCount; ++d)
        if (!running[d] && IsMissionAvailable(d, false)) entries[n++] = d;
    for (int16_t k = 0; k < n; ++k) PrepareMissionOffer(entries[k]);
    // Equal priorities keep definition order: with definitions 4, 9 and 12 at priorities 0, 5 and
    // 0 the list becomes 9, 4, 12.
    std::stable_sort(entries, entries + n,
                     [](int16_t a, int16_t b) { return MissionDef[a].priority > MissionDef[b].priority; });
}

}  // namespace

void PrepareMissionOffers()
{
    EnsureActiveSystem();
    const int16_t selector = OfferListSelector;
    for (int list = 0; list < kOfferListCount; ++list) BuildOfferList(list);
    OfferListSelector = selector;
    BarOfferIndex = OfferedMissionLists[kOthersList][0] != -1 ? int16_t{0} : int16_t{-1};
}

void PrepareMissionOffer(int16_t d)
{
    if (d < 0 || d >= kMissionCount) return;
    const MissionDefinition& def = MissionDef[d];
    MissionOfferRecord& offer = MissionOffer[d];
    const int16_t reference = OfferReferenceStellar();
    // The destination is picked first because the return pick receives it, and a return code of -1
    // means the destination itself.
    offer.destStellar = def.destCode == -1 ? int16_t{-1} : PickMissionStellar(def.destCode, reference, -1, d);
    offer.destSystem = def.destCode == -1 ? int16_t{-1} : SystemOfPick(offer.destStellar, true);
    offer.returnStellar =
        def.returnCode == -1 ? offer.destStellar : PickMissionStellar(def.returnCode, reference, offer.destStellar, d);
    offer.returnSystem = SystemOfPick(offer.returnStellar, false);
    offer.cargoType = ResolveCargoType(def.cargoTypeCode);
    offer.cargoQuantity = ResolveCargoQuantity(def.cargoQuantityCode);
    offer.payCode = def.payCode;
    DateAfterDays(&offer.deadline, def.timeLimit);
}

int16_t ResolveCargoType(int16_t code)
{
    if (code >= 0 && code < kMissionCount) return code;
    // Code 1000 draws one of the six standard commodities; other codes outside the accepted range
    // give -1.
    return code == kRandomCommodity ? RandomInt(kStandardCommodities) : int16_t{-1};
}

int16_t ResolveCargoQuantity(int16_t code)
{
    if (code >= 0) return code;
    if (code == -1) return 0;
    // In 32 bits: the largest codes would pass the 16-bit range.
    const int32_t n = std::min<int32_t>(-static_cast<int32_t>(code), INT16_MAX);
    // Code -10 gives RandomInt(10) + 5. Code -32768 is cut to 32767 before the call, and the sum
    // is capped again because 16383 is added to it.
    return static_cast<int16_t>(std::min<int32_t>(RandomInt(static_cast<int16_t>(n)) + n / 2, INT16_MAX));
}

bool OfferMissionsAt(int16_t place)
{
    if (place != LastOfferPlace) {
        // Marks are dropped on a change of place, except on a move to the spaceport.
        if (place != kSpaceportPlace) ForgetMissionsOfferedHere();
        LastOfferPlace = place;
    }
    // The places other than the computer test availability for their own
    // list, whatever the computer last left in the selector.
    OfferListSelector = kOthersList;
    int16_t* list = OfferedMissionLists[kOthersList];
    if (list[0] == -1) return false;
    const int16_t length = ListLength(list);
    int16_t k = 0;
    while (k < length &&
           (MissionDef[list[k]].offerPlace != place || OfferedHere[list[k]] != 0 || !IsMissionAvailable(list[k], true)))
        ++k;
    if (k == length) return false;
    // Read before the dialog runs, because beginning a mission can shift the list.
    const int16_t d = list[k];
    // A failure to begin marks the entry and leaves it listed; any other result takes it off.
    if (OfferMission(d) == -1) {
        OfferedHere[d] = 1;
    } else {
        // A mission begun from the dialog has taken itself, and whatever it
        // made unavailable, off the list already: the entry is found anew.
        TakeOffList(list, d);
    }
    ArmNextMissionOffer();
    return true;
}

void ResetMissionOfferPlace() { LastOfferPlace = -1; }

void ArmNextMissionOffer()
{
    // The wait is 30 ticks plus a random part drawn anew each time, so offers do not come at a
    // fixed interval.
    NextOfferTick = TickCount() + kOfferPause + static_cast<uint32_t>(RandomInt(kOfferPause));
}

void EnterMissionOfferPlace(int16_t place)
{
    MissionOfferPlace = place;
    MissionOfferInFlight = false;
    ArmNextMissionOffer();
}

bool MissionOfferDue()
{
    // Asking has an effect: a true answer starts the next wait, so a second call straight after it
    // gives false.
    if (TickCount() < NextOfferTick) return false;
    ArmNextMissionOffer();
    return true;
}

void ForgetMissionsOfferedHere() { std::fill(std::begin(OfferedHere), std::end(OfferedHere), uint8_t{0}); }

void DropUnavailableOffers(int16_t skip)
{
    // Each list is tested for its own places: under the computer's selector
    // every bar offer would look unavailable and be dropped.
    const int16_t selector = OfferListSelector;
    for (int l = 0; l < kOfferListCount; ++l) {
        OfferListSelector = static_cast<int16_t>(l);
        int16_t* list = OfferedMissionLists[l];
        int16_t kept = 0;
        for (int16_t k = 0; k < kMissionCount && list[k] != -1; ++k) {
            const int16_t d = list[k];
            // The skipped definition leaves the list without an availability test or a log line.
            if (d == skip) continue;
            if (IsMissionAvailable(d, true)) {
                // kept never passes k, so writing in place cannot overwrite an entry not yet read.
                list[kept++] = d;
                continue;
            }
            char line[64];
            Platform_SNPrintf(line, sizeof line, "suppressing previously available mission %d\n", d + kFirstRecordID);
            DebugLogString(line);
        }
        std::fill(list + kept, list + kMissionCount, int16_t{-1});
    }
    OfferListSelector = selector;
}
