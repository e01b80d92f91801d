// How two governments stand towards each other, from their class lists and
// flags. Government arguments are table indexes; -1 is no government, and any
// other value outside the table is treated like it. Game thread only.
#pragma once

#include <cstdint>

// A government with this flag stands apart: allied with and hostile to no one.
constexpr uint16_t kGovtFlagNeutral = 0x800;
// A government with this flag is hostile to everyone it is not allied with.
constexpr uint16_t kGovtFlagAttacksAll = 0x0001;

// Whether the government has the flag; false for no government or an index
// outside the table.
bool GovernmentHasFlag(int16_t government, uint16_t flag);

// True when a and b are the same (also -1 and -1), or when some class of one
// is among the other's ally classes.
bool GovtsAllied(int16_t a, int16_t b);

// True when some class of one is among the other's enemy classes (this wins
// over an alliance), or when they are not allied and either is attacks all.
bool GovtsEnemies(int16_t a, int16_t b);

// True when a and b are the same, or list one class at the same position of
// their class lists.
bool GovtsSameClass(int16_t a, int16_t b);

// One of the two privileges (which 0 or 1) the player's active ranks give
// with the government; false outside the tables.
bool GetGovtClassFlag(int16_t government, int16_t which);

// The ship's government stands apart (kGovtFlagNeutral); false for a slot
// outside the table or before the table exists.
bool ShipGovtStandsApart(int16_t slot);
