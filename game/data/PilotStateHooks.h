// The pilot's state that the folders above keep, as the world reset, the
// player's set-up and the starting characters write it: the kill score, the date texts, the star map's centre, the calendar and the
// per-pilot resets, and the game's random generator. The flow installs them
// at start-up; until then the pointers lead to scratch storage of their own,
// a draw is the middle of its range and the resets do nothing.
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct PilotStateHooks {
    int32_t* killScore;
    // The date texts, kDateAffixSize bytes each.
    char* datePrefix;
    char* dateSuffix;
    Point* starMapCenter;
    // The game's one random generator: 0..n-1 for n >= 1 (0 reseeds it from
    // the clock), and its reseeding with a test's seed.
    int16_t (*randomInt)(int16_t n);
    void (*seedRandom)(uint32_t seed);
    // The flight hints are over; the voice cues' drift percentages start
    // afresh.
    void (*endHints)();
    void (*resetDrift)();
    // Today's date (250 years on), the pilot names, the screens' remembered
    // selections.
    void (*resetGameDate)();
    void (*resetPilotNames)();
    void (*clearScreenSelections)();
    // The status bar's layout without an ïntf; the game loop's frame timer.
    void (*setDefaultStatusBar)();
    void (*startFrameTimer)();
    // The starfield's stars placed afresh; the stellars' dominated flags
    // follow the records.
    void (*initStarfield)();
    void (*refreshDominatedFlags)();
};

// Every member must be set; null restores the defaults.
void SetPilotStateHooks(const PilotStateHooks* hooks);
const PilotStateHooks& GetPilotStateHooks();
