// The payment dialog (DLOG 1008) the hails ask a price through: accept, or
// decline, where the first decline may instead haggle the price down once.
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kPaymentDialog = 1008;
constexpr int16_t kPaymentAcceptItem = 1;
constexpr int16_t kPaymentDeclineItem = 2;
constexpr int16_t kPaymentTextItem = 3;
// What callers pass as the chance to haggle.
constexpr int16_t kHaggleChance = 35;

struct PaymentState {
    DialogRecord* dialog;
    DecodedImage* frame;
    bool haggle;     // the next decline haggles instead
    int16_t answer;  // 1 accepted, 2 declined, 0 none yet
};
extern PaymentState Payment;

// The dialog over HailState.askedPrice: 1 accepted, 2 declined, 0 when the
// dialog could not be made or the quit flag closed it.
int16_t AskPayment(int16_t haggleChance);
// The bribe price asked: 1 paid, 0 declined (the next price of this hail is
// 1000 dearer), -1 the player cannot afford it (nothing paid).
int16_t OfferBribe();

// An answered item of the open payment: accepting closes with 1; declining
// haggles the price to three quarters in whole hundreds the first time it
// may, else closes with 2. True when the dialog closes.
bool AnswerPayment(int16_t item);
// The dialog's text: the ask, the price and the money word.
void PaymentText(uint8_t* out);
