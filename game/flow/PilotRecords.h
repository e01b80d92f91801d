// The two records of the pilot file: their sizes and field offsets, and the
// little-endian access both the writer and the reader use. Tables of 16-bit
// entries are addressed as offset + 2 x index.
#pragma once

#include <cstdint>

constexpr int32_t kPilotRecordASize = 59730;
constexpr int32_t kPilotRecordBSize = 26366;
// A stored record length beyond this is damage, not a record.
constexpr uint32_t kPilotRecordLengthLimit = 1u << 20;
constexpr int16_t kPilotFormat = 300;
constexpr int16_t kPilotEscortHired = 1000;
constexpr int kPilotEscortEntries = 64;

namespace PilotA {
constexpr int stellar = 0;
constexpr int shipClass = 2;
constexpr int cargo = 4;
constexpr int shield = 16;
constexpr int fuel = 18;
constexpr int month = 20;
constexpr int day = 22;
constexpr int year = 24;
constexpr int explored = 26;
constexpr int outfits = 4122;
constexpr int legalRecords = 5146;
constexpr int weaponCounts = 9242;
constexpr int weaponAmmo = 9754;
constexpr int credits = 10266;
constexpr int missionStates = 10270;
constexpr int missions = 10590;
constexpr int controlBits = 47038;
constexpr int dominated = 57038;
constexpr int escorts = 59086;
constexpr int fighters = 59214;
constexpr int upgrades = 59342;
constexpr int sales = 59470;
constexpr int colors = 59598;
constexpr int killScore = 59726;
}  // namespace PilotA

namespace PilotB {
constexpr int format = 0;
constexpr int strictPlay = 2;
constexpr int gender = 4;
constexpr int defenceShips = 6;
constexpr int personAlive = 4102;
constexpr int personGrudge = 6150;
constexpr int dominatedDays = 8326;
constexpr int introSeen = 12422;
constexpr int disasterDays = 12424;
constexpr int disasterStellars = 12936;
constexpr int junk = 13448;
constexpr int drifts = 13704;
constexpr int cronDurations = 13712;
constexpr int cronHoldoffs = 14736;
constexpr int reinforcements = 15760;
constexpr int destroyedDays = 19856;
constexpr int escortOrders = 23952;
constexpr int nickname = 23960;
constexpr int nicknameSize = 64;
constexpr int startDate = 24024;  // day, month, year, as the starting character keeps it
constexpr int ranks = 24030;
constexpr int datePrefix = 24286;
constexpr int dateSuffix = 24302;
constexpr int dateAffixSize = 16;
}  // namespace PilotB

// Always inlined: the pointer checks of a checked build make the body too big
// for the compiler to inline on its own, and a pilot is read with a call for
// each of its thousands of fields.
[[gnu::always_inline]] inline int16_t Get16(const uint8_t* record, int offset, int index = 0)
{
    const uint8_t* at = record + offset + 2 * index;
    return static_cast<int16_t>(at[0] | (at[1] << 8));
}

inline int32_t Get32(const uint8_t* record, int offset)
{
    const uint8_t* at = record + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
                                (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24));
}

inline void Put16(uint8_t* record, int offset, int index, int32_t value)
{
    const auto v = static_cast<uint16_t>(value);
    uint8_t* at = record + offset + 2 * index;
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(uint8_t* record, int offset, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
