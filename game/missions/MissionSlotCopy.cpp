// A mission's slot filled from its definition's offer and resource. The
// random draws come in a fixed order: the ship class, the later group's
// timer, the first group's delay, the ships' system, their name, their
// subtitle.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/UniverseLoading.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionPlaces.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionShipGoals.h"
#include "game/player/ShipPicks.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/player/Systems.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstDudeID = 128;
constexpr int16_t kLastDudeID = 639;
constexpr int16_t kFirstGovtID = 128;
constexpr int16_t kLastGovtID = 383;
constexpr uint16_t kPickClassAtBegin = 0x0800;
constexpr int16_t kLaterTimerBase = 70;
constexpr size_t kShipTextLength = 63;

// Maps IDs 128..639 to indexes 0..511 and anything else to -1, for no dude.
int16_t DudeIndex(int16_t id) { return id >= kFirstDudeID && id <= kLastDudeID ? id - kFirstDudeID : -1; }

void Warn(int16_t id, const char* text) { LoadWarning("mission %d%s\n", id, text); }

// Reads the slot's destination, return stellar and ship count, so those must be set before the
// call. The result is a system index, the player's-system code, or -1 for none.
int16_t SpecialShipSystem(const ActiveMission& m, int16_t code, int16_t id)
{
    const int16_t here = GetCurrentSystem();
    if (code == -1) return here;
    // -2 is a random system, -5 a neighbour of the current one, and 9999 upwards a choice by
    // government. Any of them may come back as -1.
    if (code == -2 || code == -5 || code >= 9999) return PickMissionSystem(code, here);
    if (code == -3 || code == -4) {
        // Code -3 tries the destination first and then the return stellar; -4 goes straight to the
        // return stellar.
        int16_t s = code == -3 ? StellarSystemIndex(m.get(Mission::destStellar)) : -1;
        if (s == -1) s = StellarSystemIndex(m.get(Mission::returnStellar));
        if (s == -1)
            Warn(id, code == -3 ? " failed to find a suitable system for special ships (TravelStel doesn't exist!)"
                                : " failed to find a suitable system for special ships (ReturnStel doesn't exist!)");
        return s;
    }
    // Kept as a code instead of being resolved, so the ships belong wherever the player is later
    // on, not where the mission began.
    if (code == kMissionSystemOfPlayer) return code;
    // Codes past the system table name no system.
    if (code >= kFirstRecordID && code < kFirstRecordID + kSystemCount) return code - kFirstRecordID;
    // A bad code matters only to a mission that has special ships, so others stay silent.
    if (m.get(Mission::shipCount) > 0) Warn(id, " contained invalid special ship system reference");
    return -1;
}

// The list's string drawn at random into the text; an empty list gives none.
void DrawShipText(ActiveMission& m, int16_t listID, SlotWord list, SlotWord index, SlotText text)
{
    // Cleared first, so that each early return leaves the slot with no text and no index.
    m.set(index, -1);
    m.set(text, "");
    if (listID == -1) return;
    m.set(list, listID);
    const int16_t count = CountIndStrings(listID);
    if (count < 1) return;
    // Strings in a list count from 1: a list of 3 gives 1, 2 or 3.
    const auto k = static_cast<int16_t>(RandomInt(count) + 1);
    uint8_t entry[kStringSize];
    GetIndString(entry, listID, k);
    // The entry's first byte is its length; the text is cut to 63 characters.
    m.set(text,
          std::string_view(reinterpret_cast<const char*>(entry + 1), std::min<size_t>(entry[0], kShipTextLength)));
    m.set(index, k);
}

