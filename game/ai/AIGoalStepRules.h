// The pieces of the goal step shared by its files: one function per goal,
// each returning true when the goal step ends with it, and the distance and
// motion tests every goal uses. Game thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/data/ShipObject.h"
#include "platform/Truncate.h"

// Steps of the travel goals.
bool GoStelStep(int16_t slot);
bool GoHGateStep(int16_t slot);
bool EmergeStep(int16_t slot);
bool HypOutStep(int16_t slot);
bool HypPrStep(int16_t slot);
bool DefRetStep(int16_t slot);
// Steps of the fights.
bool FightShStep(int16_t slot);
bool PlunderStep(int16_t slot);
// Steps of the services to another ship.
bool InspectStep(int16_t slot);
bool RefuelStep(int16_t slot);
bool RepairStep(int16_t slot);
// Steps of the errands.
bool UnPlunderStep(int16_t slot);
bool GoHomeStep(int16_t slot);
bool FlyPrStep(int16_t slot);
bool ProtectStep(int16_t slot);
bool WaitStep(int16_t slot);
bool JumpInStep(int16_t slot);
bool AtkAsterStep(int16_t slot);
bool DestStelStep(int16_t slot);
bool ScoopStep(int16_t slot);
bool HiJackStep(int16_t slot);

// The first weapon the class carries that may fire at a stellar now: shots,
// not beams or bays; -1 none.
int16_t StellarWeapon(int16_t slot);

// Both axis distances at most d: the goals measure per axis, not by radius.
inline bool WithinAxes(double dx, double dy, int32_t d) { return std::fabs(dx) <= d && std::fabs(dy) <= d; }
inline bool WithinAxes(const ShipObject& a, const ShipObject& b, int32_t d)
{
    return WithinAxes(double{a.x} - b.x, double{a.y} - b.y, d);
}
// A limit worked out in floats is truncated toward zero.
inline int32_t Limit(double value) { return TruncToInt32(value); }

// Below this speed on both axes a ship counts as stopped.
constexpr float kSlowSpeed = 0.35f;
inline bool IsSlow(const ShipObject& ship)
{
    return std::fabs(ship.vx) < kSlowSpeed && std::fabs(ship.vy) < kSlowSpeed;
}
// Within 1000 units of the system's centre a ship cannot enter hyperspace.
inline bool NearCentre(const ShipObject& ship)
{
    return double{ship.x} * ship.x + double{ship.y} * ship.y <= 1000000.0;
}

// The factor (10 - class turn rate) of the approach radii. A class turning
// 10 degrees a step or faster would get a radius of 0 or less and never
// arrive: the factor keeps a small positive floor.
float TurnFactor(const ShipObject& ship);

// A boarding or docking distance: a ship with special motion overshoots, and
// so turns to board from four times as far.
int32_t Reach(int16_t slot, float reach);
// Coasting to a stop: the ship sheds a little of its speed.
void Brake(ShipObject& ship);

// Goal and behaviour 0: the chooser picks anew at the next decision.
void Idle(ShipObject& ship);
// Idle, without target or navigation target.
void DropErrand(ShipObject& ship);
