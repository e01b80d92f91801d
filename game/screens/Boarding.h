// Boarding a disabled ship (DLOG 1011): what can be taken from it, the odds
// of capturing it, and the capture that keeps it as an escort or takes it
// over. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kBoardingDialog = 1011;
constexpr int16_t kBoardingLeaveItem = 1;
constexpr int16_t kBoardingCargoItem = 2;
constexpr int16_t kBoardingMoneyItem = 3;
constexpr int16_t kBoardingAmmoItem = 4;
constexpr int16_t kBoardingInfoItem = 5;
constexpr int16_t kBoardingFuelItem = 6;
constexpr int16_t kBoardingCaptureItem = 7;
constexpr int16_t kConfirmationDialog = 1018;

struct BoardingPlunderRecord {
    int16_t cargoCommodity;  // 0..5, -1 none
    int16_t cargoAmount;
    int32_t money;             // -1 none
    int16_t ammunitionWeapon;  // -1 none
    int16_t ammunitionCount;
    int16_t fuel;
    int16_t captureOdds;  // percent, 0..75
};
extern BoardingPlunderRecord BoardingPlunder;

struct BoardingState {
    DialogRecord* dialog;
    DecodedImage* frame;
    int16_t boarded;       // the ship slot
    int32_t selfDestruct;  // percent chance after a plunder action
    bool plundered;        // an action ran since the last roll
    bool closes;
};
extern BoardingState Boarding;

// Fills BoardingPlunder for the ship slot.
void ComputeBoardingPlunder(int16_t slot);
// The odds part of it alone.
int16_t CaptureOdds(int16_t slot);
// A person's booty outfit when the dialog opens: how many of the outfit the
// player gets for a drawn count (bounded by the room left under its maximum
// and by free mass; 0 none).
int16_t BootyFits(int16_t outfit, int32_t count);

// An answered item of the open dialog.
void AnswerBoardingItem(int16_t item);
// The confirmation DLOG 1018: true takes the ship over, false keeps it as
// an escort.
bool AskCaptureChoice();

void DrawBoarding();
bool BoardingFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
