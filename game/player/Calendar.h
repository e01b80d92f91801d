// The calendar of whole days and the daily passes that change the world.
// Game thread only.
#pragma once

#include <cstdint>

struct GameDate;

// Adds one day (29 February in every year divisible by 4). Returns the length
// of the month the date was in before the step.
int16_t AdvanceDate(GameDate* date);

// One game day: the date, crons, mission day counters, tribute, disasters,
// stellars, systems, rank salaries and the daily rolls of classes and outfits,
// in that order.
void NewDay();
