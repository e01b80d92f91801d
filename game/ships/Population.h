// Which ships fly in the player's system: the system is emptied when the
// player leaves (the escorts travel along), filled on arrival, and topped up
// once per full frame while the player stays. Game thread only.
#pragma once

#include <cstdint>

// Frames until the hired freighters' fleet is decided; the player's handler
// sets it on every arrival and take-off; -1 once decided.
extern int16_t FreighterFleetCountdown;

// Frees slots 1..63. Without clearAll the player's working escorts stay. A
// freed extra mission ship or stellar defender is owed to its mission or
// stellar again. The second argument is not used.
void ClearSystemShips(int16_t clearAll, int16_t unused);

// The system's ships on the player's arrival: the escorts behind the player,
// the missions' special ships, the initial traffic and the system's persons.
// refit restores the escorts and gives mission escorts the player's heading.
void PopulateSystem(int16_t systemIndex, bool refit);

// An escort of the player (leader 0) made ready to fly on beside the player.
void PrepareArrivingEscort(int16_t slot, bool refit);

// One more ship of random traffic arriving from hyperspace or a gate; its
// slot, or -1 (a fleet gives -1 too).
int16_t AddRandomTraffic(int16_t systemIndex);

// Once per full frame: the missions' delayed ships, random traffic, one
// stellar defender and the hired freighters' fleet.
void UpdateMissionShips(int16_t systemIndex);
