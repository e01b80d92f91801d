// The active-missions dialog (DLOG 1012): the player's running missions that
// are not quiet, the selected one's briefing, its abort and its system on the
// star map. Opened by the mission-info key in flight and on the landed screens.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/ListBox.h"
#include "toolbox/Pictures.h"

constexpr int16_t kMissionInfoDialogID = 1012;
constexpr int16_t kMissionInfoPicture = 8517;

enum : int16_t {
    kMissionInfoCloseItem = 1,
    kMissionInfoListItem = 2,
    kMissionInfoHeaderItem = 3,
    kMissionInfoBriefingItem = 4,
    kMissionInfoAbortItem = 5,
    kMissionInfoMapItem = 6,  // the star-map key's answer; no place of its own
    kMissionInfoDateItem = 7,
};

// The dialog while it is open, else null: the other screens' filters test it
// so that the mission-info key does not open it twice.
extern DialogPtr MissionInfoDialog;
// The slot each list row shows, -1 beyond the last row.
extern int16_t MissionInfoRows[kActiveMissionCount];
// The selected row, -1 none.
extern int16_t MissionInfoSelection;
// The selected mission may be aborted; off without a selection.
extern bool MissionInfoCanAbort;
// The list and PICT 8517 (null when missing) while the dialog is open.
extern ListRecord* MissionInfoList;
extern DecodedImage* MissionInfoPicture;

// Runs the dialog; nothing while the screen is faded out.
void DoMissionInfoDialog();
// MissionInfoRows and the list made afresh over item 2, row 0 selected.
void BuildActiveMissionList();
bool MissionInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawMissionInfoDialog();

// The rows that show a mission.
int16_t MissionInfoRowCount();
// The row selected (-1, or a row without a mission: none), its briefing
// loaded into TextWorkBuffer and MissionInfoCanAbort set from its mission.
void SelectMissionInfoRow(int16_t row);
// The abort button: nothing selected sounds the refusal; a mission that may
// not be aborted stays; otherwise it ends (its government's systems first
// marking the player down when it says so) and the list is made again.
// False when no mission is left, so that the dialog closes.
bool AbortSelectedMission();

// Close always; abort enabled by a selection that may be aborted, pressable
// by any selection.
ButtonBarState MissionInfoBarState();
