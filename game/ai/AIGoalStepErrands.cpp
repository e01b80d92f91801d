// The goal steps of errands: following a leader or the player, drifting off
// after a raid, mining, attacking a stellar, and the simple goals that map
// straight onto one behaviour.
#include <algorithm>

#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kUnPlunderDrift = 0.7f;
constexpr int32_t kMinDockReach = 100;
constexpr int32_t kFormationReach = 300;
constexpr int32_t kCatchUpReach = 600;
// Negative, so the timer never passes the greater-than-zero test that SettleJump uses for a jump
// under way.
constexpr float kArrivalJumpTimer = -999.0f;
// A stellar is fought with shots of the kinds up to kLastShotGuidance, not
// with beams or bays.
constexpr int16_t kBeam = 0;
constexpr int16_t kTurretedBeam = 3;
constexpr int16_t kLastShotGuidance = 7;
// Fly in until 3/4 of the weapon's reach, back off inside 1/4.
constexpr double kFarShare = 0.5625;
// Both shares apply to squared distances, which avoids a square root: 0.75 * 0.75 = 0.5625 and
// 0.25 * 0.25 = 0.0625.
constexpr double kNearShare = 0.0625;

bool HasLeaderAndNoPost(const ShipObject& ship) { return ShipSlotInTable(ship.leader) && ship.defendedStellar == -1; }

}  // namespace

// Picks the first match in table order, not the strongest. The counts come from the class's
// default loadout, while CanFireWeapon checks this particular ship. Returns -1 when nothing fits.
int16_t StellarWeapon(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (Weapons == nullptr || !ShipClassInTable(ship.shipClass)) return -1;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const WeaponType& weapon = Weapons[w];
        if ((weapon.flags3 & kWeaponHitsStellars) == 0 || shipClass.defaultWeaponCounts[w] <= 0) continue;
        if (!CanFireWeapon(slot, w)) continue;
        if (weapon.guidance != kBeam && weapon.guidance != kTurretedBeam && weapon.guidance <= kLastShotGuidance)
            return w;
    }
    return -1;
}

bool UnPlunderStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.target = ship.navTarget = -1;
    ship.aiBehaviour = kBehaviourLoJack;
    FloatPoint at{ship.x, ship.y};
    MoveByAngle(Limit(ship.heading), kUnPlunderDrift * static_cast<float>(FrameStep), &at);
    ship.x = at.x;
    ship.y = at.y;
    if (!AIIsWaiting(slot)) ship.aiGoal = kGoalHiJack;
    // False lets AIGoalStep carry on down its table, so a goal just set to kGoalHiJack is handled
    // in this same call.
    return false;
}

bool GoHomeStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    // Without a leader, or with a stellar to defend, the previous behaviour stays in force.
    if (!HasLeaderAndNoPost(ship)) return false;
    const int16_t leader = ship.leader;
    ship.navTarget = leader;
    // Classes that turn slowly dock from farther out: a turn rate of 4 gives 6 * 50 = 300, while 9
    // gives 50, raised to the minimum of 100.
    const int32_t d = std::max(kMinDockReach, Limit(TurnFactor(ship) * 50.0f));
    if (!IsShipVisibleTo(leader, slot))
        ship.aiBehaviour = kBehaviourKillSpd;
    else
        ship.aiBehaviour = WithinAxes(ship, Ships[leader], d) ? kBehaviourDock : kBehaviourChasSlw;
    return false;
}

bool FlyPrStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!HasLeaderAndNoPost(ship)) return false;
    const ShipObject& leader = Ships[ship.leader];
    ship.navTarget = ship.leader;
    const bool near = WithinAxes(ship, leader, kFormationReach);
    // An unseen leader is still chased from afar, but within 300 on both axes the ship stops. A
    // visible leader 450 away is followed slowly, and one beyond 600 at full chase.
    if (!IsShipVisibleTo(ship.leader, slot))
        ship.aiBehaviour = near ? kBehaviourKillSpd : kBehaviourChase;
    else if (near)
        ship.aiBehaviour = kBehaviourFormFly;
    else
        ship.aiBehaviour = WithinAxes(ship, leader, kCatchUpReach) ? kBehaviourChasSlw : kBehaviourChase;
    return false;
}

