// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// The movie of the given name (length-prefixed) played full screen; the
// landed screens' dialogs drawn again.
void PlayMovieFullScreen(const uint8_t* name, bool doubleSize, bool fade);
void RedrawPlanetDialogs();
// The escort-orders panel redrawn into its frame.
void DrawEscortOrdersPanel();

// The player information and mission information screens.
void DoPlayerInfo();
void DoMissionInfoDialog();

// The spaceport screens of the stellar the player has landed on.
void DoSpaceport(int16_t stellar);
// The picture of the stellar's spaceport, loaded for its screens.
void LoadSpaceportPicture(int16_t stellar);
// The movie of a description record, played full screen.
void PlayDescMovie(int16_t descId);
// The hail screens of a ship and of a stellar; the boarding screen of the
// player's target.
void DoHailShip(int16_t slot);
void HailPlanet(int16_t stellar);
void DoBoarding();
