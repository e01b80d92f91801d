// The quantity dialog: how many units to buy or sell, or how much to stake.
// Game thread only.
#pragma once

#include <cstdint>

enum class QuantityMode : int16_t { Buying = 0, Selling = 1, Staking = 2 };

// Offers maximum and runs dialog 1003 until the player accepts a number from
// 0 to maximum or cancels: the number, 0 when cancelled or when the dialog
// cannot be made.
int32_t AskQuantity(int32_t maximum, QuantityMode mode);

// What the action button makes of the typed text (length-prefixed).
enum class QuantityCheck : uint8_t {
    Accepted,   // *value is the quantity
    Empty,      // refused; the field is cleared
    NotDigits,  // refused; the field keeps only its digits
    TooLarge,   // refused; the field takes the maximum
};
// Corrects text in place when it is refused. Numbers too long for 32 bits
// count as too large rather than wrapping round to a small one.
QuantityCheck CheckQuantity(uint8_t* text, int32_t maximum, int32_t* value);
