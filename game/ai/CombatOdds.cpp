#include "game/ai/CombatOdds.h"

#include "platform/Forbidden.h"

// Placeholder bodies: replaced by the real ones before this lands.
void CalcAIOdds(int16_t) {}
bool CallReinforcements(int16_t, bool) { return false; }
void AIRallyDefenders(int16_t, int16_t) {}
