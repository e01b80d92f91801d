// The spaceport's mission computer (DLOG 1006): the missions on offer at this
// stellar's computer, the selected one's name and briefing, and today's date.
// The player accepts one mission at a time; the spaceport opens the computer
// again after each, so that the list is rebuilt. Game thread only.
#pragma once

#include <cstdint>

#include "game/missions/MissionRecords.h"
#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/ListBox.h"
#include "toolbox/Pictures.h"

constexpr int16_t kMissionComputerDialog = 1006;
constexpr int16_t kMissionComputerPicture = 8505;
constexpr int16_t kComputerAcceptItem = 1;
constexpr int16_t kComputerListItem = 2;
constexpr int16_t kComputerScrollItem = 3;  // the strip right of the list
constexpr int16_t kComputerBriefingItem = 4;
constexpr int16_t kComputerNameItem = 5;
constexpr int16_t kComputerMapItem = 6;
constexpr int16_t kComputerCloseItem = 7;
constexpr int16_t kComputerHeaderItem = 8;
constexpr int16_t kComputerPlayerInfoItem = 9;
constexpr int16_t kComputerMissionsItem = 10;
constexpr int16_t kComputerDateItem = 11;

// Set when a mission was accepted and begun; the spaceport clears it before
// each run and runs the computer again while it is set. A run that starts
// with it set and finds nothing to show closes without a word.
extern bool MissionComputerReopen;
// The selected row of the list, -1 none; rows follow offer list 0.
extern int16_t MissionComputerSelection;

struct MissionComputerState {
    DialogRecord* dialog;
    ListRecord* list;
    DecodedImage* picture;  // drawn over the whole dialog; null without it
};
extern MissionComputerState MissionComputer;

// Runs the computer until the player closes it or a mission begins.
void DoMissionComputer();
// The list over item 2: one row per entry of offer list 0, row 0 selected.
void BuildMissionComputerList();
bool MissionComputerFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// The dialog's draw routine.
void DrawMissionBriefing();

// The definition's name, its tokens filled in for its offer (at most 250
// characters); empty for an index outside the table.
void ComputerMissionName(int16_t definition, char (&out)[kMissionNameSize]);
// The selected definition, -1 none.
int16_t SelectedComputerMission();
// The row becomes the selection (-1 none): its briefing is loaded into
// TextWorkBuffer and expanded, and the list shows it.
void SelectComputerRow(int16_t row);
// The selected mission's briefing into TextWorkBuffer, expanded; empty with
// nothing selected.
void LoadComputerBriefing();
// Accept while a mission is selected; close always.
ButtonBarState MissionComputerBarState();
