// The player's combat rating (KillScore): kills raise it, and other ships'
// boldness is drawn against it. Game thread only.
#pragma once

#include <cstdint>

constexpr int32_t kMaxKillScore = 10000000;

// A kill worth points: small ones count 1, others a fifth of their worth
// (truncated). A score already past its top is set back to it instead.
void AddKills(int16_t points);
// True with a chance that grows with the rating (one draw).
bool RollCombatRating();
