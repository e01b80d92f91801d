// The player's dossier: ship, cargo, record and licences, in four panes. The
// three prose panes are composed once when it opens and the dialog grows to
// the longest of them. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

constexpr int16_t kPlayerInfoDialogID = 1017;
constexpr int16_t kPlayerInfoDoneItem = 1;
constexpr int16_t kPlayerInfoFirstPaneItem = 2;  // panes 1-4 are items 2-5
constexpr int16_t kPlayerInfoPaneItem = 6;
constexpr int16_t kPlayerInfoJettisonItem = 7;

// The panes: 1 status, 2 cargo, 3 outfits, 4 ranks and special items.
constexpr int16_t kStatusPane = 1;
constexpr int16_t kCargoPane = 2;
constexpr int16_t kOutfitsPane = 3;
constexpr int16_t kRanksPane = 4;

// The open dossier, null when closed; other screens test it before opening
// the dossier by key.
extern DialogPtr PlayerInfoDialog;
extern int16_t PlayerInfoPane;

// The prose of panes 2-4 (cargo, outfits, ranks and special items),
// zero-terminated and cut to fit.
constexpr int kPlayerInfoTextSize = 4096;
constexpr int kPlayerInfoTexts = 3;
extern char PlayerInfoText[kPlayerInfoTexts][kPlayerInfoTextSize];

// Runs the dossier; it does not open while faded, while the player's jump
// timer is not exactly 0 or while the player's ship is dying.
void DoPlayerInfo();
bool PlayerInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawPlayerInfo();
// Composes the three prose texts from the player's state.
void BuildPlayerInfoText();
