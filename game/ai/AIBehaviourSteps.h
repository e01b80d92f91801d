// The pieces of the behaviour step shared by its topic files: the frame's
// view of the ship and the steering terms every behaviour speaks in, and one
// function per behaviour. Game thread only.
#pragma once

#include <cstdint>

#include "game/ships/Geometry.h"

struct ShipObject;

// Below this on both axes a ship counts as stopped.
constexpr float kMoving = 0.35f;
// Beyond this on an axis a ship brakes at full thrust.
constexpr float kFastMoving = 1.75f;
// Below this relative motion on both axes two ships move as one.
constexpr float kMatched = 0.525f;
constexpr float kSettle = 0.95f;

struct BehaviourFrame {
    int16_t slot;
    ShipObject& ship;
    int16_t h;  // the heading in whole degrees
    float turn;
    float acceleration;
    float topSpeed;
    float step;
    bool disabled;
};

// The ship named by a link, or none for -1 and anything outside the table.
ShipObject* LinkedShip(int16_t slot);
int16_t BearingTo(const BehaviourFrame& f, FloatPoint p);
int16_t AwayFrom(const BehaviourFrame& f, FloatPoint p);
// The heading opposite a motion (vx, vy).
int16_t OppositeOf(float vx, float vy);
// The wanted heading is less than margin from the heading.
bool Facing(const BehaviourFrame& f, float margin);
// Full acceleration up to the ship's top speed.
void Burn(BehaviourFrame& f);
// Full acceleration under whatever limit holds.
void ThrustAlone(BehaviourFrame& f);
// Both axis distances to the other ship are below r.
bool Within(const ShipObject& ship, const ShipObject& other, float r);
float AxisDistance(float a, float b);
// A relative motion (rx, ry) to the other ship small on either axis dies
// away.
void DampRelativeMotion(ShipObject& ship, const ShipObject& other, float rx, float ry);
// A coordinate at least s short of the point moves s toward it.
void CreepToward(float& c, float point, float s);
// Keeps the ship in its place of the formation and its engines lit as its
// wing leader's.
void FormationSync(BehaviourFrame& f);

void StepChaseSwarm(BehaviourFrame& f);
void StepKillSpd(BehaviourFrame& f);
void StepFlyStel(BehaviourFrame& f);
void StepFlyHypD(BehaviourFrame& f);
void StepHypJmp(BehaviourFrame& f);
void StepJmpPar(BehaviourFrame& f);
void StepRunAwy(BehaviourFrame& f);
void StepTurnAndFire(BehaviourFrame& f);
void StepVeerOff(BehaviourFrame& f);
void StepAfterBurn(BehaviourFrame& f);
void StepMissile(BehaviourFrame& f);
void StepBoard(BehaviourFrame& f);
void StepWaitTarg(BehaviourFrame& f);
void StepChasSlw(BehaviourFrame& f);
void StepChase(BehaviourFrame& f);
void StepFormFly(BehaviourFrame& f);
void StepDock(BehaviourFrame& f);
void StepZoom(BehaviourFrame& f);
void StepChaseAst(BehaviourFrame& f);
void StepKillAst(BehaviourFrame& f);
void StepScoop(BehaviourFrame& f);
void StepAttkStel(BehaviourFrame& f);
