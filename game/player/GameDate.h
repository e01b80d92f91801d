// The game's calendar date.
#pragma once

#include "game/data/DateRecord.h"

// Today in the game.
extern GameDate CurrentGameDate;

// The game's today becomes the local date, 250 years on.
void ResetGameDate();
