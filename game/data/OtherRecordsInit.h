// Empty values of the records that InitOtherRecords (UniverseLoading.h)
// resets. Game thread only.
#pragma once

#include "game/data/Records.h"

// Strength 100, spin factor 1.0, the grey debris colour of the screen depth,
// no cargo, fragments or explosion.
void EmptyAsteroidType(AsteroidType& type);
