// Description text (dësc resources), plain STR resources and the string
// tables filled at start-up.
//
// A dësc is a zero-terminated MacRoman text, optionally followed by a graphic
// ID (i16), a 32-byte movie name (zero-terminated when shorter) and flags
// (u16), all big-endian. The text is read only within the resource.
#pragma once

#include <cstdint>

#include "toolbox/Strings.h"

// The trailing fields of the last description loaded.
extern int16_t DescGraphicID;
extern uint8_t DescMovieName[33];  // length-prefixed, at most 32 characters
extern uint16_t DescFlags;

// Set by the data loader when any l33t resource is open.
extern bool LeetSpeakOn;

// The buffer in which descriptions are expanded and control-bit expressions
// evaluated; the game's text code works in it, nothing keeps text there.
constexpr int kExpressionBufferSize = 8192;
extern char ExpressionBuffer[kExpressionBufferSize];
// The governments named by the last rank tokens of each kind in the text the
// conditional text last expanded; -1 none.
extern int16_t RankTokenGovt;
extern int16_t ShortRankTokenGovt;

// The game's conditional text, which lives above the toolbox: the game
// installs it at start-up, and it expands ExpressionBuffer in place. Null
// removes it: descriptions are then copied as they are.
void SetConditionalTextHook(void (*expandConditionalText)());

// out (outSize bytes, never ExpressionBuffer) receives the description's
// text, expanded, as a C string cut to fit. A missing resource gives an empty text, an empty movie
// name and graphic 0; the flags keep their value.
void LoadDescription(char* out, int32_t outSize, int16_t descID);

// Copies the STR resource (a length-prefixed string) into out (kStringSize
// bytes); false, with out unchanged, when it does not exist.
bool GetString(int16_t strID, uint8_t* out);

// The string tables filled at start-up by LoadStartupStrings, each entry a
// length-prefixed string.
using StartupString = uint8_t[kStringSize];
extern StartupString CommodityNames[256];       // STR 9000 + k, else STR# 4000
extern StartupString FurtherCommodityNames[6];  // STR 9400 + k, else STR# 4003
extern StartupString CargoNames[256];           // STR 9100 + k, else STR# 4001
extern StartupString DistressTexts[20];         // STR# 5003: a disabled ship's call for help
extern StartupString LegalStatusNames[18];      // STR# 134
extern StartupString CombatRatingNames[11];     // STR# 138
extern StartupString StringTable9200[256];      // STR 9200 + k, else STR# 4002
extern StartupString TonLabel;                  // STR# 2002 entry 1
extern StartupString TonsLabel;                 // STR# 2002 entry 2
extern StartupString CreditLabel;               // STR# 2002 entry 32: one credit
extern StartupString CreditsLabel;              // STR# 2002 entry 33: several credits
extern char CreditLabelText[kStringSize];       // the same as C strings
extern char CreditsLabelText[kStringSize];
extern StartupString StatusLabels[8];           // STR# 2002 entries 3 .. 10
extern StartupString ShieldLabels[6];           // STR# 2002 entries 11 .. 16
extern StartupString ArmourAndCrewLabels[3];    // STR# 2002 entries 16 .. 18
extern StartupString InfoTabAndJumpLabels[10];  // STR# 2002 entries 22 .. 31

void LoadStartupStrings();
