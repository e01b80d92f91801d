// What one hail knows: the ship or stellar hailed, this hail's comm variant
// and price mood, the prices, the texts shown, and the flags the answers
// read. The ship and stellar hails, the payment dialog and the escort dialog
// share it; every hail prepares it anew. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/Pictures.h"

struct Government;
struct ShipObject;

struct HailStateRecord {
    int16_t hailedShip;   // ship slot, -1 none (a stellar hail)
    int16_t commVariant;  // 0..4: which of the five wordings of every message
    int32_t bribePrice;   // the next bribe or paid service
    int32_t askedPrice;   // shown and haggled in the payment dialog
    float priceFactor;    // this hail's price mood, 0.30..1.70
    uint8_t canBeBribed;
    uint8_t quietGovernment;  // no request button, the request key ignored
    uint8_t dismissed;        // the hailed ship leaves the player's service on closing
    uint8_t landingRefused;
    uint8_t tributeDemanded;
    uint8_t commText[256];     // length-prefixed
    uint8_t chatterText[256];  // the greeting prepared for this hail
    uint8_t governmentName[256];
    uint8_t className[256];
    DecodedImage* hailPicture;
    DecodedImage* framePicture;
    int16_t paymentKind;  // 2: the player pays
};
extern HailStateRecord HailState;

// Drawn from 0..2047 whenever the player's ship target changes; a stellar
// hail sets it to -1. The greeting's quotes are picked with it.
extern int16_t QuoteSeed;
// 0..99 drawn at the first hail of the navigation target, -1 after the
// target changes and for a new pilot, 0 after a declined landing bribe.
extern int16_t StellarBribeRoll;

// The hail dialogs' sounds: a pressed request or answer, a dialog closing or
// an action succeeding, a refusal, a hail opening.
constexpr int16_t kHailButtonSound = 151;
constexpr int16_t kHailDoneSound = 152;
constexpr int16_t kHailRefusalSound = 153;
constexpr int16_t kHailOpenSound = 154;
void PlayHailSound(int16_t id);

// The government's record; null outside the table.
const Government* HailGovernment(int16_t g);

// RandomInt over a count computed from money, which can pass what a draw
// takes: the count is kept within 1..32767.
int16_t RandomBelow(int64_t n);

// Ship message m (0..37 in STR# 3000, from 38 on in STR# 3001) and stellar
// message m (STR# 3002), in this hail's variant, as the comm text.
void SetCommText(int16_t m);
void SetStellarCommText(int16_t m);
// The comm text followed by more (cut at 255 characters).
void AppendCommText(const uint8_t* more, int32_t length);

// The price mood of a ship hail: (RandomInt(41) + 80) / 100, then 0.5 less
// when RandomInt(5) is 0, else 0.5 more when a second RandomInt(5) is 0.
float DrawPriceFactor();
// A ship's bribe for a player holding cash: 1000..20000 in thousands; with
// dearer (government flag 0x8000) a second, dearer price is drawn after the
// first and replaces it.
int32_t ShipBribePrice(int32_t cash, float factor, bool dearer);
// A stellar's landing bribe: 1000..900000 in thousands.
int32_t StellarBribePrice(int32_t cash, bool dearer);

// Called by the player's handler every frame after the targeting keys: a new
// ship target draws the quote seed; a new ship or navigation target lets the
// next stellar hail roll for a bribe again.
void NoteTargetChange(const ShipObject& player);
// A new pilot: no roll yet, targets as they are now.
void ResetHailTargets();
