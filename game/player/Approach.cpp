#include "game/player/Approach.h"

#include "platform/Forbidden.h"

int16_t ApproachStellar = -1;
int16_t ApproachCount = -1;
