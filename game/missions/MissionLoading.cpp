/*
 * Fills MissionDef and MissionNames from the mission records. ValidateMissionData first resets the
 * offer state, then clears the active missions, the control bits and the definitions unless a
 * debug switch forbids it, and passes LoadMission as the callback that reads a record. LoadMission
 * copies fields into the definition, checks what they refer to and repairs two of them. A bad
 * reference is only logged, so the definition keeps it.
 */
#include "game/missions/MissionLoading.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/UniverseLoading.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/screens/StarMapState.h"
#include "toolbox/RecordFieldsOther.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool OfferChancesAlwaysPass = false;

namespace {

constexpr int kNoMissionsSwitch = 1;
constexpr int kKeepMissionsSwitch = 9;
constexpr int kAllChancesSwitch = 15;
constexpr int16_t kFirstDudeID = 128;
constexpr int16_t kLastDudeID = 639;
constexpr int16_t kLastStellarID = 2175;

// An ID in 128..639 is looked up at its offset from 128, so 130 tests Dudes[2]. An ID outside that
// range is reported only when count is above 0: -1 with count 0 passes silently, -1 with count 3
// is logged.
void CheckDude(int16_t missionID, int16_t dudeID, int16_t count)
{
    const bool inRange = dudeID >= kFirstDudeID && dudeID <= kLastDudeID;
    if (inRange ? Dudes[dudeID - kFirstDudeID].exists == 0 : count > 0)
        LoadWarning("mission %d makes reference to nonexistent d\237de resource %d\n", missionID, dudeID);
}

// Codes outside the stellar ID range pass without a check, because they do not index the stellar
// table.
void CheckStellar(int16_t missionID, int16_t code)
{
    if (code >= kFirstRecordID && code <= kLastStellarID && StellarAt(code - kFirstRecordID).exists == 0)
        LoadWarning("mission %d makes reference to nonexistent sp\232b resource %d\n", missionID, code);
}

void LoadMission(int16_t index, const uint8_t* data, const uint8_t* name)
{
    MissionDefinition& d = MissionDef[index];
    const auto s16 = [data](uint16_t offset) { return RecordS16(data, offset); };
    d.availStellar = s16(FieldOffset(kMissionFields, "availabilityPlaceCode"));
    d.offerPlace = s16(FieldOffset(kMissionFields, "offerPlace"));
    d.legalRequirement = s16(FieldOffset(kMissionFields, "legalRequirement"));
    d.ratingRequirement = s16(FieldOffset(kMissionFields, "combatRatingRequirement"));
    d.offerChance = s16(FieldOffset(kMissionFields, "offerChance"));
    d.destCode = s16(FieldOffset(kMissionFields, "destinationStellarCode"));
    d.returnCode = s16(FieldOffset(kMissionFields, "returnStellarCode"));
    d.cargoTypeCode = s16(FieldOffset(kMissionFields, "cargoTypeCode"));
    d.cargoQuantityCode = s16(FieldOffset(kMissionFields, "cargoQuantityCode"));
    d.payCode = RecordS32(data, FieldOffset(kMissionFields, "payCode"));
    d.timeLimit = s16(FieldOffset(kMissionFields, "timeLimit"));
    d.flags = RecordU16(data, FieldOffset(kMissionFields, "flags"));
    d.flags2 = RecordU16(data, FieldOffset(kMissionFields, "moreFlags"));
    d.shipRequirement = s16(FieldOffset(kMissionFields, "shipRequirement"));
    CopyFieldText(d.availabilityTest, data, FieldOffset(kMissionFields, "availabilityTest"), kExpressionField);
    d.requireBits[0] = RecordU32(data, FieldOffset(kMissionFields, "requirementWord1"));
    d.requireBits[1] = RecordU32(data, FieldOffset(kMissionFields, "requirementWord2"));
    d.priority = s16(FieldOffset(kMissionFields, "offerPriority"));

    // Warnings name the resource ID, not the table index.
    const auto id = static_cast<int16_t>(index + kFirstRecordID);
    if (d.availStellar < -1) {
        LoadWarning("mission %d has invalid AvailStel value\n", id);
        d.availStellar = -1;
    }
    // The ship fields are read straight from the record for these checks; LoadMission does not
    // store them in the definition.
    CheckDude(id, s16(FieldOffset(kMissionFields, "specialShipDudeId")),
              s16(FieldOffset(kMissionFields, "specialShipCount")));
    CheckDude(id, s16(FieldOffset(kMissionFields, "laterShipDudeId")),
              s16(FieldOffset(kMissionFields, "laterShipCount")));
    CheckStellar(id, d.destCode);
    CheckStellar(id, d.returnCode);
    // A negative place becomes 0 without a warning.
    d.offerPlace = std::max<int16_t>(d.offerPlace, 0);
    CopyName(MissionNames[index], name, kMissionNameSize - 1);
}

}  // namespace

void ValidateMissionData()
{
    // These resets and the switch read come before the early return below, so they happen even
    // when no missions are loaded.
    SetOfferingShip(-1);
    MapPreviewSystem = -1;
    MapPreviewKeepsIcon = 1;
    LastLandedStellar = -1;
    MissionContextSlot = -1;
    OfferChancesAlwaysPass = GetDebugSwitch(kAllChancesSwitch);
    if (GetDebugSwitch(kNoMissionsSwitch)) return;
    // The clearing has to come before the load, which fills the same definitions.
    if (!GetDebugSwitch(kKeepMissionsSwitch)) {
        for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
            ActiveMissionStates[slot].set(MissionState::inUse, 0);
            ActiveMissionStates[slot].set(MissionState::failed, 0);
        }
        std::memset(ControlBits, 0, kControlBitCount);
        ResetMissionDefinitions();
    }
    const RecordTypeLoad load{kResTypeMisn, kMissionCount, kMissionLayout.size, true, nullptr, LoadMission, nullptr};
    LoadRecordsOfType(load);
    // Marks left from before the load would keep OfferMissionsAt from offering those definitions.
    ForgetMissionsOfferedHere();
}
