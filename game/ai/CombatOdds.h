// How a fight grows: a rolling estimate of each ship's odds, the system's
// defence fleet called in, and warships turned on an attacker. Game thread
// only.
#pragma once

#include <cstdint>

// Enemy strength over the ship's own side's, into its aiOdds.
void CalcAIOdds(int16_t slot);
// Whether the system's reinforcement fleet is now on its way; force ignores
// the retreat threshold.
bool CallReinforcements(int16_t slot, bool force);
// The warships and interceptors on the victim's side attack the attacker.
void AIRallyDefenders(int16_t victim, int16_t attacker);
