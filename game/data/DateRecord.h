// A calendar date as the records, the starting characters and the pilot keep
// it, and the size of the pilot's date texts.
#pragma once

#include <cstdint>

struct GameDate {
    int16_t year;
    int16_t month;  // 1-12
    int16_t day;    // 1-31
};

// The pilot's date prefix and suffix hold at most 15 characters each.
constexpr int kDateAffixSize = 16;
