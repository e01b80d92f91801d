// Hailing a stellar (DLOG 1009): landing requests and bribes, tribute
// demands, domination and release. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Dialogs.h"

constexpr int16_t kHailStellarDialog = 1009;
constexpr int16_t kStellarCloseItem = 1;
constexpr int16_t kStellarLandingItem = 2;
constexpr int16_t kStellarTributeItem = 3;
constexpr int16_t kStellarTextItem = 4;
constexpr int16_t kStellarSpriteItem = 5;
constexpr int16_t kStellarHeaderItem = 6;

// The combat rating below which a demand is laughed off.
constexpr int32_t kTributeRating = 12800;

struct StellarHailState {
    DialogRecord* dialog;
    int16_t stellar;
    uint8_t description[256];  // the stellar's kind, length-prefixed
};
extern StellarHailState StellarHail;

// The hail's set-up before its dialog: variant, quote seed, bribe price,
// description, landing refusal, bribability and the opening text.
void PrepareStellarHail(int16_t stellar);
// The two requests; the landing request tells whether the dialog closes.
bool AnswerLanding(int16_t stellar);
void AnswerTribute(int16_t stellar);
// The stellar may not be dominated (second flags 0x20).
bool StellarUndominatable(int16_t stellar);

void DrawHailStellar();
bool HailStellarFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
