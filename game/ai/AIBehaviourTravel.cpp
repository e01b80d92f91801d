// Behaviours that move a ship about its system and out of it: stopping,
// flying to a stellar, the hyperspace departure alone or behind a leader,
// the swarm run and the scripted arrival.

#include <cmath>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIBehaviours.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/Formations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SoundPlay.h"
#include "game/ships/Geometry.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// Travel within a system is a matter of heading, Facing and thrust, while departures also run on
// jumpTimer and jumpStartTick. StepHypJmp starts both, and takes the ship out of the system once
// enough ticks have passed. StepJmpPar watches the leader's jumpTimer: it keeps formation until
// that jump starts, then runs a timer of its own and may switch to kBehaviourHypJmp. A jumpTimer
// of 0 or less means that the ship's own jump has not begun.
constexpr float kBrake = 0.94f;
constexpr float kStellarApproach = 500.0f;
constexpr float kSwarmLead = 15.0f;
// A mission whose ships are counted as they jump out.
constexpr int16_t kMissionGoalShipsLeave = 6;
// A leader's jump counts as started above this jump timer.
constexpr float kJumping = 1.0f;
// A follower this far into its own jump goes on without its leader.
constexpr float kBreakAway = 30.0f;
constexpr int16_t kLeaderAligned = 10;
constexpr float kWaitForLeader = 180.0f;
constexpr float kFollowerSpeedLimit = -1.0f;
constexpr float kArrivalSpeedLimit = -50.0f;
constexpr float kArrivalThrust = -1.165f;

void ScaleMotion(ShipObject& ship, float factor)
{
    // The speed is scaled along with both components so that the two records of the motion stay in
    // step.
    ship.vx *= factor;
    ship.vy *= factor;
    ship.speed *= factor;
}

// A class without a hyperspace speed jumps as one of speed 1.
float JumpTicks(const ShipObject& ship)
{
    const float speed = ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].hyperSpeed : 0.0f;
    // A mode value of 600 and a hyperspace speed of 2 give 300 ticks. The fallback to 1 also
    // prevents a division by zero.
    return static_cast<float>(GetPlayerModeValue()) / (speed != 0.0f ? speed : 1.0f);
}

void CountShipLeaving(const ShipObject& ship)
{
    const int16_t m = ship.missionSlot;
    // The slot must be checked against the table before it is used as an index.
    if (!MissionSlotInTable(m) || !MissionSlotInUse(ActiveMissionStates[m])) return;
    ActiveMission& mission = ActiveMissions[m];
    if (mission.get(Mission::shipSystem) == kMissionSystemOfPlayer ||
        mission.get(Mission::shipGoal) != kMissionGoalShipsLeave)
        return;
    const int16_t arrived = mission.get(Mission::shipsArrived);
    // The arrival counter goes up although the ship is leaving. The ship count goes down with it
    // but stops at 0.
    mission.set(Mission::shipsArrived, static_cast<int16_t>(arrived + 1));
    const int16_t count = mission.get(Mission::shipCount);
    if (count > 0) mission.set(Mission::shipCount, static_cast<int16_t>(count - 1));
}

}  // namespace

void StepChaseSwarm(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    // Slot 0 is not accepted as a wing here, nor is -1.
    const ShipObject* wing = ship.wingLink > 0 ? LinkedShip(ship.wingLink) : nullptr;
    if (wing == nullptr) {
        ship.aiBehaviour = kBehaviourLoJack;
        return;
    }
    FloatPoint ahead = PositionOf(*wing);
    // The ship aims at a point ahead of the wing, not at the wing itself: a top speed of 4 puts it
    // 60 in front.
    MoveByAngle(WholeHeading(*wing), f.topSpeed * kSwarmLead, &ahead);
    ship.desiredHeading = BearingTo(f, ahead);
    if (Facing(f, f.turn + 20.0f)) ThrustAlone(f);
    if (ship.aiGoal == kGoalFightSh && ship.target != -1) AISelectMissile(f.slot);
}

void StepKillSpd(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    if (std::fabs(ship.vx) >= kMoving || std::fabs(ship.vy) >= kMoving) {
        if (UsesSpecialMotion(f.slot)) {
            ship.thrust = -0.5f * f.acceleration;
        } else {
            ship.desiredHeading = OppositeOf(ship.vx, ship.vy);
            if (Facing(f, f.turn + 1.0f)) {
                // At 1.75 or more on an axis the ship brakes with full thrust. Below that, half
                // thrust and a 6 percent cut per step keep it from overshooting into reverse.
                if (std::fabs(ship.vx) >= kFastMoving || std::fabs(ship.vy) >= kFastMoving) {
                    ThrustAlone(f);
                } else {
                    ship.thrust = 0.5f * f.acceleration;
                    ScaleMotion(ship, kBrake);
                }
            } else if (ship.aiGoal == kGoalRefuel) {
                // A ship on the refuel goal slows down even before it has turned to brake.
                ScaleMotion(ship, kBrake);
            }
        }
    } else {
        ScaleMotion(ship, kSettle);
        ship.aiBehaviour = kBehaviourLoJack;
    }
    AIEscortTurretStep(f.slot);
}

