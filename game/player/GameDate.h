// The game's calendar date.
#pragma once

#include <cstdint>

struct GameDate {
    int16_t year;
    int16_t month;  // 1-12
    int16_t day;    // 1-31
};

// Today in the game.
extern GameDate CurrentGameDate;

// The game's today becomes the local date, 250 years on.
void ResetGameDate();
