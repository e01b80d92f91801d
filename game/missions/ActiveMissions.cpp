/*
 * Treats each mission slot as raw bytes: an accessor takes a field descriptor from the header and
 * converts the bytes at its offset, low byte first. One index addresses two parallel tables, the
 * mission itself and its state, and only the state's inUse byte decides whether the slot is taken.
 * The searches and the soundness check ask that byte before they look further. The accessors do no
 * checking of their own, so MissionSlotSound must pass a slot before its indexes are used as
 * subscripts.
 */
#include "game/missions/ActiveMissions.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/missions/MissionRolls.h"
#include "game/player/FlightText.h"
#include "game/player/GameDate.h"
#include "game/player/Util.h"
#include "platform/Forbidden.h"

namespace {

// Built from single bytes because many fields start at odd offsets, such as 53, and so that the
// result does not depend on the machine's byte order. The bytes 34 12 (hex) give 0x1234.
uint16_t LittleWord(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

void PutLittleWord(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// A 64-byte field takes at most 63 characters after its length byte; longer text is cut. The whole
// field is cleared first, so no tail of an older text stays in the image, and the text passed in
// must therefore not lie in the field itself.
void PutLengthPrefixed(uint8_t* field, int size, std::string_view text)
{
    const size_t length = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
    std::memset(field, 0, static_cast<size_t>(size));
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}

}  // namespace

// The cast restores the sign: two bytes of 0xFF read as -1.
int16_t ActiveMission::get(SlotWord f) const { return static_cast<int16_t>(LittleWord(bytes + f.offset)); }
uint16_t ActiveMission::get(SlotFlags f) const { return LittleWord(bytes + f.offset); }
int32_t ActiveMission::get(SlotLong f) const
{
    // The low word comes first. 70000 is stored as 0x1170 followed by 0x0001. The high word is
    // widened to unsigned before the shift, so its top bit is not shifted into a signed number.
    return static_cast<int32_t>(LittleWord(bytes + f.offset) |
                                (static_cast<uint32_t>(LittleWord(bytes + f.offset + 2)) << 16));
}
uint8_t ActiveMission::get(SlotByte f) const { return bytes[f.offset]; }
std::string ActiveMission::get(SlotText f) const
{
    return std::string(PascalField(bytes + f.offset, static_cast<size_t>(f.size)));
}
std::string ActiveMission::get(SlotExpression f) const
{
    // A field without its zero loses its last byte, where the zero belongs.
    return std::string(
        ZeroTerminatedField(reinterpret_cast<const char*>(bytes + f.offset), Mission::kExpressionFieldSize - 1));
}

void ActiveMission::set(SlotWord f, int16_t value) { PutLittleWord(bytes + f.offset, static_cast<uint16_t>(value)); }
void ActiveMission::set(SlotFlags f, uint16_t value) { PutLittleWord(bytes + f.offset, value); }
void ActiveMission::set(SlotLong f, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    PutLittleWord(bytes + f.offset, static_cast<uint16_t>(v & 0xFFFF));
    PutLittleWord(bytes + f.offset + 2, static_cast<uint16_t>(v >> 16));
}
void ActiveMission::set(SlotByte f, uint8_t value) { bytes[f.offset] = value; }
void ActiveMission::set(SlotText f, std::string_view text) { PutLengthPrefixed(bytes + f.offset, f.size, text); }
void ActiveMission::set(SlotExpression f, std::string_view text)
{
    // At most 254 characters are kept, and the cleared field supplies the closing zero that
    // TextsSound looks for.
    const size_t length = std::min<size_t>(text.size(), Mission::kExpressionFieldSize - 1);
    std::memset(bytes + f.offset, 0, Mission::kExpressionFieldSize);
    std::memcpy(bytes + f.offset, text.data(), length);
}

uint8_t ActiveMissionState::get(SlotByte f) const { return bytes[f.offset]; }
uint16_t ActiveMissionState::get(SlotFlags f) const { return LittleWord(bytes + f.offset); }
GameDate ActiveMissionState::get(SlotDate f) const
{
    // Year, month and day are three words in a row, two bytes apart; the setter below must keep
    // the same order.
    return GameDate{static_cast<int16_t>(LittleWord(bytes + f.offset)),
                    static_cast<int16_t>(LittleWord(bytes + f.offset + 2)),
                    static_cast<int16_t>(LittleWord(bytes + f.offset + 4))};
}
void ActiveMissionState::set(SlotByte f, uint8_t value) { bytes[f.offset] = value; }
void ActiveMissionState::set(SlotFlags f, uint16_t value) { PutLittleWord(bytes + f.offset, value); }
void ActiveMissionState::set(SlotDate f, const GameDate& date)
{
    PutLittleWord(bytes + f.offset, static_cast<uint16_t>(date.year));
    PutLittleWord(bytes + f.offset + 2, static_cast<uint16_t>(date.month));
    PutLittleWord(bytes + f.offset + 4, static_cast<uint16_t>(date.day));
}

bool MissionSlotEnding[kActiveMissionCount];

bool MissionSlotInUse(const ActiveMissionState& s) { return s.get(MissionState::inUse) != 0; }

bool ActiveMissionInUse(int16_t slot)
{
    // The table and the range are tested before the subscript, so a link of -1 can be passed
    // without a check.
    return ActiveMissionStates != nullptr && slot >= 0 && slot < kActiveMissionCount &&
           MissionSlotInUse(ActiveMissionStates[slot]);
}

int16_t FreeMissionSlot()
{
    // Without a state table every slot counts as not in use and the answer is 0, not -1. Make sure
    // the tables exist before filling the slot.
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (!ActiveMissionInUse(slot)) return slot;
    return -1;
}

bool AnyMissionShown()
{
    // Needed here because the loop reads the states directly and not through ActiveMissionInUse.
    if (ActiveMissionStates == nullptr) return false;
    for (int i = 0; i < kActiveMissionCount; ++i) {
        const ActiveMissionState& s = ActiveMissionStates[i];
        if (MissionSlotInUse(s) && (s.get(MissionState::flags) & kHiddenMission) == 0) return true;
    }
    return false;
}

namespace {

// Only the one special value is let through below zero: with none at -1, -1 passes and -2 does
// not.
bool InRange(int16_t value, int16_t none, int count) { return value == none || (value >= 0 && value < count); }

// A mission may carry any cargo type its definition names (0..999), not
// only a standard commodity.
bool CargoTypeSound(int16_t type)
{
    // Junk cargo is numbered from 1000 by its place in the junk table, so 1003 stands for entry 3.
    constexpr int16_t kFirstJunkCargo = 1000;
    return InRange(type, -1, kMissionCount) || (type >= kFirstJunkCargo && type < kFirstJunkCargo + kJunkCount);
}

// The definition is the one index with no "none" value: -1 fails for it. The ship system has two,
// -1 and the player's system, -6.
bool IndexesSound(const ActiveMission& m)
{
    const int16_t shipSystem = m.get(Mission::shipSystem);
    const int16_t definition = m.get(Mission::definition);
    return definition >= 0 && definition < kMissionCount && InRange(m.get(Mission::destStellar), -1, kStellarCount) &&
           InRange(m.get(Mission::returnStellar), -1, kStellarCount) &&
           InRange(m.get(Mission::shipDude), -1, kDudeCount) && InRange(m.get(Mission::laterDude), -1, kDudeCount) &&
           (shipSystem == kMissionSystemOfPlayer || InRange(shipSystem, -1, kSystemCount)) &&
           CargoTypeSound(m.get(Mission::cargoType)) && InRange(m.get(Mission::missionGovt), -1, kGovernmentCount) &&
           InRange(m.get(Mission::shipClassPick), -1, kShipClassCount);
}

bool TextsSound(const ActiveMission& m)
{
    // The length byte itself takes one place: 63 fits a 64-byte field, 64 would reach past it. The
    // mission's name is not tested, since a length byte cannot exceed the 255 characters its field
    // holds.
    for (const SlotText text : {Mission::shipName, Mission::shipSubtitle})
        if (m.bytes[text.offset] >= text.size) return false;
    // The six expressions lie back to back from onAccept, 255 bytes apart: 492, 747 and so on to
    // 1767. The loop depends on their offsets staying that way.
    for (int e = 0; e < 6; ++e) {
        const uint8_t* expression = m.bytes + Mission::onAccept.offset + e * Mission::kExpressionFieldSize;
        if (std::memchr(expression, 0, Mission::kExpressionFieldSize) == nullptr) return false;
    }
    return true;
}

}  // namespace

void RestartLaterGroup(ActiveMission& m)
{
    constexpr int16_t kLaterTimerBase = 70;
    // Without the flag the number left stays as it was, so ships already used up do not come back;
    // the timer and the appeared count restart in either case.
    if ((m.get(Mission::flags) & kMissionLaterGroupRefills) != 0)
        m.set(Mission::laterRemaining, m.get(Mission::laterCount));
    m.set(Mission::laterTimer, static_cast<int16_t>(kLaterTimerBase + RandomInt(kLaterTimerBase)));
    m.set(Mission::laterAppeared, 0);
}

// The slot must be in range and both tables must exist. Cleared index fields read 0, which is a
// valid entry and not "none", so test for use before reading them.
void ClearMissionSlot(int16_t slot)
{
    MissionSlotEnding[slot] = false;
    std::memset(ActiveMissions[slot].bytes, 0, kActiveMissionSize);
    std::memset(ActiveMissionStates[slot].bytes, 0, kActiveMissionStateSize);
}

bool MissionSlotSound(int16_t slot)
{
    // A free slot's other bytes are not looked at, so whatever they hold cannot make it fail.
    if (!MissionSlotInUse(ActiveMissionStates[slot])) return true;
    return IndexesSound(ActiveMissions[slot]) && TextsSound(ActiveMissions[slot]);
}
