// How two governments stand towards each other, from their class lists and
// flags. Government arguments are table indexes; -1 is no government, and any
// other value outside the table is treated like it. Game thread only.
#pragma once

#include <cstdint>

// A government with this flag stands apart: allied with and hostile to no one.
constexpr uint16_t kGovtFlagNeutral = 0x800;
// A government with this flag is hostile to everyone it is not allied with.
constexpr uint16_t kGovtFlagAttacksAll = 0x0001;

// True when a and b are the same (also -1 and -1), or when some class of one
// is among the other's ally classes.
bool GovtsAllied(int16_t a, int16_t b);

// True when some class of one is among the other's enemy classes (this wins
// over an alliance), or when they are not allied and either is attacks all.
bool GovtsEnemies(int16_t a, int16_t b);
