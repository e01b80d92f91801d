// The 16 running-mission slots. Their images are a file format (the pilot
// file stores them as they stand); these are their fields, each read and
// written through ActiveMission::get and set. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"

// The fields of an ActiveMission.
namespace Mission {
inline constexpr SlotWord destStellar{0};
inline constexpr SlotWord returnStellar{4};
inline constexpr SlotWord shipCount{6};
inline constexpr SlotWord shipDude{8};
inline constexpr SlotWord shipGoal{10};
inline constexpr SlotWord shipCode{12};
inline constexpr SlotWord shipStart{14};
inline constexpr SlotWord shipSystem{16};
inline constexpr SlotWord cargoType{18};
inline constexpr SlotWord cargoQuantity{20};
inline constexpr SlotWord pickupMode{22};
inline constexpr SlotWord dropoffMode{24};
inline constexpr SlotFlags scanMask{26};  // the resource's word at 24
inline constexpr SlotWord missionGovt{28};
inline constexpr SlotWord legalReward{30};
inline constexpr SlotWord daysOnEnd{32};
inline constexpr SlotLong payCode{34};
inline constexpr SlotWord shipsDestroyed{38};
inline constexpr SlotWord shipsBoarded{40};
inline constexpr SlotWord shipsDisabled{42};
inline constexpr SlotWord shipsAppeared{44};
inline constexpr SlotWord shipsArrived{46};
inline constexpr SlotWord shipsRequired{48};
inline constexpr SlotByte canAbort{50};
inline constexpr SlotByte cargoAboard{51};
inline constexpr SlotByte secondCargoFlag{52};  // no mission sets it
inline constexpr SlotWord acceptText{53};
inline constexpr SlotWord briefingText{55};
inline constexpr SlotWord pickupText{57};
inline constexpr SlotWord dropoffText{59};
inline constexpr SlotWord successText{61};
inline constexpr SlotWord failureText{63};
inline constexpr SlotWord refusalText{65};
inline constexpr SlotWord shipGoalText{67};
inline constexpr SlotWord daysLeft{69};
inline constexpr SlotWord shipNamesList{71};
inline constexpr SlotWord shipNameIndex{73};
inline constexpr SlotWord shipDelay{75};
inline constexpr SlotWord definition{77};
inline constexpr SlotWord shipSubtitlesList{79};
inline constexpr SlotWord shipSubtitleIndex{81};
inline constexpr SlotWord shipClassPick{83};
inline constexpr SlotFlags flags{85};
inline constexpr SlotFlags flags2{87};
inline constexpr SlotWord laterCount{97};
inline constexpr SlotWord laterDude{99};
inline constexpr SlotWord laterSystem{101};
inline constexpr SlotWord laterAppeared{103};
inline constexpr SlotWord laterTimer{105};
inline constexpr SlotWord laterRemaining{107};
inline constexpr SlotText shipName{109, 64};
inline constexpr SlotText shipSubtitle{173, 64};
inline constexpr SlotExpression onAccept{492};
inline constexpr SlotExpression onRefuse{747};
inline constexpr SlotExpression onSuccess{1002};
inline constexpr SlotExpression onFailure{1257};
inline constexpr SlotExpression onAbort{1512};
inline constexpr SlotExpression onShipGoal{1767};
inline constexpr SlotText name{2022, 256};
inline constexpr int kExpressionFieldSize = 255;
}  // namespace Mission

// The fields of an ActiveMissionState.
namespace MissionState {
inline constexpr SlotByte inUse{0};
inline constexpr SlotByte destinationDone{1};
inline constexpr SlotByte shipGoalDone{2};
inline constexpr SlotByte failed{3};
inline constexpr SlotFlags flags{4};
inline constexpr SlotDate deadline{6};
}  // namespace MissionState

constexpr uint16_t kMissionLaterGroupRefills = 0x0010;
// A running mission with this state flag is left out of the mission screens.
constexpr uint16_t kHiddenMission = 0x0400;
constexpr int16_t kMissionSystemOfPlayer = -6;

bool MissionSlotInUse(const ActiveMissionState& s);
// Set while a completed mission's success expression runs in its freed slot:
// its texts still name its places unless a new mission took the slot.
extern bool MissionSlotEnding[kActiveMissionCount];
// The index (a ship's mission link, say) names a slot of the table that holds
// a mission; -1 and anything outside the table do not.
bool ActiveMissionInUse(int16_t slot);
// The first slot that holds no mission, -1 when all do.
int16_t FreeMissionSlot();
// Whether any slot holds a mission the mission list shows (one not hidden by
// its state's flag 0x400).
bool AnyMissionShown();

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
