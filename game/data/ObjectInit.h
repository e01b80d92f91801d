// The empty state of the universe before loading. Game thread only.
#pragma once

#include <cstdint>

// The base values of the six standard commodities (the trade screens' prices).
constexpr int kCommodityCount = 6;
extern int32_t CommodityValues[kCommodityCount];

// Gives every record table its empty values and the one-time defaults: ship
// slots, classes, outfits, stellars, systems and the other record types
// (records past the last loaded resource keep this state), the run-time
// pools, the commodity values, the interface font and the status bar's
// standard layout; then draws the mission rolls, sets the date 250 years on
// from today and starts the game loop's frame timer.
void InitObjects();

// The default records again in every stellar, system and person slot reached
// so far (RecordTables.h); the slots not reached hold them already, as far as
// any reader can tell.
void ResetReachedSlots();

// Every shot and every beam gone at once (a new system, a landing).
void ClearShots();
void ClearBeams();
