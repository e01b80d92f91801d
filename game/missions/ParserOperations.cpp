// The set language's operations on bits, missions, outfits, ranks, sounds,
// messages, the ship's name, stellars and systems. Every operand is checked
// against its range here; out of range, an operation does nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionText.h"
#include "game/missions/Parser.h"
#include "game/missions/ParserInternal.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionOffers.h"
#include "game/player/Approach.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Ranks.h"
#include "game/player/StellarStatus.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Effects.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipEquipment.h"
#include "platform/Text.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kLastStringListID = INT16_MAX;
constexpr int32_t kLongestMessage = 255;

// Callers check the range first. The highest ID used is 2175, which gives 2047, so the cast cannot
// lose anything.
int16_t IndexOf(int32_t id) { return static_cast<int16_t>(id - kFirstID); }

void ChangeBit(char operation, int32_t n)
{
    if (ControlBits == nullptr || n < 0 || n >= kControlBitCount) return;
    uint8_t& bit = ControlBits[n];
    // 'B' sets and '!' clears; what remains is '^', which flips, turning any non-zero value into
    // 0.
    bit = operation == 'B' ? 1 : operation == '!' ? 0 : static_cast<uint8_t>(bit == 0 ? 1 : 0);
}

// Calls act for every running mission of the definition.
template <typename Act>
void ForEachRunningMission(int32_t id, Act act)
{
    if (!IDInRange(id, kLastMissionID)) return;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        // Each slot is tested just before its turn, so a change that act makes to later slots is
        // taken into account. Several slots may match, as one definition can be running more than
        // once.
        if (ActiveMissionInUse(slot) && ActiveMissions[slot].get(Mission::definition) == IndexOf(id)) act(slot);
    }
}

void StartMission(int32_t id)
{
    if (!IDInRange(id, kLastMissionID)) return;
    // Starting a mission may run expressions of its own, so the guard must outlive both calls
    // below.
    ExpressionBufferGuard guard;
    const bool inFlight = MissionOfferInFlight;
    // The flag follows where the player is now, not where an outer offer was made, and is put back
    // afterwards so that an offer in progress keeps its own setting.
    MissionOfferInFlight = !LandedAtStellar;
    PrepareMissionOffer(IndexOf(id));
    BeginMission(IndexOf(id));
    MissionOfferInFlight = inFlight;
}

void GiveOutfit(int32_t id)
{
    if (!IDInRange(id, kLastOutfitID)) return;
    ExpressionBufferGuard guard;
    // The order matters: the counts are synced from the weapons before one is changed, and the
    // weapons are rebuilt afterwards. Syncing after the change could overwrite it.
    SyncOutfitsFromWeapons();
    AddPlayerOutfit(IndexOf(id));
    RebuildPlayerWeapons();
}

void TakeOutfit(int32_t id)
{
    if (!IDInRange(id, kLastOutfitID)) return;
    ExpressionBufferGuard guard;
    SyncOutfitsFromWeapons();
    int16_t& count = PlayerOutfitCounts[IndexOf(id)];
    // Taking an outfit the player does not have leaves the count at 0, but the weapons are still
    // rebuilt.
    if (count > 0) --count;
    RebuildPlayerWeapons();
}

void ChangeRank(char operation, int32_t id)
{
    if (!IDInRange(id, kLastRankID)) return;
    ExpressionBufferGuard guard;
    if (operation == 'K') {
        ActivateRank(IndexOf(id));
    } else {
        DeactivateRank(IndexOf(id));
    }
}

void QueueSound(int32_t id)
{
    // Without the limit, the cast would wrap: 40000 would become -25536.
    if (id <= INT16_MAX) QueuedSoundID = static_cast<int16_t>(id);
}

void QueueFlightMessage(int32_t listID)
{
    if (listID > kLastStringListID) return;
    uint8_t pick[kStringSize] = {};
    GetRandomIndString(pick, static_cast<int16_t>(listID));
    // Outside a mission there is no slot to name places from, so the pick is copied as it stands,
    // length byte included, and its tokens are not expanded.
    if (MissionContextSlot < 0 || MissionContextSlot >= kActiveMissionCount) {
        std::memcpy(PendingDepartureText, pick, pick[0] + 1u);
        return;
    }
    ExpressionBufferGuard guard;
    // The expansion works on zero-terminated text, so the length byte is dropped here and put back
    // below.
    std::memcpy(TextWorkBuffer, pick + 1, pick[0]);
    TextWorkBuffer[pick[0]] = 0;
    ExpandMissionText(false, MissionContextSlot);
    // Expansion can make the text longer than a length byte can tell. A result of 300 characters
    // is cut to 255; without the limit the cast would give 44.
    const auto length = static_cast<uint8_t>(std::min<size_t>(Platform_StrLen(TextWorkBuffer), kLongestMessage));
    PendingDepartureText[0] = length;
    std::memcpy(PendingDepartureText + 1, TextWorkBuffer, length);
}

