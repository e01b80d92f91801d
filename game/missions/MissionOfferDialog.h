// The offer of one mission to the player: its offer text with an optional
// picture and movie, accept and refuse buttons (or one, when the mission
// cannot be refused), and side trips to the star map, the player information
// and the active missions. Offered by the bar, the spaceport and the trade
// screens, and by ships in flight through hail and board. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/Records.h"
#include "game/screens/ButtonBars.h"
#include "game/screens/TextPane.h"
#include "toolbox/Dialogs.h"

constexpr int16_t kOfferDialog = 1016;
constexpr int16_t kOfferPictureDialog = 1020;
constexpr int16_t kOfferAcceptItem = 1;
constexpr int16_t kOfferRefuseItem = 2;
constexpr int16_t kOfferTextItem = 3;
constexpr int16_t kOfferMapItem = 4;
constexpr int16_t kOfferPlayerInfoItem = 5;
constexpr int16_t kOfferSingleItem = 6;
constexpr int16_t kOfferMissionsItem = 7;
constexpr int16_t kOfferPictureItem = 8;
constexpr int16_t kOfferUpItem = 9;
constexpr int16_t kOfferDownItem = 10;
constexpr TextPaneItems kOfferPaneItems{kOfferTextItem, kOfferPictureItem, kOfferUpItem, kOfferDownItem};

// False when the definition's flags have 0x0004: the offer has one button.
extern bool OfferRefusable;
// The labels of the offer buttons, length-prefixed.
extern uint8_t AcceptButtonText[256];
extern uint8_t RefuseButtonText[256];
// The offer's dialog, text box, frames, picture and scroll flags.
extern TextPane OfferText;

// 0 refused (also for a definition outside 0..999 or a dialog that cannot be
// made), 1 accepted and begun, -1 accepted but the mission could not begin.
int16_t OfferMission(int16_t definition);

bool OfferDialogFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawMissionOfferDialog();

// What the refuse button does, read with the button texts.
struct OfferRefusal {
    int16_t textID;  // dësc shown on refusal, -1 none
    char expression[kExpressionSize];
};
// The button texts from the definition's resource: a text whose first
// character is not a letter (or a missing resource) gives STR# 150 #50 (#27
// when the offer cannot be refused) for accept and #51 for refuse. Each is cut
// to 31 characters.
void SetOfferButtonTexts(int16_t definition, OfferRefusal* refusal);
// The offer buttons as wide as the wider text in font 0 at 12 plus 40 (100
// when that text is narrower than 60 or wider than 32727): item 1 keeps its
// left edge, item 2 its right edge, item 6 its centre.
void LayOutOfferButtons(DialogRecord* dialog);
// The bar's state: the offer buttons enabled and labelled with the texts,
// the arrows by the scroll flags (hidden when the text fits), the refuse
// button hidden when the offer cannot be refused.
ButtonBarState OfferBarState();
