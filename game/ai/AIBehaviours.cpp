/*
 * Turns a ship's current behaviour into one frame's heading, engine and weapon requests.
 * AIBehaviourStep resets those requests, gathers the ship's attributes into a BehaviourFrame and
 * walks an ordered table, running each step whose code matches the live aiBehaviour. A step that
 * switches to an earlier entry therefore waits for the next call. The small helpers supply
 * bearings, distance tests, thrust and speed matching on the same frame and ship records.
 */
#include "game/ai/AIBehaviours.h"

#include <cmath>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/Formations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/ShipState.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

struct BehaviourEntry {
    int16_t code;
    void (*run)(BehaviourFrame&);
    bool whileDisabled;
};

// The order in which the behaviours are looked at: one that switches to a
// later entry is carried out in the same frame. Zoom is the scripted arrival
// and Dock sends a disabled fighter home, so both run for a disabled ship.
constexpr BehaviourEntry kBehaviourOrder[] = {
    {kBehaviourChaseSwarm, StepChaseSwarm, false},
    {kBehaviourKillSpd, StepKillSpd, false},
    {kBehaviourFlyStel, StepFlyStel, false},
    {kBehaviourFlyHypD, StepFlyHypD, false},
    {kBehaviourHypJmp, StepHypJmp, false},
    {kBehaviourJmpPar, StepJmpPar, false},
    {kBehaviourRunAwy, StepRunAwy, false},
    {kBehaviourTurnAndFire, StepTurnAndFire, false},
    {kBehaviourVeerOff, StepVeerOff, false},
    {kBehaviourAfterBurn, StepAfterBurn, false},
    {kBehaviourMissile, StepMissile, false},
    {kBehaviourBoard, StepBoard, false},
    {kBehaviourWaitTarg, StepWaitTarg, false},
    {kBehaviourChasSlw, StepChasSlw, false},
    {kBehaviourChase, StepChase, false},
    {kBehaviourFormFly, StepFormFly, false},
    {kBehaviourDock, StepDock, true},
    {kBehaviourZoom, StepZoom, true},
    {kBehaviourChaseAst, StepChaseAst, false},
    {kBehaviourKillAst, StepKillAst, false},
    {kBehaviourScoop, StepScoop, false},
    {kBehaviourAttkStel, StepAttkStel, false},
};

}  // namespace

// Only the slot's range is checked, so the ship may be inactive; callers must test for null.
ShipObject* LinkedShip(int16_t slot) { return ShipSlotInTable(slot) ? &Ships[slot] : nullptr; }

int16_t BearingTo(const BehaviourFrame& f, FloatPoint p) { return AngleBetween(PositionOf(f.ship), p); }

int16_t AwayFrom(const BehaviourFrame& f, FloatPoint p) { return AngleBetween(p, PositionOf(f.ship)); }

// The common scale leaves the direction unchanged. A motion of 270 gives (270 + 180) % 360 = 90.
int16_t OppositeOf(float vx, float vy)
{
    const int16_t motion = AngleBetween({0.0f, 0.0f}, {vx * 100.0f, vy * 100.0f});
    return static_cast<int16_t>((motion + 180) % 360);
}

bool Facing(const BehaviourFrame& f, float margin) { return AngleDiff(f.ship.desiredHeading, f.h) < margin; }

// The zero limit lasts one frame: the next AIBehaviourStep resets a non-negative limit to top
// speed, so a burn must be requested again each time.
void Burn(BehaviourFrame& f)
{
    f.ship.thrust = f.acceleration;
    f.ship.speedLimit = 0.0f;
}

void ThrustAlone(BehaviourFrame& f) { f.ship.thrust = f.acceleration; }

float AxisDistance(float a, float b) { return std::fabs(a - b); }

// Tests a square, not a circle: an offset of (90, 90) is within 100 although the ships are about
// 127 apart.
bool Within(const ShipObject& ship, const ShipObject& other, float r)
{
    return AxisDistance(ship.x, other.x) < r && AxisDistance(ship.y, other.y) < r;
}

void DampRelativeMotion(ShipObject& ship, const ShipObject& other, float rx, float ry)
{
    // Both axes must be fast to skip the damping; one fast axis alone is still settled.
    if (std::fabs(rx) > kFastMoving && std::fabs(ry) > kFastMoving) return;
    ship.vx = other.vx + kSettle * rx;
    ship.vy = other.vy + kSettle * ry;
}

// Stops within one step of the point instead of overshooting: from 10 toward 13 by 2, c becomes 12
// and then stays there.
void CreepToward(float& c, float point, float s)
{
    if (point - s >= c)
        c += s;
    else if (point + s <= c)
        c -= s;
}

void FormationSync(BehaviourFrame& f)
{
    // Slot 0 is the player, so a link to it is refused just like -1.
    if (f.ship.wingLink <= 0) return;
    AIMoveToFormationSlot(f.slot, false);
    if (const ShipObject* wing = LinkedShip(f.ship.wingLink)) f.ship.engineGlow = wing->engineGlow;
}

void AIBehaviourStep(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.thrust = 0.0f;
    ship.fireSecondary = 0;
    const float topSpeed = GetTopSpeed(slot);
    // A negative limit is left as it stands.
    if (ship.speedLimit >= 0.0f) ship.speedLimit = topSpeed;
    BehaviourFrame f{slot,
                     ship,
                     WholeHeading(ship),
                     GetTurnRate(slot),
                     GetAcceleration(slot),
                     topSpeed,
                     static_cast<float>(FrameStep),
                     IsShipDisabled(slot)};
    // A behaviour that picks no heading thus asks for no turn.
    ship.desiredHeading = f.h;
    // This behaviour has no table entry, and its turret upkeep runs even when the ship is
    // disabled.
    if (ship.aiBehaviour == kBehaviourLoJack) AIEscortTurretStep(slot);

    for (const BehaviourEntry& entry : kBehaviourOrder) {
        if (ship.aiBehaviour == entry.code && (entry.whileDisabled || !f.disabled)) entry.run(f);
    }
}

void AIEscortTurretStep(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (ship.aiType < kAIFighter || ship.target == -1) return;
    if (ShipSlotInUse(ship.target) && !IsShipDisabled(ship.target))
        AISelectTurretWeapon(slot);
    else
        ship.target = -1;
}
