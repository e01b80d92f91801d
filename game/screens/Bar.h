// The spaceport bar: news, gambling, escorts for hire and mission offers.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/screens/ButtonBars.h"
#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kBarDialog = 1013;
constexpr int16_t kBarPictureDialog = 1021;
constexpr int16_t kBarLeaveItem = 1;
constexpr int16_t kBarGamblingItem = 2;
constexpr int16_t kBarNewsItem = 3;
constexpr int16_t kBarHireItem = 5;
constexpr int16_t kBarOfferItem = 6;
constexpr int16_t kBarTextItem = 7;
constexpr int16_t kBarPictureItem = 8;
// The answers of the star-map, player-information and mission-list keys.
constexpr int16_t kBarMapItem = 8;
constexpr int16_t kBarInfoItem = 9;
constexpr int16_t kBarMissionsItem = 10;

constexpr int kBarDescriptionSize = 8192;

struct BarState {
    DialogRecord* dialog;
    char description[kBarDescriptionSize];
    DecodedImage* picture;  // the description's picture, or null
    DecodedImage* frame;
    // The player's navigation, restored after the star map.
    int16_t savedTarget;
    int16_t savedMode;
};
extern BarState BarScreen;

// Runs the bar until the player leaves or quits.
void DoBar();

// The dialog's draw routine and filter.
void DrawBar();
bool BarFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
// Leave, gambling and news always; hiring while an escort can be hired.
ButtonBarState BarBarState();
