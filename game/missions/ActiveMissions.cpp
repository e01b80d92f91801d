#include "game/missions/ActiveMissions.h"

#include <cstring>

#include "game/data/RecordTables.h"
#include "game/missions/MissionRolls.h"
#include "game/player/Util.h"
#include "platform/Forbidden.h"

int16_t MissionWord(const ActiveMission& m, int offset)
{
    return static_cast<int16_t>(m.bytes[offset] | (m.bytes[offset + 1] << 8));
}

void SetMissionWord(ActiveMission& m, int offset, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    m.bytes[offset] = static_cast<uint8_t>(v & 0xFF);
    m.bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
}

int32_t MissionLong(const ActiveMission& m, int offset)
{
    const uint32_t v = static_cast<uint32_t>(m.bytes[offset]) | (static_cast<uint32_t>(m.bytes[offset + 1]) << 8) |
                       (static_cast<uint32_t>(m.bytes[offset + 2]) << 16) |
                       (static_cast<uint32_t>(m.bytes[offset + 3]) << 24);
    return static_cast<int32_t>(v);
}

void SetMissionLong(ActiveMission& m, int offset, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) m.bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool MissionSlotInUse(const ActiveMissionState& s) { return s.bytes[MissionStateField::inUse] != 0; }

bool ActiveMissionInUse(int16_t slot)
{
    return ActiveMissionStates != nullptr && slot >= 0 && slot < kActiveMissionCount &&
           MissionSlotInUse(ActiveMissionStates[slot]);
}

uint16_t MissionStateFlags(const ActiveMissionState& s)
{
    return static_cast<uint16_t>(s.bytes[MissionStateField::flags] | (s.bytes[MissionStateField::flags + 1] << 8));
}

namespace {

int16_t StateWord(const ActiveMissionState& s, int offset)
{
    return static_cast<int16_t>(s.bytes[offset] | (s.bytes[offset + 1] << 8));
}

void SetStateWord(ActiveMissionState& s, int offset, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    s.bytes[offset] = static_cast<uint8_t>(v & 0xFF);
    s.bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
}

bool InRange(int16_t value, int16_t none, int count) { return value == none || (value >= 0 && value < count); }

bool CargoTypeSound(int16_t type)
{
    constexpr int16_t kFirstJunkCargo = 1000;
    return InRange(type, -1, 6) || (type >= kFirstJunkCargo && type < kFirstJunkCargo + kJunkCount);
}

bool IndexesSound(const ActiveMission& m)
{
    using namespace MissionField;
    const int16_t shipSystemIndex = MissionWord(m, shipSystem);
    return MissionWord(m, definition) >= 0 && MissionWord(m, definition) < kMissionCount &&
           InRange(MissionWord(m, destStellar), -1, kStellarCount) &&
           InRange(MissionWord(m, returnStellar), -1, kStellarCount) &&
           InRange(MissionWord(m, shipDude), -1, kDudeCount) && InRange(MissionWord(m, laterDude), -1, kDudeCount) &&
           (shipSystemIndex == kMissionSystemOfPlayer || InRange(shipSystemIndex, -1, kSystemCount)) &&
           CargoTypeSound(MissionWord(m, cargoType)) && InRange(MissionWord(m, missionGovt), -1, kGovernmentCount) &&
           InRange(MissionWord(m, shipClassPick), -1, kShipClassCount);
}

bool TextsSound(const ActiveMission& m)
{
    using namespace MissionField;
    if (m.bytes[shipName] >= shortTextSize || m.bytes[shipSubtitle] >= shortTextSize) return false;
    for (int e = 0; e < expressionCount; ++e) {
        const uint8_t* text = m.bytes + onAccept + e * expressionSize;
        if (std::memchr(text, 0, expressionSize) == nullptr) return false;
    }
    return true;
}

}  // namespace

GameDate MissionDeadline(const ActiveMissionState& s)
{
    using namespace MissionStateField;
    return GameDate{StateWord(s, deadline), StateWord(s, deadline + 2), StateWord(s, deadline + 4)};
}

void SetMissionDeadline(ActiveMissionState& s, const GameDate& date)
{
    using namespace MissionStateField;
    SetStateWord(s, deadline, date.year);
    SetStateWord(s, deadline + 2, date.month);
    SetStateWord(s, deadline + 4, date.day);
}

void RestartLaterGroup(ActiveMission& m)
{
    constexpr int16_t kLaterTimerBase = 70;
    using namespace MissionField;
    if ((static_cast<uint16_t>(MissionWord(m, flags)) & kMissionLaterGroupRefills) != 0)
        SetMissionWord(m, laterRemaining, MissionWord(m, laterCount));
    SetMissionWord(m, laterTimer, static_cast<int16_t>(kLaterTimerBase + RandomInt(kLaterTimerBase)));
    SetMissionWord(m, laterAppeared, 0);
}

void ClearMissionSlot(int16_t slot)
{
    std::memset(ActiveMissions[slot].bytes, 0, kActiveMissionSize);
    std::memset(ActiveMissionStates[slot].bytes, 0, kActiveMissionStateSize);
}

bool MissionSlotSound(int16_t slot)
{
    if (!MissionSlotInUse(ActiveMissionStates[slot])) return true;
    return IndexesSound(ActiveMissions[slot]) && TextsSound(ActiveMissions[slot]);
}
