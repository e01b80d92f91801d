/*
 * Moves missions through their slots: BeginMission fills a free one, and completing, failing or
 * aborting releases it again, with the texts, pay, legal records and passing days that belong to
 * each step. The slots are shared tables, ActiveMissions for the mission's data and
 * ActiveMissionStates for its progress, and the inUse state says whether a slot is running. Each
 * transition runs a control-bit expression through RunMissionExpression. Such an expression can
 * start or abort missions itself, so the order of reading, freeing and running matters throughout.
 */
#include "game/missions/MissionLifeCycle.h"

#include <algorithm>
#include <cstring>

#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionText.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/Calendar.h"
#include "game/player/Cargo.h"
#include "game/player/Credits.h"
#include "game/player/GameCursor.h"
#include "game/player/GameDate.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/StatusBar.h"
#include "game/player/FlightText.h"
#include "game/player/Systems.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMapState.h"
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

DialogPtr OpenMissionDialog = nullptr;

namespace {

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kNoRoomInShipText = 355;
constexpr int16_t kNoFreeRoomText = 356;
constexpr int16_t kCargoTooBigText = 357;
constexpr int16_t kCargoNoFreeRoomText = 358;
constexpr int32_t kFeeBase = 50000;
constexpr int kLongestMissionText = 8190;
constexpr size_t kLongestSlotName = 127;
constexpr int16_t kLegalLimit = 32000;
constexpr uint16_t kAbortWhenDone = 0x0001;
constexpr uint16_t kAbortCostsFuel = 0x0008;
constexpr uint16_t kMapShowsSystem = 0x0100;
constexpr uint16_t kAutoAbortPays = 0x0002;
constexpr float kAbortFuel = 100.0f;
constexpr int16_t kEscortsPlayer = 1;

ActiveMission& M(int16_t slot) { return ActiveMissions[slot]; }
ActiveMissionState& State(int16_t slot) { return ActiveMissionStates[slot]; }

int16_t MissionID(int16_t slot) { return static_cast<int16_t>(M(slot).get(Mission::definition) + kFirstRecordID); }

}  // namespace

// DebugLogControlBitTest is given the name as a Pascal string: a length byte, then the characters
// without a terminating zero.
void LogMissionTransition(int16_t slot, const char* what, const char* expression)
{
    uint8_t name[kStringSize];
    const std::string text = M(slot).get(Mission::name);
    name[0] = static_cast<uint8_t>(text.size());
    std::memcpy(name + 1, text.data(), text.size());
    DebugLogControlBitTest(what, name, 1, MissionID(slot), expression);
}

void RunMissionExpression(int16_t slot, const char* what, SlotExpression field)
{
    // The expression is copied out of the slot, so its text stays intact even if running it
    // changes or refills that slot. The log line comes first, ahead of any lines from transitions
    // the expression causes.
    const std::string expression = M(slot).get(field);
    LogMissionTransition(slot, what, expression.c_str());
    SetControlBitsForMission(expression.c_str(), slot);
}

