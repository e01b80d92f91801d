// The price of an outfit or ship at the stellar landed on.
#pragma once

#include <cstdint>

// The price after the stellar's factor and the tech levels of the item and
// the stellar.
int32_t TradePrice(int32_t price, float factor, int16_t itemTech, int16_t stellarTech);

// The product of the price modifiers of the player's ranks whose government
// is allied with the stellar's (the same one counts); 1.0 for a stellar of no
// government.
float RankPriceFactor(int16_t stellarGovernment);
