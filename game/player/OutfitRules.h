// Outfit rules that depend on the ship class an outfit goes into; the
// outfit's mass and price in a class come with the records.
#pragma once

#include <cstdint>

#include "game/data/OutfitCosts.h"

// What the shipyard gives for the player's ship: a quarter of the class's
// price and half of what every owned outfit that does not stay behind is
// worth (held at the largest 32-bit value, never below 0).
int32_t GetShipTradeInValue();