void StepFlyStel(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    if (!StellarInTable(ship.navTarget)) return;
    const Stellar& s = StellarAt(ship.navTarget);
    const FloatPoint at{static_cast<float>(s.x), static_cast<float>(s.y)};
    ship.desiredHeading = BearingTo(f, at);
    if (!Facing(f, f.turn + 5.0f)) return;
    if (AxisDistance(ship.x, at.x) < kStellarApproach && AxisDistance(ship.y, at.y) < kStellarApproach) {
        ThrustAlone(f);
        // The limit is set after the thrust and applies within 500 on both axes: a top speed of 4
        // is held to 1.
        ship.speedLimit = f.topSpeed * 0.25f;
    } else {
        Burn(f);
    }
}

void StepFlyHypD(BehaviourFrame& f)
{
    f.ship.desiredHeading = AwayFrom(f, {0.0f, 0.0f});
    if (Facing(f, f.turn + 3.0f)) Burn(f);
}

void StepHypJmp(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    ship.desiredHeading = AwayFrom(f, {0.0f, 0.0f});
    const uint32_t now = TickCount();
    // A negative timer, as StepJmpPar can leave behind, also counts as not started.
    if (ship.jumpTimer <= 0.0f) {
        ship.jumpTimer = 1.0f;
        ship.jumpStartTick = now;
    }
    // A stamp from before the tick count was started again.
    if (ship.jumpTimer > kJumping && now < ship.jumpStartTick) ship.jumpStartTick = now;
    ship.jumpTimer += f.step;
    // Ticks decide the departure, not jumpTimer. The subtraction is unsigned, so without the new
    // stamp above a restarted tick count would wrap to a huge value and send the ship off at once.
    if (static_cast<float>(now - ship.jumpStartTick) < JumpTicks(ship)) return;
    // The mission is updated before the ship is taken out of play below.
    if (ship.missionSlot != -1) CountShipLeaving(ship);
    ship.jumpTimer = 0.0f;
    ship.active = 0;
    ship.systemIndex = -1;
}

void StepJmpPar(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    const ShipObject* leader = LinkedShip(ship.leader);
    if (leader == nullptr) return;
    const int16_t leaderHeading = WholeHeading(*leader);
    ship.desiredHeading = leaderHeading;
    // The leader's first jump step lifts its timer from 1 to 1 plus the step, which is enough to
    // end this formation phase.
    if (leader->jumpTimer <= kJumping) {
        ship.vx = leader->vx;
        ship.vy = leader->vy;
        AIMoveToFormationSlot(f.slot, false);
        ship.engineGlow = leader->engineGlow;
        return;
    }
    const uint32_t now = TickCount();
    if (ship.jumpTimer > kJumping && now < ship.jumpStartTick) ship.jumpStartTick = now;
    // Followers of slot 0 do not break away. The others keep jumpTimer and jumpStartTick, so
    // StepHypJmp counts the time already spent.
    if (ship.jumpTimer > kBreakAway && ship.leader != 0) {
        ship.desiredHeading = leader->desiredHeading;
        ship.leader = -1;
        if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
        ship.aiGoal = kGoalHypOut;
        ship.aiBehaviour = kBehaviourHypJmp;
        return;
    }
    const int16_t leaderTurn = AngleDiff(leaderHeading, leader->desiredHeading);
    if (leaderTurn > kLeaderAligned) {
        // The leader is still more than 10 degrees off its jump heading. If that exceeds one turn
        // step of this ship, it turns along and its timer goes back to -1; otherwise it only sets
        // the wait.
        if (static_cast<float>(leaderTurn) > f.turn) {
            ship.desiredHeading = leader->desiredHeading;
            ship.jumpTimer = -1.0f;
        } else {
            ship.waitTimer = kWaitForLeader;
        }
        return;
    }
    ship.navTarget = leader->navTarget;
    // A timer of -1 misses this test and is raised to 0 below, so the start comes one step later.
    // The starting step itself ends at 2.
    if (ship.jumpTimer == 0.0f) {
        ship.jumpTimer = 1.0f;
        ship.jumpStartTick = now;
    }
    ship.vx *= kSettle;
    ship.vy *= kSettle;
    ship.thrust = 0.0f;
    ship.speedLimit = kFollowerSpeedLimit;
    // This grows by 1 per call, not by f.step, so a fresh start exceeds the break-away mark of 30
    // after 30 calls.
    ship.jumpTimer += 1.0f;
}

void StepZoom(BehaviourFrame& f)
{
    // A limit already below 0 is kept, so an arrival under way is not started over.
    if (f.ship.speedLimit >= 0.0f) f.ship.speedLimit = kArrivalSpeedLimit;
    f.ship.thrust = kArrivalThrust;
}
