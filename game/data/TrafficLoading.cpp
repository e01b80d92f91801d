// Dudes (düde), the ship mixes of the traffic, and fleets (flët), a lead
// ship with escorts.
#include <algorithm>
#include <cstdint>

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "toolbox/RecordFieldsPeople.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kAIType = FieldOffset(kDudeFields, "AIType");
constexpr uint16_t kDudeGovernmentID = FieldOffset(kDudeFields, "GovernmentID");
constexpr uint16_t kDudeFlags = FieldOffset(kDudeFields, "Flags");
constexpr uint16_t kSecondFlags = FieldOffset(kDudeFields, "SecondFlags");
constexpr RecordField kShipClassIDs = FindField(kDudeFields, "ShipClassIDs");
constexpr uint16_t kChances = FieldOffset(kDudeFields, "Chances");

constexpr uint16_t kLeadShipClassID = FieldOffset(kFleetFields, "LeadShipClassID");
constexpr RecordField kEscortClassIDs = FindField(kFleetFields, "EscortClassIDs");
constexpr uint16_t kMinimumCounts = FieldOffset(kFleetFields, "MinimumCounts");
constexpr uint16_t kMaximumCounts = FieldOffset(kFleetFields, "MaximumCounts");
constexpr uint16_t kFleetGovernmentID = FieldOffset(kFleetFields, "GovernmentID");
constexpr uint16_t kSystemCode = FieldOffset(kFleetFields, "SystemCode");
constexpr RecordField kExpression = FindField(kFleetFields, "Expression");
constexpr uint16_t kQuoteList = FieldOffset(kFleetFields, "QuoteList");
constexpr uint16_t kFleetFlags = FieldOffset(kFleetFields, "Flags");

static_assert(kExpression.size < sizeof(Fleet::expression));

// An entry whose class is not loaded can never be drawn: it loses its chance too.
void SetDudeClass(DudeType& d, int k, const uint8_t* data, const uint8_t* name, int16_t id)
{
    const int16_t classId = RecordS16(data, kShipClassIDs.offset + 2 * k);
    int16_t index = ReferenceIndex(classId, kShipClassCount, name, id, "ship class");
    if (index >= 0 && !ShipClassLoaded(index)) {
        LoadWarning("d\x9F" "de resource %d refers to nonexistent ship type %d\n", id, classId);
        index = -1;
    }
    d.shipClasses[k] = index;
    d.chances[k] = index < 0 ? int16_t{0} : RecordS16(data, kChances + 2 * k);
}

void LoadDude(int16_t index, const uint8_t* data, const uint8_t* name)
{
    DudeType& d = Dudes[index];
    const int16_t id = RecordID(index);
    d.aiType = RecordS16(data, kAIType);
    d.government = ReferenceIndex(RecordS16(data, kDudeGovernmentID), kGovernmentCount, name, id, "government");
    d.flags = RecordU16(data, kDudeFlags);
    d.secondFlags = RecordU16(data, kSecondFlags);
    for (int k = 0; k < kShipClassIDs.count; ++k) SetDudeClass(d, k, data, name, id);
    d.exists = 1;
}

void MissingDude(int16_t index) { Dudes[index].exists = 0; }

void LoadFleet(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Fleet& f = Fleets[index];
    const int16_t id = RecordID(index);
    // A lead class below 128, or one past the table, stands for class 0.
    f.leadShipClass = std::max<int16_t>(ReferenceIndex(RecordS16(data, kLeadShipClassID), kShipClassCount, name, id,
                                                     "lead ship class"),
                                      0);
    for (int k = 0; k < kEscortClassIDs.count; ++k) {
        f.escortClasses[k] = ReferenceIndex(RecordS16(data, kEscortClassIDs.offset + 2 * k), kShipClassCount, name,
                                            id, "escort ship class");
        const bool valid = f.escortClasses[k] >= 0;
        f.minimumCounts[k] = valid ? RecordS16(data, kMinimumCounts + 2 * k) : int16_t{0};
        f.maximumCounts[k] = valid ? RecordS16(data, kMaximumCounts + 2 * k) : int16_t{0};
    }
    f.government = ReferenceIndex(RecordS16(data, kFleetGovernmentID), kGovernmentCount, name, id, "government");
    f.systemCode = RecordS16(data, kSystemCode);
    CopyFieldText(f.expression, data, kExpression.offset, kExpression.size);
    f.quoteList = RecordS16(data, kQuoteList);
    f.flags = RecordU16(data, kFleetFlags);
    f.exists = 1;
}

void MissingFleet(int16_t index)
{
    Fleet& f = Fleets[index];
    f.exists = 0;
    f.leadShipClass = -1;
    f.expression[0] = 0;
}

}  // namespace

void LoadDudes()
{
    LoadRecordsOfType({kResTypeDude, kDudeCount, kDudeLayout.size, true, nullptr, LoadDude, MissingDude});
}

void LoadFleets()
{
    LoadRecordsOfType({kResTypeFlet, kFleetCount, kFleetLayout.size, true, nullptr, LoadFleet, MissingFleet});
}
