// The 16 running-mission slots as byte images. Their layout is a file format
// (the pilot file stores them as they stand), so every field is read and
// written at its fixed offset, little-endian, whatever the host. Game thread
// only.
#pragma once

#include <cstdint>

#include "game/data/Records.h"
#include "game/player/GameDate.h"

// ActiveMission offsets; 16-bit signed unless the comment says otherwise.
namespace MissionField {
constexpr int destStellar = 0;
constexpr int returnStellar = 4;
constexpr int shipCount = 6;
constexpr int shipDude = 8;
constexpr int shipGoal = 10;
constexpr int shipCode = 12;
constexpr int shipStart = 14;
constexpr int shipSystem = 16;
constexpr int cargoType = 18;
constexpr int cargoQuantity = 20;
constexpr int pickupMode = 22;
constexpr int dropoffMode = 24;
constexpr int scanMask = 26;  // the resource's word at 24, unsigned
constexpr int missionGovt = 28;
constexpr int legalReward = 30;
constexpr int daysOnEnd = 32;
constexpr int payCode = 34;  // 32-bit
constexpr int shipsDestroyed = 38;
constexpr int shipsBoarded = 40;
constexpr int shipsDisabled = 42;
constexpr int shipsAppeared = 44;
constexpr int shipsArrived = 46;
constexpr int shipsRequired = 48;
constexpr int canAbort = 50;         // byte
constexpr int cargoAboard = 51;      // byte
constexpr int secondCargoFlag = 52;  // byte; no mission sets it
constexpr int acceptText = 53;
constexpr int daysLeft = 69;
constexpr int shipNamesList = 71;
constexpr int shipNameIndex = 73;
constexpr int shipDelay = 75;
constexpr int definition = 77;
constexpr int shipSubtitlesList = 79;
constexpr int shipSubtitleIndex = 81;
constexpr int shipClassPick = 83;
constexpr int flags = 85;   // unsigned
constexpr int flags2 = 87;  // unsigned
constexpr int laterCount = 97;
constexpr int laterDude = 99;
constexpr int laterSystem = 101;
constexpr int laterAppeared = 103;
constexpr int laterTimer = 105;
constexpr int laterRemaining = 107;
constexpr int shipName = 109;      // 64 bytes, length-prefixed
constexpr int shipSubtitle = 173;  // 64 bytes, length-prefixed
constexpr int onAccept = 492;      // six 255-byte zero-terminated expressions follow
constexpr int expressionSize = 255;
constexpr int expressionCount = 6;
constexpr int name = 2022;  // 256 bytes, length-prefixed
constexpr int shortTextSize = 64;
constexpr int nameSize = 256;
}  // namespace MissionField

// ActiveMissionState offsets.
namespace MissionStateField {
constexpr int inUse = 0;
constexpr int destinationDone = 1;
constexpr int shipGoalDone = 2;
constexpr int failed = 3;
constexpr int flags = 4;     // 16-bit
constexpr int deadline = 6;  // year, month, day, 16-bit each
}  // namespace MissionStateField

constexpr uint16_t kMissionLaterGroupRefills = 0x0010;
constexpr int16_t kMissionSystemOfPlayer = -6;

int16_t MissionWord(const ActiveMission& m, int offset);
void SetMissionWord(ActiveMission& m, int offset, int16_t value);
int32_t MissionLong(const ActiveMission& m, int offset);
void SetMissionLong(ActiveMission& m, int offset, int32_t value);

bool MissionSlotInUse(const ActiveMissionState& s);
// The index (a ship's mission link, say) names a slot of the table that holds
// a mission; -1 and anything outside the table do not.
bool ActiveMissionInUse(int16_t slot);
uint16_t MissionStateFlags(const ActiveMissionState& s);
GameDate MissionDeadline(const ActiveMissionState& s);
void SetMissionDeadline(ActiveMissionState& s, const GameDate& date);

// The mission's extra group of ships starts afresh, as on opening a pilot:
// its ships left refilled when the mission says so, its countdown
// 70 + RandomInt(70) and none created yet.
void RestartLaterGroup(ActiveMission& m);

// The slot's mission and state become all zero: a free slot.
void ClearMissionSlot(int16_t slot);

// Whether every index the slot holds names a table entry (or its documented
// special value) and every text ends inside its field. A slot not in use is
// always sound.
bool MissionSlotSound(int16_t slot);
