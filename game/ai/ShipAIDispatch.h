// The AI's entry point: once per frame for every AI ship in the player's
// system. Game thread only.
#pragma once

#include <cstdint>

// Special cases, the cloak, the decision step (thinned to one frame in
// AIThinningLevel unless force) and the behaviour step.
void HandleShipAI(int16_t slot, bool force);
// Raises or lowers the ship's cloak by its class's wishes.
void AIUpdateCloak(int16_t slot);

// Set by an asteroid miner's AI pass: the asteroid drawing then brings an
// asteroid into slot 0 for it. The frame update clears it each step.
extern bool AsteroidSlotZeroRequest;
