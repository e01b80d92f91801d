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

// The offsets come from the field table by name, so the loaders below follow a change of the
// record layout without edits. Arrays are kept as a whole RecordField where their entry count or
// size is needed too.
constexpr uint16_t kAiType = FieldOffset(kDudeFields, "aiType");
constexpr uint16_t kDudeGovernment = FieldOffset(kDudeFields, "government");
constexpr uint16_t kBootyFlags = FieldOffset(kDudeFields, "bootyFlags");
constexpr uint16_t kChatterFlags = FieldOffset(kDudeFields, "chatterFlags");
constexpr RecordField kShipClasses = FindField(kDudeFields, "shipClasses");
constexpr uint16_t kClassWeights = FieldOffset(kDudeFields, "classWeights");

constexpr uint16_t kLeaderClass = FieldOffset(kFleetFields, "leaderClass");
constexpr RecordField kEscortClasses = FindField(kFleetFields, "escortClasses");
constexpr uint16_t kEscortMin = FieldOffset(kFleetFields, "escortMin");
constexpr uint16_t kEscortMax = FieldOffset(kFleetFields, "escortMax");
constexpr uint16_t kFleetGovernment = FieldOffset(kFleetFields, "government");
constexpr uint16_t kLinkSystem = FieldOffset(kFleetFields, "linkSystem");
constexpr RecordField kActivation = FindField(kFleetFields, "activation");
constexpr uint16_t kQuoteList = FieldOffset(kFleetFields, "quoteList");
constexpr uint16_t kFlags = FieldOffset(kFleetFields, "flags");

// CopyFieldText writes up to the field's full width plus a terminator, so the member must be at
// least one byte longer than the field; widening the field alone stops the build here.
static_assert(kActivation.size < sizeof(Fleet::activation));

// An entry whose class is not loaded can never be drawn: it loses its chance too.
void SetDudeClass(DudeType& d, int k, const uint8_t* data, const uint8_t* name, int16_t id)
{
    // Entries are 16 bits wide, hence the 2 * k. ID 130 gives index 2 if that class is loaded;
    // otherwise the slot ends as -1 with weight 0.
    const int16_t classId = RecordS16(data, kShipClasses.offset + 2 * k);
    int16_t index = ReferenceIndex(classId, kShipClassCount, name, id, "ship class");
    // Needs the ship classes to be loaded first, which the step order in LoadObjectData provides.
    // An ID below 128 is already -1 here and passes without a warning.
    if (index >= 0 && !ShipClassLoaded(index)) {
        LoadWarning("d\237de resource %d refers to nonexistent ship type %d\n", id, classId);
        index = -1;
    }
    d.shipClasses[k] = index;
    d.classWeights[k] = index < 0 ? int16_t{0} : RecordS16(data, kClassWeights + 2 * k);
}

void LoadDude(int16_t index, const uint8_t* data, const uint8_t* name)
{
    DudeType& d = Dudes[index];
    const int16_t id = RecordID(index);
    d.aiType = RecordS16(data, kAiType);
    d.government = ReferenceIndex(RecordS16(data, kDudeGovernment), kGovernmentCount, name, id, "government");
    d.bootyFlags = RecordU16(data, kBootyFlags);
    d.chatterFlags = RecordU16(data, kChatterFlags);
    for (int k = 0; k < kShipClasses.count; ++k) SetDudeClass(d, k, data, name, id);
    // Set last, once every entry has been filled. MissingDude clears only this mark and leaves the
    // other fields as they were.
    d.exists = 1;
}

void MissingDude(int16_t index) { Dudes[index].exists = 0; }

void LoadFleet(int16_t index, const uint8_t* data, const uint8_t* name)
{
    Fleet& f = Fleets[index];
    // The ID is only for the warnings; the record itself is addressed by index.
    const int16_t id = RecordID(index);
    // A lead class below 128, or one past the table, stands for class 0.
    f.leaderClass = std::max<int16_t>(
        ReferenceIndex(RecordS16(data, kLeaderClass), kShipClassCount, name, id, "lead ship class"), 0);
    for (int k = 0; k < kEscortClasses.count; ++k) {
        f.escortClasses[k] = ReferenceIndex(RecordS16(data, kEscortClasses.offset + 2 * k), kShipClassCount, name, id,
                                            "escort ship class");
        // An escort slot without a class gets 0 for both limits, so a count left in the data
        // cannot ask for ships of class -1.
        const bool valid = f.escortClasses[k] >= 0;
        f.escortMin[k] = valid ? RecordS16(data, kEscortMin + 2 * k) : int16_t{0};
        f.escortMax[k] = valid ? RecordS16(data, kEscortMax + 2 * k) : int16_t{0};
    }
    f.government = ReferenceIndex(RecordS16(data, kFleetGovernment), kGovernmentCount, name, id, "government");
    // Stored as the record gives it, not turned into a table index as the government is.
    f.linkSystem = RecordS16(data, kLinkSystem);
    CopyFieldText(f.activation, data, kActivation.offset, kActivation.size);
    f.quoteList = RecordS16(data, kQuoteList);
    f.flags = RecordU16(data, kFlags);
    f.exists = 1;
    f.active = 1;
}

void MissingFleet(int16_t index)
{
    Fleet& f = Fleets[index];
    f.exists = 0;
    f.active = 0;
    // A loaded fleet's lead class is never negative, so -1 occurs only in a record that holds no
    // fleet.
    f.leaderClass = -1;
    f.activation[0] = 0;
}

}  // namespace

void LoadDudes()
{
    // A resource shorter than the layout reads as zeros past its end: references there become
    // none, because 0 is below 128, and weights become 0.
    LoadRecordsOfType({kResTypeDude, kDudeCount, kDudeLayout.size, true, nullptr, LoadDude, MissingDude});
}

void LoadFleets()
{
    // The same zero filling gives a fleet whose record stops before its lead class the class 0.
    LoadRecordsOfType({kResTypeFlet, kFleetCount, kFleetLayout.size, true, nullptr, LoadFleet, MissingFleet});
}
