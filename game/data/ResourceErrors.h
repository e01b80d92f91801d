// The alerts that report resource problems, with their texts from STR# 140
// (what failed) and STR# 141 (the common error codes).
//
// Game thread only.
#pragma once

#include <cstdint>

// What failed: the index of its text in STR# 140.
constexpr int16_t kResourceMissing = 1;  // also a sprite copy that could not be made
constexpr int16_t kRunLengthLoad = 2;
constexpr int16_t kPictureLoad = 3;
constexpr int16_t kRunLengthConversion = 4;
constexpr int16_t kColourIconLoad = 5;
constexpr int16_t kColourTableLoad = 6;

// The resource alert with the kind's text, the ID and the code's text; the
// game goes on. Nothing for code 0. Gives the alert's result (0 when none).
int16_t ResourceErrorAlert(int16_t kind, int16_t resourceID, int16_t code);
// Text `kind` of STR# 140 in the fatal alert, then the program ends.
[[noreturn]] void FatalResourceError(int16_t kind);