namespace {

// The abort expression of a slot runs once at a time: an abort of the same
// slot from within it would begin it again without end.
bool gAbortRunning[kActiveMissionCount];

// AbortMission and AutoAbortMission check the flag set here; it must be cleared after the run, or
// the slot could not run its abort expression again.
void RunAbortExpression(int16_t slot, const char* what)
{
    gAbortRunning[slot] = true;
    RunMissionExpression(slot, what, Mission::onAbort);
    gAbortRunning[slot] = false;
}

// Takes the sum as 32 bits so that it is limited before being narrowed: 31000 + 5000 = 36000 would
// not fit in 16 bits, and becomes 32000.
int16_t ClampLegal(int32_t record)
{
    return static_cast<int16_t>(std::clamp<int32_t>(record, -kLegalLimit, kLegalLimit));
}

void PassDays(int16_t days, int16_t id, const char* occasion)
{
    if (days <= 0) return;
    char line[128];
    Platform_SNPrintf(line, sizeof line, ": incrementing date %d days for mission %d %s post increment\n", days, id,
                      occasion);
    DebugLogDate(CurrentGameDate);
    DebugLogString(line);
    // Days pass one at a time through NewDay, so whatever a new day brings happens for each of
    // them.
    for (int16_t k = 0; k < days; ++k) NewDay();
}

// A reward of 10 adds 10 in the government's own systems, takes 5 in its enemies' and adds 5 in
// its allies'. Systems without a government or with an unrelated one keep their record. A negative
// reward turns all three round.
void RewardGovernmentSystems(int16_t govt, int16_t reward)
{
    if (!GovernmentInTable(govt)) return;
    for (int16_t s = 0; s < kSystemCount; ++s) {
        const int16_t g = SystemAt(s).government;
        int16_t& record = PlayerLegalRecord[s];
        if (g == govt) {
            record = ClampLegal(record + reward);
        } else if (g != -1) {
            // Enemies are tested before allies, so a government that counts as both loses. The
            // half is applied in floating point and the sum is then cut toward zero: a record of
            // 10 with a reward of 5 becomes 7 for an enemy and 12 for an ally.
            if (GovtsEnemies(g, govt))
                record = ClampLegal(static_cast<int32_t>(record - reward * 0.5));
            else if (GovtsAllied(g, govt))
                record = ClampLegal(static_cast<int32_t>(record + reward * 0.5));
        }
    }
}

// Whether the hold takes the tons: the ship's whole hold, then its free room,
// each refusal said with its own text.
bool CargoFits(int16_t tons, int16_t tooBigText, int16_t noRoomText)
{
    if (tons <= 0) return true;
    if (GetPlayerCargoSpace() < tons) {
        ShowListedMessage(kGameTexts, tooBigText);
        return false;
    }
    if (GetFreeCargoSpace() < tons) {
        ShowListedMessage(kGameTexts, noRoomText);
        return false;
    }
    return true;
}

// The preview system applies only while the accept text is shown and goes back to -1 afterwards.
// An open spaceport is redrawn first, unless the offer came in flight.
void ShowAcceptText(int16_t slot)
{
    MapPreviewSystem = PreviewSystemOf(M(slot));
    MapPreviewKeepsIcon = 1;
    if (SpaceportDialog != nullptr && !MissionOfferInFlight) DrawSpaceport();
    ShowMissionText(M(slot).get(Mission::acceptText), slot);
    MapPreviewSystem = -1;
}

// Ships of the mission go their own way.
void ReleaseMissionShips(int16_t slot)
{
    // Slot 0 is the player's own ship, so the search starts at 1.
    for (int16_t k = 1; k < kShipSlots; ++k) {
        ShipObject& ship = Ships[k];
        if (ship.active == 0 || ship.missionSlot != slot) continue;
        ship.missionSlot = -1;
        // A ship without a leader only loses its tie to the mission. One with a leader also gets
        // its class's AI type back and is sent off by AIHyperOut.
        if (ship.leader == -1) continue;
        if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
        ship.leader = -1;
        AIHyperOut(k);
        // With the spaceport open the ship is taken out at once instead of flying away.
        if (SpaceportDialog != nullptr) ship.active = 0;
    }
}

}  // namespace

bool IsMissionRunning(int16_t slot) { return ActiveMissionInUse(slot); }

bool IsDefinitionRunning(int16_t d)
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (ActiveMissionInUse(slot) && M(slot).get(Mission::definition) == d) return true;
    return false;
}

std::array<bool, kMissionCount> RunningDefinitions()
{
    std::array<bool, kMissionCount> running{};
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!ActiveMissionInUse(slot)) continue;
        const int16_t d = M(slot).get(Mission::definition);
        // The definition comes from slot data and is checked before it is used as an index.
        if (d >= 0 && d < kMissionCount) running[d] = true;
    }
    return running;
}

