// How the player's ship flies: the flight keys turned into turning, thrust,
// banking and the afterburner, the systems that recharge, and the motion
// with its per-axis speed caps. The player's handler runs these steps in
// its own order; every rate is per frame step unless it says otherwise.
// Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// The largest magnitude of vx and of vy; the top speed but while the
// afterburner burns and for a while after.
extern float SpeedCapX;
extern float SpeedCapY;
// Set during the frame when the afterburner burns.
extern bool AfterburnerOn;

// What the keys asked of the ship this frame. autoTurn: the ship turns by
// itself towards its desiredHeading (the face-target key, reverse, the
// hyperspace braking). turn: +1 it turned clockwise, -1 anticlockwise.
struct FlightTurn {
    bool autoTurn = false;
    int16_t turn = 0;
};

// Not jumping means a jump timer of 0 or less (an aborted jump's -1 too).
bool IsJumping(const ShipObject& ship);

// While the ship is held to another's motion after an impact: each axis
// closes on the partner's (or on rest, when matched to itself) by a quarter
// of the acceleration a frame; the match ends with its partner or 30 ticks
// after it began.
void MatchMotion(ShipObject& ship);

// The reverse key, then the turn: towards desiredHeading while auto-turning
// (never snapping onto it), else by the turn keys; the heading wrapped into
// 0..360.
void SteerShip(ShipObject& ship, FlightTurn& turn);
// The afterburner key: AfterburnerOn for this frame.
void CheckAfterburner(ShipObject& ship);
// The thrust key and the engine glow it brings.
void ThrustShip(ShipObject& ship);
// Banking classes lean into the turn and show their banked frames.
void BankShip(ShipObject& ship, const FlightTurn& turn);
// Shield and armour recharge.
void RegenerateShip(ShipObject& ship);
// Special motion's speed and glow, then the per-axis caps and the move.
void MoveShip(ShipObject& ship);
// The afterburner's push and fuel while it burns; the caps falling back to
// the top speed when it does not.
void BurnAfterburner(ShipObject& ship);
// Fuel made by the ship, and the tank's limit.
void RegenerateFuel(ShipObject& ship);
