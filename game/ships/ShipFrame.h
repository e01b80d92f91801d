// What the steps of one ship's frame share: the ship, its class, and the
// facts taken once at the start of the frame. Only for the ship update's
// own files.
#pragma once

#include <cstdint>

struct ShipClass;
struct ShipObject;

struct ShipFrame {
    int16_t slot;
    ShipObject& ship;
    const ShipClass& shipClass;
    float step;
    bool fullCharge;
    bool disabled;
    bool cloaked;
    bool countWaiting;
    float topSpeed;
    int16_t turnDirection;  // +1 clockwise, -1 anticlockwise, 0 not turning
};

// A disabled ship drifts; an escort leaves the player, any other may repair
// itself and perhaps join the player.
void RunDisabledShip(ShipFrame& f);
// A person's ship keeps its strength and may hail the player.
void RunPersonShip(ShipFrame& f);
// The jump out of the system once the ship faces its jump heading.
void RunJumpOut(ShipFrame& f);
// Thrust, the arrival's slowdown, banking, engine glow and queued secondary
// fire, while the ship is free to fly.
void RunFlight(ShipFrame& f);
// The countdown of a dying ship with its pods and explosions.
void RunDyingShip(ShipFrame& f);
// A dying ship's pod bay launches once.
void RunPodLaunch(ShipFrame& f);
