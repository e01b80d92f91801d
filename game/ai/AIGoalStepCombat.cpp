// The goal steps of a fight and a raid: whether the target is a fellow to
// leave alone, whether it gets away, and how close to stay to it.
#include <cmath>

#include "game/ai/AIGoalStep.h"
#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

// Second class flags: the class flies in formation; the class keeps its
// distance and fights from the edge of its weapons' reach.
constexpr uint16_t kClassFliesInFormation = 0x0001;
constexpr uint16_t kClassStandOff = 0x0002;
// Closer than this on both axes a ship turns and fires.
constexpr int32_t kCloseRange = 165;
constexpr float kStandOffReach = 0.85f;
// Ships this light never count a target as outrunning them.
constexpr int16_t kLightestPursuer = 99;
constexpr float kEscapeSpeed = 0.35f;
constexpr int16_t kAwayAngle = 89;
constexpr int16_t kHomingGuidance = 1;
constexpr double kReachShare = 0.8;
// Raiders board a disabled target from this many (10 - turn) steps away.
constexpr float kBoardingReach = 30.0f;

uint16_t ClassFlags2(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].flags2 : uint16_t{0};
}

int16_t LeaderOf(int16_t slot) { return ShipSlotInTable(slot) ? Ships[slot].leader : int16_t{-1}; }

// A target that turns out to be on the ship's own side is left alone: the
// ship goes idle. Returns whether it did.
bool LeaveFellowAlone(ShipObject& ship)
{
    const ShipObject& t = Ships[ship.target];
    const int16_t l = ship.leader;
    const int16_t tl = t.leader;
    const int16_t g = LeaderOf(tl);
    const int16_t ll = LeaderOf(l);
    if (GovernmentInTable(ship.government) && l != 0 && GovtsAllied(ship.government, t.government) && tl != 0) {
        Idle(ship);
        return true;
    }
    const bool fellow =
        ship.target == l || (l != -1 && tl == l) || (g != -1 && (tl == g || (ll != -1 && LeaderOf(ll) == g)));
    if (!fellow) return false;
    Idle(ship);
    ship.target = -1;
    return true;
}

// The pursuit of a target out of close range: one that gets away makes a
// weak ship run and a strong one wait. A fighter may rather rejoin its swarm.
void PursueOrGiveUp(int16_t slot, bool mayJoinSwarm)
{
    ShipObject& ship = Ships[slot];
    if (AITargetOutrunsUs(slot)) {
        if (ship.aiType < kAIWarship) {
            ship.aiGoal = kGoalDefRet;
            ship.aiBehaviour = kBehaviourRunAwy;
        } else {
            ship.aiBehaviour = kBehaviourWaitTarg;
        }
        return;
    }
    if (mayJoinSwarm && AIJoinSwarm(slot)) return;
    if (ship.aiBehaviour != kBehaviourAfterBurn) ship.aiBehaviour = kBehaviourMissile;
}

void StandOff(int16_t slot, bool close)
{
    ShipObject& ship = Ships[slot];
    if (close) {
        ship.aiBehaviour = kBehaviourRunAwy;
        return;
    }
    double reach = GetMaxWeaponRange(slot) * double{kStandOffReach};
    if (IsShipDisabled(ship.target)) reach /= 2.0;
    ship.aiBehaviour = WithinAxes(ship, Ships[ship.target], Limit(reach)) ? kBehaviourWaitTarg : kBehaviourMissile;
}

void Board(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.navTarget = ship.target;
    const int32_t d = Reach(slot, TurnFactor(ship) * kBoardingReach);
    const ShipObject& t = Ships[ship.target];
    if (WithinAxes(ship, t, d))
        ship.aiBehaviour = kBehaviourBoard;
    else
        ship.aiBehaviour = WithinAxes(ship, t, 2 * d) ? kBehaviourChasSlw : kBehaviourChase;
}

float ClassTopSpeed(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].topSpeed : 0.0f;
}

// The first homing weapon the ship may fire at the target that reaches it.
bool HasMissileInReach(int16_t slot, int16_t target, double distanceSquared)
{
    if (Weapons == nullptr) return false;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const WeaponType& weapon = Weapons[w];
        if (Ships[slot].weapons[w].count <= 0 || weapon.guidance != kHomingGuidance) continue;
        if (!ShipCanAimWeapon(w, target) || !CanFireWeapon(slot, w)) continue;
        if (double{weapon.range} * weapon.range >= kReachShare * distanceSquared) return true;
    }
    return false;
}

}  // namespace

