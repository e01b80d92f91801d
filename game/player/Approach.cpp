#include "game/player/Approach.h"

#include "platform/Forbidden.h"

int16_t ApproachStellar = -1;
int16_t ApproachCount = -1;
int16_t LastLandedStellar = -1;
int16_t CurrentStellar = -1;
bool StationFlag = false;
bool LandedAtStellar = false;
bool PlayerMoved = false;