// Both refusals come before any change, so false leaves slots, credits and offers as they were.
// The cargo is checked against the prepared offer, since the slot is not filled yet.
bool BeginMission(int16_t d)
{
    if (d < 0 || d >= kMissionCount || ActiveMissions == nullptr) return false;
    const int16_t slot = FreeMissionSlot();
    if (slot == -1 || !CargoFits(MissionOffer[d].cargoQuantity, kNoRoomInShipText, kNoFreeRoomText)) return false;

    // A slot starts from zero: no bytes of an earlier mission reach the pilot file.
    ClearMissionSlot(slot);
    ActiveMission& m = M(slot);
    ActiveMissionState& state = State(slot);
    // Marked in use before the expression and the texts below, because the transitions they may
    // lead to ignore a slot that is not in use.
    state.set(MissionState::inUse, 1);
    m.set(Mission::name, PascalField(MissionNames[d], kMissionNameSize).substr(0, kLongestSlotName));
    CopyMissionIntoSlot(d, slot);
    m.set(Mission::definition, d);
    // Only a mission with a time limit gets a deadline, counted from today's date before the
    // accept expression runs.
    if (m.get(Mission::daysLeft) > 0) {
        GameDate deadline = state.get(MissionState::deadline);
        DateAfterDays(&deadline, m.get(Mission::daysLeft));
        state.set(MissionState::deadline, deadline);
    }
    state.set(MissionState::flags, m.get(Mission::flags));
    RunMissionExpression(slot, "beginning mission", Mission::onAccept);

    const int32_t payCode = m.get(Mission::payCode);
    // Pay codes below -50000 are a fee taken at the start, namely the part beyond 50000: -50250
    // costs 250, or 100 if the player holds only 100. ApplyMissionPay is not used here.
    if (payCode < -kFeeBase) {
        // The fee takes at most what the player holds.
        ChangePlayerCredits(-std::min<int64_t>(-(int64_t{payCode} + kFeeBase), Ships[0].credits));
        CargoPanelDirty = true;
    }
    if (m.get(Mission::acceptText) != -1) ShowAcceptText(slot);
    // Pickup mode 0 puts the cargo aboard at once, whether or not there is a text for it.
    if (m.get(Mission::pickupMode) == 0) {
        m.set(Mission::cargoAboard, 1);
        if (m.get(Mission::pickupText) != -1) {
            ShowMissionText(m.get(Mission::pickupText), slot);
            RedrawGameScreen();
        }
    }
    const int16_t dest = m.get(Mission::destStellar);
    // A mission without a destination counts as having reached it, and so does one whose
    // destination is the player's current navigation target when it is accepted in a mission
    // dialog.
    if (dest == -1 || (dest == Ships[0].navTarget && OpenMissionDialog != nullptr))
        state.set(MissionState::destinationDone, 1);
    if (!MissionOfferInFlight && OpenMissionDialog != nullptr) DropUnavailableOffers(d);
    // When the player is landed and the mission has no ships, no return stellar and no destination
    // left to reach, one with this flag ends right after it begins. BeginMission still returns
    // true.
    if (LandedAtStellar && !MissionOfferInFlight && (m.get(Mission::flags) & kAbortWhenDone) != 0 &&
        state.get(MissionState::destinationDone) != 0 && m.get(Mission::shipCount) == 0 &&
        m.get(Mission::returnStellar) == -1)
        AutoAbortMission(slot);
    MissionOfferRoll[d] = 0;
    return true;
}

// The success text is shown while the slot still holds the mission. Everything needed later is
// then copied to locals, and after the expression has run the slot is not read again.
void CompleteMission(int16_t slot)
{
    if (!ActiveMissionInUse(slot)) return;
    ActiveMission& m = M(slot);
    if (m.get(Mission::successText) != -1) ShowMissionText(m.get(Mission::successText), slot);
    // The success expression may begin a mission in this very slot: what this
    // one pays is read first.
    const int16_t days = m.get(Mission::daysOnEnd);
    const int16_t govt = m.get(Mission::missionGovt);
    const int16_t reward = m.get(Mission::legalReward);
    const int32_t payCode = m.get(Mission::payCode);
    const int16_t id = MissionID(slot);
    // Freed before the success expression, so that a mission begun by it can take this slot.
    // Clearing inUse after the run instead would end that new mission.
    State(slot).set(MissionState::inUse, 0);
    MissionSlotEnding[slot] = true;
    RunMissionExpression(slot, "mission success", Mission::onSuccess);
    MissionSlotEnding[slot] = false;
    PassDays(days, id, "completion");
    RewardGovernmentSystems(govt, reward);
    ApplyMissionPay(payCode);
    LastLandedStellar = -1;
}

// A stellar from a pilot file's slot may lie outside the table: no system.
int16_t PreviewSystemOf(const ActiveMission& m)
{
    return MissionPreviewSystem(static_cast<uint16_t>(m.get(Mission::flags)), m.get(Mission::destStellar),
                                m.get(Mission::returnStellar));
}

int16_t MissionPreviewSystem(uint16_t flags, int16_t destStellar, int16_t returnStellar)
{
    if ((flags & kMapShowsSystem) == 0) return -1;
    return StellarSystemIndex(destStellar != -1 ? destStellar : returnStellar);
}

// Changes only the government's own systems; unlike RewardGovernmentSystems it leaves enemies and
// allies alone.
void LowerLegalRecords(int16_t govt, int32_t loss)
{
    if (!GovernmentInTable(govt)) return;
    for (int16_t s = 0; s < kSystemCount; ++s)
        if (SystemAt(s).government == govt) PlayerLegalRecord[s] = ClampLegal(PlayerLegalRecord[s] - loss);
}

void FailMission(int16_t slot)
{
    if (!ActiveMissionInUse(slot)) return;
    ActiveMission& m = M(slot);
    RunMissionExpression(slot, "mission failure", Mission::onFailure);
    // The loss is half the completion reward in whole numbers, so a reward of 5 costs 2.
    LowerLegalRecords(m.get(Mission::missionGovt), m.get(Mission::legalReward) / 2);
    // Shown while the slot still holds the mission, so that its places are named.
    if (m.get(Mission::failureText) != -1) ShowMissionText(m.get(Mission::failureText), slot);
    State(slot).set(MissionState::inUse, 0);
    // AbortMission does not ask whether the slot is in use, so it still releases the ships and the
    // cargo here. Passing false keeps the abort expression from running after a failure.
    AbortMission(slot, false);
    LastLandedStellar = -1;
}

