// The shipyard of a stellar: in buy mode the player trades the ship in for a
// new class and names it; in hire mode (opened from the bar) a ship of the
// chosen class joins as a hired escort for a tenth of its price. A double
// click or the Info button shows the class's ship information. Game thread
// only.
#pragma once

#include <cstdint>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kShipyardDialogID = 1004;
constexpr int16_t kShipyardBackground = 8501;

// ShipyardMode: set by the caller before DoShipyard.
constexpr int16_t kShipyardBuyMode = 0;
constexpr int16_t kShipyardHireMode = 1;
extern int16_t ShipyardMode;

enum : int16_t {
    kShipyardBuyItem = 1,  // Hire in hire mode
    kShipyardMapItem = 3,
    kShipyardPlayerInfoItem = 4,
    kShipyardGridItem = 5,
    kShipyardDescriptionItem = 6,
    kShipyardDoneItem = 7,
    kShipyardPictureItem = 8,  // also reported when a mission offer is due
    kShipyardFiguresItem = 9,
    kShipyardInfoItem = 10,
    kShipyardMissionsItem = 11,
    kShipyardScrollUpItem = 12,
    kShipyardScrollDownItem = 13,
};

// A second click on the same cell within this many ticks opens the sheet.
constexpr uint32_t kShipyardDoubleClickTicks = 15;
constexpr int kShipyardDescriptionSize = 8192;

struct ShipyardState {
    DialogRecord* dialog;  // ShipyardDialog: null when closed
    int16_t scroll;        // ShipyardScroll: list index of the first cell
    int16_t cell;          // ShipyardCell: 0..19, -1 none
    int16_t selection;     // ShipSelection: the selected class, -1 none
    bool canBuy;           // CanBuyShip
    int16_t lastClickCell;
    uint32_t lastClickTicks;
    DecodedImage* background;
    DecodedImage* largePicture;
    int16_t largePictureID;
    // The picture of the selected class's description, kept when it loads so
    // that a mission offer's description cannot replace it before the sheet.
    int16_t descriptionPictureID;
    int16_t savedNavMode;
    int16_t savedNavTarget;
    char description[kShipyardDescriptionSize];
};
extern ShipyardState Shipyard;

// Runs the shipyard of the stellar landed on in the current ShipyardMode.
void DoShipyard();
bool ShipyardFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawShipyard();
// Sets CanBuyShip for the selection.
void ShipyardCanBuy();

// Prices at the stellar landed on.
int32_t ShipyardPrice(int16_t shipClass);
int32_t ShipyardTradeIn();
int32_t ShipyardCost(int16_t shipClass);
int32_t ShipyardHireFee(int16_t shipClass);
// The number of classes listed.
int16_t ShipyardListCount();

// Item 1: the purchase or the hire of the selection, or the refusal sound.
// True when the shipyard is to be left.
bool ShipyardBuyOrHire();
// The name question's prompt for the class (length-prefixed, at most 255
// characters) and its default name.
void ShipNamePrompt(int16_t shipClass, uint8_t* prompt);
void DefaultShipName(int16_t shipClass, uint8_t* name);
// The player's ship becomes the class, named by the length-prefixed name:
// the trade-in credited, the price charged, the outfits and weapons replaced
// by the class's defaults, and shield, armour and fuel full.
void PurchaseShip(int16_t shipClass, const uint8_t* name);
// A hired escort of the class made at the stellar landed on, then its fee
// charged; false (nothing charged) when no slot was free.
bool HireEscort(int16_t shipClass);

// A click on the cell at the tick: true when it completes a double click on
// that same cell. The click is remembered either way.
bool ShipyardDoubleClick(int16_t cell, uint32_t ticks);
// The cell's class selected (-1 clears): the description loaded, the picture
// item's preview restarted and the flags recomputed.
void SelectShipyardCell(int16_t cell);

ButtonBarState ShipyardBarState();
void PlayShipyardRefusal();
