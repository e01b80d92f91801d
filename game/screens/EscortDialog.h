// The escort dialog (DLOG 1022): hailing one of the player's own escorts
// shows what it is and costs, and releases it or flags it for an upgrade or
// a sale at the next shipyard. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kEscortDialog = 1022;
constexpr int16_t kEscortCloseItem = 1;
constexpr int16_t kEscortReleaseItem = 2;
constexpr int16_t kEscortUpgradeItem = 3;
constexpr int16_t kEscortSellItem = 4;
constexpr int16_t kEscortFiguresItem = 10;
constexpr int16_t kEscortPictureItem = 11;
constexpr int16_t kEscortHeaderItem = 12;

struct EscortDialogState {
    DialogRecord* dialog;
    int16_t escort;  // ship slot
    DecodedImage* picture;
    DecodedImage* frame;
    bool canUpgrade;  // its class has an upgrade class that is available
    bool canSell;     // not a paid hire
};
extern EscortDialogState EscortScreen;

void DoEscortDialog(int16_t slot);
// The escort leaves the player's service: it takes its share of the cargo,
// its class's own AI and jumps out. A release here and a dismissal in a hail
// both end so.
void ReleaseEscort(int16_t slot);

// The escort's two flags worked out for the slot.
void SetEscortFlags(int16_t slot);
// An answered item of the open dialog: release, or toggle the upgrade or
// the sale flag (each clears the other). True when the dialog closes.
bool AnswerEscortItem(int16_t item);

void DrawEscortDialog();
bool EscortDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