// Runs the failure expression but, unlike FailMission, shows no text and leaves the legal records
// alone. If the mission cannot be aborted the slot stays in use, marked failed.
void QuickFailMission(int16_t slot)
{
    if (!ActiveMissionInUse(slot)) return;
    RunMissionExpression(slot, "quick mission failure", Mission::onFailure);
    State(slot).set(MissionState::failed, 1);
    if (M(slot).get(Mission::canAbort) == 1) AbortMission(slot, false);
    LastLandedStellar = -1;
}

// The abort expression runs while the slot still holds the mission, and only then are the cargo
// and the in-use mark cleared. Calls with runAbortExpression off are let through even while that
// expression is running.
void AbortMission(int16_t slot, bool runAbortExpression)
{
    if (!MissionSlotInTable(slot) || (runAbortExpression && gAbortRunning[slot])) return;
    ReleaseMissionShips(slot);
    if (runAbortExpression) RunAbortExpression(slot, "aborting mission");
    M(slot).set(Mission::cargoAboard, 0);
    State(slot).set(MissionState::inUse, 0);
    LastLandedStellar = -1;
}

// Applies the days, the fuel cost and the pay while the slot is still filled, then leaves the
// clean-up to AbortMission. It passes false there because the abort expression has already run.
void AutoAbortMission(int16_t slot)
{
    if (!ActiveMissionInUse(slot) || gAbortRunning[slot]) return;
    RunAbortExpression(slot, "auto-aborting mission");
    PassDays(M(slot).get(Mission::daysOnEnd), MissionID(slot), "auto-abort");
    if ((M(slot).get(Mission::flags) & kAbortCostsFuel) != 0) {
        // Costs 100 fuel but stops at zero: 250 becomes 150, and 60 becomes 0.
        Ships[0].fuel = std::max(Ships[0].fuel - kAbortFuel, 0.0f);
        FuelPanelDirty = true;
    }
    // This bit is tested in flags2, while the fuel bit above is tested in flags.
    if ((M(slot).get(Mission::flags2) & kAutoAbortPays) != 0) ApplyMissionPay(M(slot).get(Mission::payCode));
    AbortMission(slot, false);
}

void DateAfterDays(GameDate* out, int16_t days)
{
    if (days <= 0) return;
    GameDate date = CurrentGameDate;
    // Stepping a copy of today's date day by day leaves month and year ends to AdvanceDate, and
    // the current date itself does not move.
    for (int16_t k = 0; k < days; ++k) AdvanceDate(&date);
    out->year = date.year;
    out->month = date.month;
    out->day = date.day;
}

// Counts in every slot, running or not, and stops at 0. Reaching 0 has no further effect here.
void CountDownMissionDays()
{
    if (ActiveMissions == nullptr) return;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        const int16_t days = M(slot).get(Mission::daysLeft);
        if (days > 0) M(slot).set(Mission::daysLeft, static_cast<int16_t>(days - 1));
    }
}

bool MissionShipEscortsPlayer(int16_t slot)
{
    return ActiveMissionInUse(slot) && M(slot).get(Mission::shipCode) == kEscortsPlayer;
}

bool CheckMissionCargoSpace(int16_t, int16_t tons)
{
    if (tons <= 0) return true;
    if (!CargoFits(tons, kCargoTooBigText, kCargoNoFreeRoomText)) return false;
    // Reached only when a positive load fits; the cargo panel is then marked for redrawing and the
    // player's attributes are updated.
    CargoPanelDirty = true;
    UpdatePlayerAttributes();
    return true;
}

// Uses the shared TextWorkBuffer, so a briefing loaded there earlier is gone afterwards.
void ShowMissionText(int16_t descID, int16_t slot)
{
    ShowGameCursor();
    TextWorkBuffer[0] = 0;
    LoadDescription(TextWorkBuffer, kTextWorkBufferSize, descID);
    ExpandMissionText(false, slot);
    // Text beyond 8190 characters is cut off: up to 8191 are copied, and the last of those is then
    // overwritten by the terminating zero.
    Platform_StrNCopy(MessageDialogText, TextWorkBuffer, kLongestMissionText + 1);
    MessageDialogText[kLongestMissionText] = 0;
    ShowMessageDialog(false, false, true);
}
