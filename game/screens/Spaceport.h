// The spaceport: the hub screen while the player is landed on a stellar.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

struct Stellar;

// The stellar landed on; the trade screens read its fields.
extern Stellar* LandedStellar;
// That stellar's index in the stellar table; the player's navigation target
// when no spaceport has set one, -1 for none.
int16_t LandedStellarIndex();
// The open spaceport dialog, null when closed.
extern DialogPtr SpaceportDialog;
// The price factors of this stellar's ranks: they stay until the next landing.
extern float OutfitPriceFactor;
extern float ShipPriceFactor;
// Set by the outfitter after a trade and by the shipyard after a purchase:
// game days pass on leaving.
extern bool OutfitTraded;
extern bool ShipBought;
// The stellar offers the mission computer; recomputed on entry and on every
// filter call.
extern bool MissionComputerAllowed;

// The frame picture and the stellar's landscape, loaded before the spaceport
// opens.
void LoadSpaceportPicture(int16_t stellar);
// Runs the spaceport of the stellar until the player leaves.
void DoSpaceport(int16_t stellar);
// The spaceport composed in its dialog buffer and copied to the window.
void DrawSpaceport();
// The spaceport's events: keys and presses become the item they stand for.
bool SpaceportFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// Every open landed screen (spaceport, shipyard, outfitter, mission dialog)
// drawn again, then the dialogs stacked above them.
void RedrawPlanetDialogs();