void CopyResourceFields(ActiveMission& m, const uint8_t* data)
{
    using namespace Mission;
    const auto s16 = [data](uint16_t offset) { return RecordS16(data, offset); };
    m.set(shipCount, s16(FieldOffset(kMissionFields, "specialShipCount")));
    // The record holds an ID while the slot holds an index, with -1 when the ID names no dude.
    m.set(shipDude, DudeIndex(s16(FieldOffset(kMissionFields, "specialShipDudeId"))));
    m.set(shipGoal, s16(FieldOffset(kMissionFields, "specialShipGoal")));
    m.set(shipCode, s16(FieldOffset(kMissionFields, "specialShipBehaviour")));
    m.set(shipStart, s16(FieldOffset(kMissionFields, "specialShipStartMode")));
    m.set(pickupMode, s16(FieldOffset(kMissionFields, "pickupMode")));
    m.set(dropoffMode, s16(FieldOffset(kMissionFields, "dropOffMode")));
    m.set(scanMask, RecordU16(data, FieldOffset(kMissionFields, "copied24")));
    m.set(daysOnEnd, s16(FieldOffset(kMissionFields, "daysOnCompletion")));
    m.set(payCode, RecordS32(data, FieldOffset(kMissionFields, "payCode")));
    // At the start the goal asks for every special ship; TestGoal measures its counters against
    // this number.
    m.set(shipsRequired, m.get(shipCount));
    m.set(flags, RecordU16(data, FieldOffset(kMissionFields, "flags")));
    m.set(flags2, RecordU16(data, FieldOffset(kMissionFields, "moreFlags")));

    const int16_t govtID = s16(FieldOffset(kMissionFields, "missionGovernmentId"));
    // IDs 128..383 become indexes 0..255. Without a valid government there is nobody to hold a
    // record with, so the legal reward is 0 too.
    const bool hasGovt = govtID >= kFirstGovtID && govtID <= kLastGovtID;
    m.set(missionGovt, hasGovt ? static_cast<int16_t>(govtID - kFirstGovtID) : int16_t{-1});
    m.set(legalReward, hasGovt ? s16(FieldOffset(kMissionFields, "legalReward")) : int16_t{0});

    const struct {
        SlotWord field;
        uint16_t offset;
    } texts[] = {
        {acceptText, FieldOffset(kMissionFields, "acceptText")},
        {briefingText, FieldOffset(kMissionFields, "briefingText")},
        {pickupText, FieldOffset(kMissionFields, "pickupText")},
        {dropoffText, FieldOffset(kMissionFields, "dropOffText")},
        {successText, FieldOffset(kMissionFields, "successText")},
        {failureText, FieldOffset(kMissionFields, "failureText")},
        {refusalText, FieldOffset(kMissionFields, "refusalText")},
        {shipGoalText, FieldOffset(kMissionFields, "shipGoalText")},
    };
    // Zero and negative text IDs all become -1, the one value that GoalMet tests for no text.
    for (const auto& t : texts) m.set(t.field, s16(t.offset) > 0 ? s16(t.offset) : int16_t{-1});

    const struct {
        SlotExpression field;
        uint16_t offset;
    } expressions[] = {
        {onAccept, FieldOffset(kMissionFields, "acceptExpression")},
        {onRefuse, FieldOffset(kMissionFields, "refuseExpression")},
        {onSuccess, FieldOffset(kMissionFields, "successExpression")},
        {onFailure, FieldOffset(kMissionFields, "failureExpression")},
        {onAbort, FieldOffset(kMissionFields, "abortExpression")},
        {onShipGoal, FieldOffset(kMissionFields, "shipGoalExpression")},
    };
    char expression[kExpressionSize];
    for (const auto& e : expressions) {
        CopyFieldText(expression, data, e.offset, kExpressionField - 1);
        m.set(e.field, expression);
    }
}

