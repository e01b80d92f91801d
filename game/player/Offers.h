// What a stellar's shipyard, outfitter and bar offer today: the ship classes
// and outfits its tech levels allow, that passed today's availability rolls,
// whose require bits and availability tests hold, one per unique display
// key, in display order. Game thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game/data/RecordTables.h"

// Class indexes on offer, in display order; -1 after the last.
extern std::array<int16_t, kShipClassCount> ShipyardList;
// Outfit indexes on offer, in display order; -1 after the last.
extern std::array<int16_t, kOutfitCount> OutfitterList;

// Set by the bar while it lists escorts for hire: the shipyard list then
// follows the classes' hire availability instead of their shipyard one.
extern bool EscortHireMode;

// Fills ShipyardList for the stellar; leaves it as it is for a stellar
// outside the table.
void BuildShipyardList(int16_t stellar);

// Fills OutfitterList for the stellar; true when the list differs from the
// one it replaces, and for a stellar outside the table (the list is left as
// it is). An owned outfit on offer stays in stock for the rest of the day.
bool BuildOutfitterList(int16_t stellar);
