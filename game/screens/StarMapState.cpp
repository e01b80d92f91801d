/*
 * Gives the shared map state its values before the first opening: no dialog, no pictures, no
 * selection and no mission systems.
 */
#include "game/screens/StarMapState.h"

#include "platform/Forbidden.h"

DialogRecord* StarMapDialog = nullptr;
double MapScale = 0.5625;
int16_t MapSelectedSystem = -1;
int16_t MapPreviewSystem = -1;
uint8_t MapPreviewKeepsIcon = 0;
int16_t MapMissionSystems[kMapMissionSystemCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Starts at 1 because entry 0 of the route is its start.
int16_t RouteNext = 1;
DecodedImage* NebulaPictures[kNebulaCount][kNebulaPicturesEach] = {};
DecodedImage* StarMapBackground = nullptr;
