// Every transition of a running-mission slot: begin, complete, fail, quick
// fail, abort and auto-abort, with their texts, pay, legal-record changes,
// days passing and debug-log lines. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game/data/Records.h"
#include "game/missions/MissionRolls.h"
#include "toolbox/Dialogs.h"

struct GameDate;

// The mission computer, offer or active-missions dialog open now, if any.
extern DialogPtr OpenMissionDialog;

// Begins a mission of the definition from its prepared offer; false when no
// slot is free or its cargo does not fit (the latter said to the player).
bool BeginMission(int16_t definition);
// Fills the slot from the definition's offer and resource.
void CopyMissionIntoSlot(int16_t definition, int16_t slot);
void CompleteMission(int16_t slot);
// Fails the mission in the slot as its failure rules say.
void FailMission(int16_t slot);
// Fails the mission in the slot at once; an abortable one ends, another
// stays, failed, until it lands where it ends.
void QuickFailMission(int16_t slot);
// Ends the mission in the slot and frees it; with runAbortExpression on, logs
// the abort and runs the mission's abort expression first (once: a nested
// abort of the same slot while that runs does nothing).
void AbortMission(int16_t slot, bool runAbortExpression);
// Ends the mission in the slot as it ends by itself.
void AutoAbortMission(int16_t slot);
// The transition's debug-log line: what, the mission's name and ID, and the
// expression (empty: none).
void LogMissionTransition(int16_t slot, const char* what, const char* expression);
// The line, then the slot's expression run within its mission.
void RunMissionExpression(int16_t slot, const char* what, SlotExpression field);
// Pays (or charges) a pay code on completion.
void ApplyMissionPay(int32_t payCode);

// Whether the slot holds a running mission; whether one runs definition d.
bool IsMissionRunning(int16_t slot);
bool IsDefinitionRunning(int16_t definition);
// For every definition at once, whether a slot runs it: one look at the slots
// where a pass over the definitions would ask each time.
std::array<bool, kMissionCount> RunningDefinitions();

// The calendar date that many days after today; out stays as it is for 0
// days or fewer.
void DateAfterDays(GameDate* out, int16_t days);
// Each mission's day counter above 0 falls by one.
void CountDownMissionDays();
// The slot's mission is running and its ships escort the player.
bool MissionShipEscortsPlayer(int16_t slot);

// Whether the hold takes that many tons; a refusal is shown to the player.
bool CheckMissionCargoSpace(int16_t cargoType, int16_t tons);
// The system the star map shows for the mission (flag 0x0100): its
// destination's, else its return stellar's; -1 none.
int16_t PreviewSystemOf(const ActiveMission& m);
// The same for an offer's flags and places.
int16_t MissionPreviewSystem(uint16_t flags, int16_t destStellar, int16_t returnStellar);
// Every system of the government loses that much from the player's legal
// record there, within -32000..32000.
void LowerLegalRecords(int16_t govt, int32_t loss);
// Shows the description as a mission text of the slot (its tokens expanded).
void ShowMissionText(int16_t descID, int16_t slot);
