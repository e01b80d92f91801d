// Where a person may appear, by the system code of its record. Game thread
// only.
#pragma once

#include <cstdint>

// -1 any system; 0..127 the system index; 128..9999 the system ID;
// 10000..14999 the system's government + 10000; 15000..19999 a government
// allied with the system's; 20000..24999 any government but code - 20000;
// 25000..29999 a government hostile to the system's. The government codes
// need a system with a government.
bool SystemCodeMatches(int16_t code, int16_t systemIndex);
