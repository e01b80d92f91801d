// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

#include "game/screens/Movies.h"
#include "toolbox/Dialogs.h"

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// The escort-orders panel redrawn into its frame.
void DrawEscortOrdersPanel();

// The mission information screen.
void DoMissionInfoDialog();

// The hail screens of a ship and of a stellar; the boarding screen of the
// player's target.
void DoHailShip(int16_t slot);
void HailPlanet(int16_t stellar);
void DoBoarding();