bool ProtectStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = 0.0f;
    ship.navTarget = 0;
    ship.target = -1;
    // The player's running jump timer turns guarding into leaving. kGoalHypPr stands earlier in
    // the goal table, so its step first runs on the next call.
    if (Ships[0].jumpTimer > 0.0f) {
        ship.aiGoal = kGoalHypPr;
        return false;
    }
    if (!IsShipVisibleTo(0, slot)) {
        ship.aiBehaviour = kBehaviourKillSpd;
        return false;
    }
    const float factor = TurnFactor(ship);
    // The zones widen as the turn rate falls: a rate of 7 gives a factor of 3, so formation within
    // 90 and slow chase within 180.
    if (WithinAxes(ship, Ships[0], Limit(factor * 30.0f)))
        ship.aiBehaviour = kBehaviourFormFly;
    else
        ship.aiBehaviour = WithinAxes(ship, Ships[0], Limit(factor * 60.0f)) ? kBehaviourChasSlw : kBehaviourChase;
    return false;
}

bool WaitStep(int16_t slot)
{
    Ships[slot].jumpTimer = 0.0f;
    Ships[slot].aiBehaviour = kBehaviourKillSpd;
    return false;
}

bool JumpInStep(int16_t slot)
{
    // Written on every call because SettleJump zeroes the timer under this goal just before the
    // step runs.
    Ships[slot].jumpTimer = kArrivalJumpTimer;
    Ships[slot].aiBehaviour = kBehaviourZoom;
    return false;
}

bool AtkAsterStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    // Only the first asteroid entry is ever attacked; when it is not in use the ship stops,
    // whatever the other entries hold.
    if (Asteroids == nullptr || Asteroids[0].inUse == 0) {
        ship.aiBehaviour = kBehaviourKillSpd;
        return false;
    }
    const AsteroidObject& asteroid = Asteroids[0];
    const int32_t d = Limit(TurnFactor(ship) * 15.0f);
    ship.aiBehaviour = WithinAxes(double{ship.x} - asteroid.x, double{ship.y} - asteroid.y, d) ? kBehaviourKillAst
                                                                                               : kBehaviourChaseAst;
    return false;
}

bool DestStelStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    // The attacked stellar is the navigation target: the target field only
    // ever names a ship.
    const int16_t stellar = ship.navTarget;
    if (!StellarInTable(stellar)) {
        Idle(ship);
        return false;
    }
    const int16_t w = StellarWeapon(slot);
    // A range of 400 gives 160000, so the ship flies in beyond 300 units and backs off inside 100.
    // With no weapon the reach counts as 1 and the ship closes almost to the stellar's centre.
    const double reachSquared = w == -1 ? 1.0 : double{Weapons[w].range} * Weapons[w].range;
    const FloatPoint at{static_cast<float>(StellarAt(stellar).x), static_cast<float>(StellarAt(stellar).y)};
    const double d = DistanceSquared(FloatPoint{ship.x, ship.y}, at);
    if (d > kFarShare * reachSquared) {
        ship.aiBehaviour = kBehaviourFlyStel;
    } else if (d < kNearShare * reachSquared) {
        ship.aiBehaviour = kBehaviourFlyHypD;
    } else {
        // IsSlow sees the speed before this call's braking, and the braking continues during the
        // attack to hold the ship in the band.
        ship.aiBehaviour = IsSlow(ship) ? kBehaviourAttkStel : kBehaviourKillSpd;
        Brake(ship);
    }
    return false;
}

bool ScoopStep(int16_t slot)
{
    Ships[slot].aiBehaviour = kBehaviourScoop;
    return false;
}

// Last in the goal table, so a step that merely sets kGoalHiJack, as FightShStep does for a lost
// target, still gets the matching behaviour in the same call.
bool HiJackStep(int16_t slot)
{
    Ships[slot].aiBehaviour = kBehaviourLoJack;
    return false;
}
