// The player's hyperspace jump: the distance test, the jump key with its
// braking, spool-up and departure, the alignment and streak, the ready
// notice, the abort, and the arrival in the new system. The player's handler
// runs the steps in its own order. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Set once the spool-up has finished: its sound ended or its time passed.
extern bool JumpReady;

// The system the chosen link leads to, or -1 when no link is chosen or the
// link or its system lies outside the tables.
int16_t JumpDestination(const ShipObject& ship);
// The ship may start a jump from where it is: the current system holds no
// stellar but gates and wormholes, or the ship is beyond the jump distance.
bool PastJumpDistance(const ShipObject& ship);
// The bearing on the map from one system to the other (both in the table).
int16_t MapBearing(int16_t from, int16_t to);

// The hyperspace steps of the player's handler, in the order it runs them:
// the heading towards a chosen destination and the jump key with the
// spool-up (true on the frame of arrival: the handler returns), then the
// alignment and streak, then the jump-ready notice. autoTurn is the
// handler's auto-turn of this frame.
void JumpHeading(ShipObject& ship, bool& autoTurn);
bool HandleJumpKey(ShipObject& ship, bool& autoTurn);
void JumpAlignment(ShipObject& ship);
void JumpReadyNotice(ShipObject& ship);
// How far the ship's jump has gone: the streak's speed, below 0 while the
// spool-up still runs and above 0 once the ship is on its way out.
float JumpProgress(const ShipObject& ship);
// A running jump ends early: the ship is disabled. Nothing when no jump runs.
void AbortJump(ShipObject& ship);

// The ship comes out of hyperspace in the destination system (further along
// the plotted route when its outfits allow): the days of the trip pass,
// escorts that cannot follow stay behind, the system is filled and
// announced. Nothing when no destination is chosen.
void ArriveFromHyperspace(ShipObject& ship);
