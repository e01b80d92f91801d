// What the player's outfits add to the ship beyond its flight figures, and
// the jump rules of every ship. Game thread only.
#pragma once

#include <cstdint>

// The player owns an outfit of the kind; false for every other ship. The
// afterburner is always there in debug mode; it, the radar and the density
// scanner (heavy ships framed on the radar) are cached until
// ResetPlayerShipCaches.
bool PlayerHasAutoEject(int16_t slot);
bool ShipHasAfterburner(int16_t slot);
bool PlayerHasDensityScanner(int16_t slot);
bool PlayerHasRadar(int16_t slot);

// Days one jump takes: 1, one more for a class mass above 99 and one more
// above 199, plus the player's outfits that lengthen it; at least 1.
int16_t GetJumpDays(int16_t slot);
// The squared distance from the system's centre beyond which a jump may
// start: (1000 + the player's outfits' change)^2, 0 when that sum is
// negative.
float GetJumpDistance(int16_t slot);
// The player's class's free outfit space less the mass of every owned
// outfit; at least 0.
int32_t GetFreeMass();

// The signed low 16 bits of packed as x, the high 16 bits as y.
void PointFromShorts(int32_t packed, float* x, float* y);
