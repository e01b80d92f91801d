/*
 * Runs the modal dialog of running missions: it opens the list, answers items until close or a
 * confirmed quit, then frees what it made. The map item borrows the star map to point at the
 * selected mission's system. The abort item goes through AbortSelectedMission, whose false result
 * ends the loop as if close had been hit. Rows, selection and abort permission are globals shared
 * with the filter and the draw routine, so the list must be rebuilt after a mission ends.
 */
#include "game/missions/ActiveMissionsDialog.h"

#include "game/data/Records.h"
#include "game/flow/GameFlags.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/FlightSounds.h"
#include "game/player/GateTravel.h"
#include "game/player/StatusPanels.h"
#include "game/screens/DialogStep.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapState.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kOpenSound = 151;
constexpr int16_t kCloseSound = 152;
constexpr uint16_t kSoundPriority = 1;
// Aborting such a mission marks the player down with its government.
constexpr uint16_t kAbortAngersGovernment = 0x0040;
constexpr int32_t kAbortPenaltyFactor = 5;

// Not over the mission computer or an offer: their own map is in use.
void ShowSelectionOnMap(DialogRecord* dialog)
{
    if (OpenMissionDialog != nullptr) return;
    MapPreviewSystem = -1;
    MapPreviewKeepsIcon = 0;
    // The selection is a row, not a slot: MissionInfoRows turns it into the slot. With nothing
    // selected the preview stays at -1.
    if (MissionInfoSelection != -1)
        MapPreviewSystem = PreviewSystemOf(ActiveMissions[MissionInfoRows[MissionInfoSelection]]);
    GateMode = false;
    DoStarMap();
    if (SpaceportDialog != nullptr) DrawSpaceport();
    // The preview is global, so it is cleared before the dialogs are drawn again; otherwise the
    // next map would still point at this mission.
    MapPreviewSystem = -1;
    MapPreviewKeepsIcon = 1;
    InvalDialog(dialog);
    RedrawDialogs(false);
}

// Looks at slots, not list rows, so a running mission that the list leaves out still counts.
bool AnySlotInUse()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (ActiveMissionInUse(slot)) return true;
    return false;
}

void RunMissionInfo(DialogRecord* dialog)
{
    int16_t item = 0;
    while (item != kMissionInfoCloseItem && !QuitConfirmed) {
        ModalDialogStep(dialog, MissionInfoFilter, &item, nullptr);
        if (item == kMissionInfoMapItem) {
            ShowSelectionOnMap(dialog);
        } else if (item == kMissionInfoAbortItem && !AbortSelectedMission()) {
            // No mission is left, so the item is turned into close and the loop ends by its own
            // condition.
            item = kMissionInfoCloseItem;
        }
    }
}

}  // namespace

bool AbortSelectedMission()
{
    if (MissionInfoSelection == -1) {
        PlayFlightSound(kRefusalSound, kSoundPriority);
        if (MissionInfoDialog != nullptr) {
            DrawButtonBar(MissionInfoDialog, kActiveMissionsButtonBar, MissionInfoBarState(), -1);
            ShowDialogBuffer(MissionInfoDialog);
        }
        return true;
    }
    if (!MissionInfoCanAbort) return true;
    const int16_t slot = MissionInfoRows[MissionInfoSelection];
    const ActiveMission& m = ActiveMissions[slot];
    // Done before AbortMission, because m refers to the slot itself and the abort ends what it
    // holds. A legalReward of 10 passes 50 to LowerLegalRecords.
    if ((m.get(Mission::flags) & kAbortAngersGovernment) != 0)
        LowerLegalRecords(m.get(Mission::missionGovt), m.get(Mission::legalReward) * kAbortPenaltyFactor);
    AbortMission(slot, true);
    DrawCargoPanel();
    if (!AnySlotInUse()) return false;
    BuildActiveMissionList();
    // The rebuild selects row 0. Clearing that makes a second press of abort sound the refusal
    // instead of ending the next mission.
    SelectMissionInfoRow(-1);
    if (MissionInfoDialog != nullptr) InvalDialog(MissionInfoDialog);
    return true;
}

void DoMissionInfoDialog()
{
    if (ScreenFaded) return;
    PlayFlightSound(kOpenSound, kSoundPriority);
    DialogRecord* dialog = GetNewDialog(kMissionInfoDialogID, DrawMissionInfoDialog, MissionInfoFilter);
    if (dialog == nullptr) return;
    MissionInfoDialog = dialog;
    MissionInfoPicture = GetPicture(kMissionInfoPicture);
    FlushEvents(0, 0);
    BuildActiveMissionList();
    SelectMissionInfoRow(0);
    InvalDialog(dialog);
    RedrawDialogs(false);

    RunMissionInfo(dialog);

    // The list goes before its dialog, and each global is nulled once freed, since other code
    // reads null as closed.
    LDispose(MissionInfoList);
    MissionInfoList = nullptr;
    DisposeDialog(dialog);
    MissionInfoDialog = nullptr;
    KillPicture(MissionInfoPicture);
    MissionInfoPicture = nullptr;
    RedrawBehindDialogs(true);
    PlayFlightSound(kCloseSound, kSoundPriority);
}