// Every '*' of the pick stands for the present name; the new name keeps to
// what the name's store holds.
void RenameShip(int32_t listID)
{
    if (listID > kLastStringListID) return;
    uint8_t pick[kStringSize] = {};
    GetRandomIndString(pick, static_cast<int16_t>(listID));
    // An empty pick keeps the present name.
    if (pick[0] == 0) return;
    constexpr int kLongest = kPilotTextSize - 1;
    // Built apart from ShipName, which is still read for each '*'. It starts zeroed and is copied
    // whole, so no bytes of a longer old name remain.
    uint8_t name[kPilotTextSize] = {};
    int length = 0;
    auto append = [&](uint8_t c) {
        // Characters past the limit are dropped; one byte of the array is kept for the length.
        if (length < kLongest) name[1 + length++] = c;
    };
    for (int k = 1; k <= pick[0]; ++k) {
        if (pick[k] != '*') {
            append(pick[k]);
            continue;
        }
        // With the ship named "Swift", the pick "New *" gives "New Swift". The bound keeps a
        // length byte that is too large from reading past the name.
        for (int j = 1; j <= std::min<int>(ShipName[0], kLongest); ++j) append(ShipName[j]);
    }
    name[0] = static_cast<uint8_t>(length);
    std::memcpy(ShipName, name, sizeof name);
}

void RestoreStellar(int32_t id)
{
    if (!IDInRange(id, kLastStellarID)) return;
    Stellar& s = StellarAt(IndexOf(id));
    // A restored stellar has no countdown left running and is back at full strength.
    s.regenCountdown = -1;
    s.strength = s.maxStrength;
}

void ExploreSystem(int32_t id)
{
    if (!IDInRange(id, kLastSystemID)) return;
    StarSystem& s = SystemAt(IndexOf(id));
    // Only raises the value, so a system already explored further keeps its state.
    if (s.explored < 1) s.explored = 1;
}

bool InPlayersSystem(int16_t stellar)
{
    const int16_t here = Ships[0].systemIndex;
    if (!SystemInTable(here)) return false;
    const int16_t* listed = SystemAt(here).stellars;
    // All 16 entries are searched; the end pointer means that the stellar is not listed.
    return std::find(listed, listed + 16, stellar) != listed + 16;
}

void DestroyStellar(int32_t id)
{
    if (!IDInRange(id, kLastStellarID)) return;
    const int16_t index = IndexOf(id);
    Stellar& s = StellarAt(index);
    // The explosion is shown only where the player can see it, and only for a stellar that still
    // stands and has an explosion type. The destruction below happens either way.
    if (InPlayersSystem(index) && !StellarIsDestroyed(index) && s.explosionType != -1) {
        float x = 0.0f;
        float y = 0.0f;
        // The point is packed with y in the high half and x in the low. Going through uint16_t
        // keeps the sign of a negative x out of y: x -1 and y 2 give 0x0002FFFF.
        PointFromShorts(
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(s.y)) << 16 | static_cast<uint16_t>(s.x)),
            &x, &y);
        CreateExplosion(x, y, s.explosionType, 0, true);
    }
    // A negative regenDays starts the countdown at 1, while 0 and above are used as they are.
    s.regenCountdown = s.regenDays < 0 ? 1 : s.regenDays;
    s.strength = -1;
}

}  // namespace

void PerformSetOperation(char operation, int32_t operand)
{
    // Each operation checks its own operand, so none is checked here; an unknown letter does
    // nothing.
    switch (operation) {
        case 'B':
        case '!':
        case '^': ChangeBit(operation, operand); break;
        case 'A':
            ForEachRunningMission(operand, [](int16_t slot) {
                // The guard is made anew for each slot, so the buffer is back in place before the
                // next mission is aborted.
                ExpressionBufferGuard guard;
                AbortMission(slot, true);
            });
            break;
        case 'F':
            // Only marks the mission as failed and leaves it in its slot. No outside code runs, so
            // no guard is needed.
            ForEachRunningMission(operand,
                                  [](int16_t slot) { ActiveMissionStates[slot].set(MissionState::failed, 1); });
            break;
        case 'S': StartMission(operand); break;
        case 'G': GiveOutfit(operand); break;
        case 'D': TakeOutfit(operand); break;
        case 'C':
        case 'E':
        case 'H': ChangePlayerShip(operation, operand); break;
        case 'K':
        case 'L': ChangeRank(operation, operand); break;
        case 'M':
        case 'N': MovePlayerToSystem(operation, operand); break;
        case 'P': QueueSound(operand); break;
        case 'Q': QueueFlightMessage(operand); break;
        case 'T': RenameShip(operand); break;
        case 'U': RestoreStellar(operand); break;
        case 'X': ExploreSystem(operand); break;
        case 'Y': DestroyStellar(operand); break;
        default: break;
    }
}
