// The outfitter of a stellar with one: the outfits on offer in the trading
// grid, buying and selling them by the unit for the player's ship, with the
// selected outfit's picture, price, mass figures and description. Game thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"

constexpr int16_t kOutfitterDialogID = 1002;
constexpr int16_t kOutfitterPicture = 8502;
constexpr int16_t kFirstOutfitPicture = 6000;
constexpr int16_t kFirstOutfitDescription = 3000;
constexpr int kOutfitDescriptionSize = 4096;
constexpr int16_t kOutfitterTexts = 2002;

enum : int16_t {
    kOutfitterDoneItem = 1,
    kOutfitterMapItem = 2,
    kOutfitterSellItem = 4,
    kOutfitterGridItem = 5,
    kOutfitterDescriptionItem = 6,
    kOutfitterBuyItem = 7,
    kOutfitterPictureItem = 8,  // also reported when a mission offer is due
    kOutfitterInfoItem = 9,
    kOutfitterScrollUpItem = 10,
    kOutfitterScrollDownItem = 11,
    kOutfitterMissionsItem = 13,
};

// The open outfitter dialog, null when closed.
extern DialogPtr OutfitterDialog;
// The list index shown in the first cell (a multiple of 4), the selected cell
// (-1 none) and its outfit (-1 none).
extern int16_t GridScroll;
extern int16_t GridCell;
extern int16_t OutfitSelection;
// Whether Buy and Sell apply to the selection; the button bar reads them.
extern bool CanBuyOutfit;
extern bool CanSellOutfit;
// The stellar has neither a tech level nor a special one: Buy is not shown.
extern bool OutfitterNoTech;
extern char OutfitDescription[kOutfitDescriptionSize];
// The player's outfit counts when the outfitter opened: units above them
// were bought during this visit.
extern std::array<int16_t, kOutfitCount> OutfitEntryCounts;

// Opens, runs and closes the outfitter of the stellar landed on. Called by
// the spaceport.
void DoOutfitter();
bool OutfitterFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawOutfitter();

// On leaving: the outfits that last only the visit are dropped, then fuel,
// shield and armour are held to the ship's new maxima.
void SettleOutfitsOnLeaving();

// Whether the player may buy one unit of the outfit here now.
bool OutfitCanBuy(int16_t outfit);

// Shared by the outfitter's files.
// How many outfits the list holds.
int16_t ListedOutfits();
// The selection's Buy and Sell flags worked out again (both false without
// one).
void UpdateOutfitterFlags();
// The selection taken from the grid's scroll and cell, and its description
// loaded or emptied.
void SelectGridOutfit();
// Nothing selected, the grid at its start, both flags off and no description;
// after the offer list changed.
void ClearOutfitterSelection();
// One row of the grid up or down, the selection kept on its outfit while it
// stays in view.
void ScrollOutfitter(bool down);
ButtonBarState OutfitterBarState();
// The background and the selection's large picture, held while the screen
// is open.
void LoadOutfitterPicture();
void ReleaseOutfitterPictures();

// The offer list built again after a trade: when it changed, the selection is
// cleared. True when it has become empty.
bool RenewOutfitterList();
// A trade is shown: the dialog redrawn, the day's trade noted, the flags, the
// status bar and the buttons brought up to date.
void ShowOutfitTrade();

// The most the option key offers to buy of the outfit: what the cash pays
// for, within its maximum and the ship's limit (a limit of 0 or less is
// none), at most 32000.
int32_t OutfitBuyLimit(int16_t outfit);

// Buy and sell the selection, the option key asking how many. True when the
// offer list has become empty and the outfitter must close.
bool BuyOutfit(bool askQuantity);
bool SellOutfit(bool askQuantity);
// One action of n units of the selection, after the quantity is known.
bool BuyOutfitUnits(int32_t n);
bool SellOutfitUnits(int32_t n);
