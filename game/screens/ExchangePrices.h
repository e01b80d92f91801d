// The prices of the commodity exchange at the stellar landed on: worked out
// once when the screen opens and fixed for that visit. Rows 0..5 are the six
// standard commodities, row 6 a special good the stellar buys dearly and row 7
// one it sells cheaply. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/ObjectInit.h"

struct Disaster;
struct Stellar;

constexpr int kExchangeRows = 8;
constexpr int16_t kDearGoodRow = 6;
constexpr int16_t kCheapGoodRow = 7;

// The stellar (an index) whose prices these are, -1 none.
extern int16_t ExchangeStellar;
// The selected row, -1 when no row has a price.
extern int16_t ExchangeRow;
// 0 not traded, 1 low, 2 medium, 4 high.
extern int16_t CommodityLevel[kCommodityCount];
// Credits a ton; 0 for a row not traded here.
extern int16_t ExchangePrice[kExchangeRows];
// The special goods of rows 6 and 7, -1 none.
extern int16_t ExchangeJunk[2];

// 1.25; 1.1 for a player wanted in the stellar's system (when the stellar
// has a government); 1.5 when the player dominates the stellar.
float ExchangeSpread(const Stellar& stellar);

// Levels, prices and the special goods of the stellar (an index), and the
// first priced row selected.
void WorkOutExchangePrices(int16_t stellar);

bool RowPriced(int16_t row);
// The first priced row from row 0 downwards, -1 none.
int16_t FirstPricedRow();

// A disaster running at the stellar: the first in table order (the report),
// or the last that moves the commodity (the one whose price stands); null
// when none.
const Disaster* FirstDisasterAt(int16_t stellar);
const Disaster* DisasterMoving(int16_t stellar, int16_t commodity);

// The game text (STR# 2002 entry) of the row's level word: scarce or glut
// while a disaster moves the commodity, else low, medium or high; row 6
// always high and row 7 always low. 0 for none.
int16_t ExchangeLevelText(int16_t row);
