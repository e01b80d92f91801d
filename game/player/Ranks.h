// Ranks the player holds: gaining and losing them with their side effects,
// and their daily salaries. Game thread only.
#pragma once

#include <cstdint>

// The rank the player shows, -1 none.
extern int16_t CurrentRank;

// Gaining a rank may drop the player's other ranks of its government (flag 1)
// or only those of lower weight (flag 0x10); losing it likewise (flags 2 and
// 0x20). Ranks with flag 8 are never dropped that way. Indexes outside the
// table do nothing.
void ActivateRank(int16_t rank);
void DeactivateRank(int16_t rank);

// Each held rank with a salary pays it while the cash is below its cap (a cap
// of 0 or less: always); the cash never falls below 0.
void PayRankSalaries();
