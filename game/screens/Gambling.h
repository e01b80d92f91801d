// The bar's cup game: the player stakes money on one of four cups and wins
// four times the stake when the prize is under it. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kGamblingDialog = 1023;
constexpr int16_t kGamblingDoneItem = 1;
constexpr int16_t kGamblingRulesItem = 2;
constexpr int16_t kFirstCupItem = 3;
constexpr int kCupCount = 4;
constexpr int kCupLooks = 4;

struct GambleState {
    DialogRecord* dialog;
    DecodedImage* frame;
    DecodedImage* cups[kCupLooks][kCupCount];  // [look][cup]
    int16_t result;                            // the prize's cup while shown, -1 none
    int16_t choice;                            // the cup played, -1 none
    int16_t previous;                          // the last game's prize cup; -1 at the first game of a bar visit
    int16_t games;                             // played in this dialog
    int32_t stake;
};
extern GambleState Gamble;

// Runs the game until the player is done or quits.
void DoGambling();

// The stake of the next game: min(cash, 1000), or with Alt held what the
// quantity dialog gives up to min(cash, 10000).
int32_t GamblingStake();
// A cup pressed: plays a game on it with the stake when no result shows,
// else covers the cups again.
void PressCup(int16_t cup, int32_t stake);
// Where the prize lies for a game on the cup: a first draw that repeats the
// previous game's place is drawn again away from it and from the cup, so
// such a game is lost. Counts the game.
int16_t DrawPrizeCup(int16_t cup);

void DrawGambling();
bool GamblingFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