bool FightShStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = 0.0f;
    if (ship.target == -1 || AIIsWaiting(slot)) {
        ship.aiGoal = kGoalHiJack;
        return false;
    }
    if (LeaveFellowAlone(ship)) return true;
    const int16_t target = ship.target;
    const bool standOff = (ClassFlags2(ship) & kClassStandOff) != 0;
    if (Ships[target].active == 0 || IsShipDestroyed(target)) {
        ship.target = -1;
        ship.damageTally = 0;
        ship.aiGoal = kGoalHiJack;
    } else if (!WithinAxes(ship, Ships[target], kCloseRange)) {
        if (standOff)
            StandOff(slot, false);
        else
            PursueOrGiveUp(slot, true);
    } else if (standOff) {
        StandOff(slot, true);
    } else if (ship.aiBehaviour != kBehaviourVeerOff) {
        ship.aiBehaviour = kBehaviourTurnAndFire;
    }
    if (!IsShipDisabled(slot)) {
        AILaunchFighters(slot);
        CallReinforcements(slot, false);
    }
    return false;
}

bool PlunderStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = 0.0f;
    if (ship.target == -1 || AIIsWaiting(slot)) {
        ship.aiGoal = kGoalHiJack;
        return false;
    }
    if (LeaveFellowAlone(ship)) return true;
    const ShipObject& t = Ships[ship.target];
    if (t.active == 0) {
        ship.target = ship.navTarget = -1;
        ship.damageTally = 0;
        ship.aiGoal = kGoalHiJack;
    } else if (!IsShipDisabled(ship.target)) {
        ship.navTarget = -1;
        if (!WithinAxes(ship, t, kCloseRange))
            PursueOrGiveUp(slot, false);
        else if (ship.aiBehaviour != kBehaviourVeerOff && ship.aiBehaviour != kBehaviourAfterBurn)
            ship.aiBehaviour = kBehaviourTurnAndFire;
    } else if (t.beingBoarded == 0 || AIIsWaiting(slot)) {
        Board(slot);
    } else {
        // Someone else is boarding it already.
        DropErrand(ship);
    }
    return false;
}

bool AITargetOutrunsUs(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    const int16_t target = ship.target;
    if (!ShipSlotInUse(target)) return false;
    const ShipObject& t = Ships[target];
    if (t.systemIndex != ship.systemIndex) return false;
    if (target != 0 && t.aiGoal != kGoalDefRet) return false;
    if (!ShipClassInTable(ship.shipClass) || ShipClasses[ship.shipClass].mass <= kLightestPursuer) return false;
    const float dvx = t.vx - ship.vx;
    const float dvy = t.vy - ship.vy;
    if (std::fabs(dvx) <= kEscapeSpeed && std::fabs(dvy) <= kEscapeSpeed) return false;
    // Plain difference, no wrap: a target fleeing across north is read as
    // turning back.
    const int16_t motion = AngleBetween(FloatPoint{0.0f, 0.0f}, FloatPoint{dvx, dvy});
    const int16_t towardUs = AngleBetween(FloatPoint{t.x, t.y}, FloatPoint{ship.x, ship.y});
    if (std::abs(motion - towardUs) <= kAwayAngle) return false;
    const double distanceSquared = DistanceSquared(FloatPoint{ship.x, ship.y}, FloatPoint{t.x, t.y});
    const float ours = ClassTopSpeed(ship);
    const float theirs = ClassTopSpeed(t);
    if (HasMissileInReach(slot, target, distanceSquared)) return ours < theirs;
    return ours <= theirs;
}

bool AIJoinSwarm(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    ShipObject& ship = Ships[slot];
    if ((ClassFlags2(ship) & kClassFliesInFormation) == 0 || ship.defendedStellar != -1) return false;
    if (ship.formationLeader <= 0 || ship.formationLeader == ship.leader) return false;
    ship.aiBehaviour = kBehaviourChaseSwarm;
    return true;
}