// The resource fields must be copied first, because the steps after it read the flags, dude, ship
// count and start mode back from the slot. Moving a step that draws at random changes the outcome
// of the draws after it.
void FillSlot(ActiveMission& m, const uint8_t* data, int16_t d)
{
    using namespace Mission;
    const auto s16 = [data](uint16_t offset) { return RecordS16(data, offset); };
    const auto id = static_cast<int16_t>(d + kFirstRecordID);
    CopyResourceFields(m, data);

    const int16_t dude = m.get(shipDude);
    int16_t classPick = -1;
    // The class is fixed now only when the flag asks for it and the dude is valid; otherwise the
    // pick stays -1.
    if ((m.get(flags) & kPickClassAtBegin) != 0 && dude >= 0) {
        classPick = PickDudeShipClass(Dudes[dude], false);
        // A second try with the other setting, made only when the first finds no class.
        if (classPick == -1) classPick = PickDudeShipClass(Dudes[dude], true);
    }
    m.set(shipClassPick, classPick);

    const int16_t later = DudeIndex(s16(FieldOffset(kMissionFields, "laterShipDudeId")));
    m.set(laterDude, later);
    // Without a valid dude the later group has no ships, whatever count the record gives.
    m.set(laterCount, later == -1 ? int16_t{0} : s16(FieldOffset(kMissionFields, "laterShipCount")));
    m.set(laterSystem, s16(FieldOffset(kMissionFields, "laterShipSystemCode")));
    // Gives 70..139. It is drawn even when there is no later group, so the draws that follow do
    // not depend on one.
    m.set(laterTimer, static_cast<int16_t>(kLaterTimerBase + RandomInt(kLaterTimerBase)));
    m.set(laterRemaining, m.get(laterCount));
    // A count of zero or less becomes -1 in both words, marking that there is no later group.
    if (m.get(laterCount) <= 0) {
        m.set(laterCount, -1);
        m.set(laterRemaining, -1);
    }

    // FirstShipDelay reads the behaviour and goal copied above. With a start mode of 0 or less
    // nothing is drawn and the delay is -1.
    m.set(shipDelay, m.get(shipStart) > 0 ? FirstShipDelay(m) : int16_t{-1});

    const int16_t limit = s16(FieldOffset(kMissionFields, "timeLimit"));
    // A limit of 30 gives 30 days left; zero or less gives -32000, which ApplyTimeLimit takes as
    // no limit.
    m.set(daysLeft, limit > 0 ? limit : kMissionUnloaded);
    m.set(canAbort, s16(FieldOffset(kMissionFields, "abortable")) != 0 ? 1 : 0);
    m.set(shipSystem, SpecialShipSystem(m, s16(FieldOffset(kMissionFields, "specialShipSystemCode")), id));
    DrawShipText(m, s16(FieldOffset(kMissionFields, "specialShipNamesList")), shipNamesList, shipNameIndex, shipName);
    DrawShipText(m, s16(FieldOffset(kMissionFields, "specialShipSubtitlesList")), shipSubtitlesList, shipSubtitleIndex,
                 shipSubtitle);

    m.set(cargoAboard, 0);
    m.set(shipsDestroyed, 0);
    m.set(shipsBoarded, 0);
    m.set(shipsDisabled, 0);
    m.set(shipsArrived, 0);
    // With start mode 1 the ships have yet to come, so the count starts at 0. In other modes they
    // count as present from the start, and TestGoal does not wait for them.
    m.set(shipsAppeared, m.get(shipStart) == 1 ? int16_t{0} : m.get(shipsRequired));
    m.set(laterAppeared, 0);
}

}  // namespace

// Both indexes are used unchecked, so the caller must pass a valid definition and slot, with the
// definition's offer already prepared.
void CopyMissionIntoSlot(int16_t d, int16_t slot)
{
    ActiveMission& m = ActiveMissions[slot];
    const MissionOfferRecord& offer = MissionOffer[d];
    // The offer's places go in before FillSlot runs, since SpecialShipSystem looks up the ships'
    // system from them.
    m.set(Mission::destStellar, offer.destStellar);
    m.set(Mission::returnStellar, offer.returnStellar);
    m.set(Mission::cargoType, offer.cargoType);
    m.set(Mission::cargoQuantity, offer.cargoQuantity);
    m.set(Mission::definition, d);
    const std::vector<uint8_t> data = ReadMissionResource(d);
    // The data are empty when the resource is missing, and then only the offer fields and the
    // definition index above are written.
    if (!data.empty()) FillSlot(m, data.data(), d);
}
