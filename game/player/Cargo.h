// Price levels of the stellars and the player's hold: the space of the ship,
// its outfits and its hired freighters, and what fills it. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// 0 not traded, 1 low, 2 medium, 4 high: the lowest set bit of the
// commodity's group of the stellar's flags.
int16_t CommodityPriceLevel(int16_t commodity, uint32_t flags);
// The player's ship and cargo outfits; negative outfits shrink it.
int16_t GetPlayerCargoSpace();
// The player's hold and those of the hired freighters, at most 32000.
int16_t GetFleetCargoSpace();
// The ship's commodities; for the player also mission cargo and goods.
int16_t GetCargoUsed(int16_t slot);
// Room left; mission cargo must fit in the player's own hold.
int16_t GetFreeCargoSpace();
// The player carries a commodity, a special good or a mission's cargo; the
// second form counts only missions whose second cargo flag is set.
bool PlayerHasCargo();
bool PlayerHasAnyCargo();
// The running mission in the slot has its cargo in the hold: cargo aboard,
// a cargo type and a quantity of 0 or more; with secondFlag also its second
// cargo flag.
bool MissionCargoHeld(int16_t m, bool secondFlag);
// The ship leaving the fleet takes its share of the player's cargo.
void TransferCargoShare(int16_t slot);
// A hired freighter of the player's: in use, follows the player as an
// escort, is no mission ship, and its class is a trader.
bool IsHiredFreighter(const ShipObject& ship);
