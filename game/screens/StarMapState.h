// The star map's state, kept for the whole run and shared by the map screen,
// its drawing, the government overlay and the flight view's navigation map
// panel. The map is centred on StarMapCenter (h the universe x, v the y).
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int kMapMissionSystemCount = 32;
constexpr int kNebulaPicturesEach = 7;
constexpr int16_t kFirstNebulaPicture = 9500;
constexpr int16_t kStarMapBackgroundPicture = 8509;

// The map dialog (DLOG 2000) while it is open, else null.
extern DialogRecord* StarMapDialog;
// Universe units per screen pixel.
extern double MapScale;
// -1 none; shared with the navigation map panel.
extern int16_t MapSelectedSystem;
// A mission's system shown by the mission screens; -1 none.
extern int16_t MapPreviewSystem;
extern uint8_t MapPreviewKeepsIcon;
// The systems of the running missions, -1 empty.
extern int16_t MapMissionSystems[kMapMissionSystemCount];
// Where the next shift-click hop goes in the plotted route.
extern int16_t RouteNext;
// Loaded while the map is open: each defined, explored nebula's pictures
// (null where missing) and the dialog's background.
extern DecodedImage* NebulaPictures[kNebulaCount][kNebulaPicturesEach];
extern DecodedImage* StarMapBackground;
