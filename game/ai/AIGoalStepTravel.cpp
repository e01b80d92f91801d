// The goal steps of travel: to a stellar and a stay there, through a
// hypergate, out of a launch, and out by hyperspace, alone, after a leader or
// running from a target.
#include <algorithm>

#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

// Third class flags: the class stays only briefly at a stellar.
constexpr uint16_t kClassShortStay = 0x0002;
constexpr int16_t kStayBase = 300;
constexpr int16_t kStaySpread = 200;
constexpr int16_t kShortStayBase = 100;
constexpr int16_t kShortStaySpread = 75;
// The gate's countdown before the ship is through.
constexpr float kGateCountdown = 16.0f;
// A ship running from a target this close turns and runs.
constexpr int32_t kRunAwayDistance = 250;

// The behaviour of a ship heading out: it can only jump far enough from the
// centre and, unless its drive jumps on the move, when it has stopped.
AIBehaviour LeavingBehaviour(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (NearCentre(ship)) return kBehaviourFlyHypD;
    if (JumpsOnTheMove(slot) || IsSlow(ship)) return kBehaviourHypJmp;
    return kBehaviourKillSpd;
}

void StayAtStellar(ShipObject& ship, int16_t stellar)
{
    ship.vx = ship.vy = ship.speed = 0.0f;
    ship.lastStellar = stellar;
    Idle(ship);
    const bool shortStay = (ShipClasses[ship.shipClass].flags3 & kClassShortStay) != 0;
    ship.waitTimer = shortStay ? static_cast<float>(RandomInt(kShortStaySpread) + kShortStayBase)
                               : static_cast<float>(RandomInt(kStaySpread) + kStayBase);
}

void FollowThroughGate(int16_t slot, int16_t gate)
{
    const ShipObject& leader = Ships[slot];
    for (int16_t j = 1; j < kShipSlots; ++j) {
        ShipObject& ship = Ships[j];
        if (j == slot || ship.active == 0 || ship.leader != slot) continue;
        ship.leader = -1;
        // Followers think as warships at most: nobody leads them any more.
        ship.aiType = std::min<int16_t>(leader.aiType, kAIWarship);
        ship.defendedStellar = -1;
        ship.damageTally = -1;
        ship.target = -1;
        ship.navTarget = gate;
        ship.aiGoal = kGoalGoHGate;
        ship.aiBehaviour = kBehaviourLoJack;
    }
}

// The one that chases us is on our side after all.
bool ChaserIsAlly(const ShipObject& ship, const ShipObject& chaser)
{
    return GovernmentInTable(ship.government) && ship.leader != 0 && GovtsAllied(ship.government, chaser.government) &&
           chaser.leader != 0;
}

}  // namespace

bool GoStelStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t stellar = ship.navTarget;
    if (!StellarInTable(stellar) || !ShipClassInTable(ship.shipClass)) return false;
    if (IsGateOrWormhole(StellarAt(stellar))) {
        ship.aiGoal = kGoalGoHGate;
        return false;
    }
    ship.jumpTimer = 0.0f;
    const int32_t r = Limit((9.0 - std::min(GetTurnRate(slot), 8.0f)) * 8.0 + 32.0);
    if (!WithinAxes(double{ship.x} - StellarAt(stellar).x, double{ship.y} - StellarAt(stellar).y, r)) {
        ship.aiBehaviour = kBehaviourFlyStel;
        return false;
    }
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    // A folding class folds up as it comes to rest.
    if ((shipClass.animFlags & kAnimFolding) != 0 && ship.foldSet > 0) ship.foldState = -1;
    if (IsSlow(ship)) {
        StayAtStellar(ship, stellar);
    } else {
        ship.aiBehaviour = kBehaviourKillSpd;
        Brake(ship);
    }
    return false;
}

bool GoHGateStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t gate = ship.navTarget;
    if (!StellarInTable(gate)) return false;
    ship.jumpTimer = 0.0f;
    const int32_t r = GetStellarSpriteSize(gate) / 4;
    if (!WithinAxes(double{ship.x} - StellarAt(gate).x, double{ship.y} - StellarAt(gate).y, r)) {
        ship.aiBehaviour = kBehaviourFlyStel;
        ship.waitTimer = -1.0f;
        return false;
    }
    ship.vx = ship.vy = 0.0f;
    ship.aiBehaviour = kBehaviourEnterHG;
    if (ship.waitTimer < 0.0f || ship.waitTimer > kGateCountdown) ship.waitTimer = kGateCountdown;
    FollowThroughGate(slot, gate);
    return false;
}

bool EmergeStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = -1;
    // The launch ends as an arrival.
    if (!AIIsWaiting(slot)) {
        ship.waitTimer = -1.0f;
        ship.aiGoal = kGoalJumpIn;
        ship.navTarget = -1;
    }
    return false;
}

bool HypOutStep(int16_t slot)
{
    Ships[slot].aiBehaviour = LeavingBehaviour(slot);
    return false;
}

bool HypPrStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t leader = ship.leader;
    if (!ShipSlotInTable(leader)) {
        ship.target = ship.navTarget = -1;
        ship.aiGoal = kGoalHypOut;
        ship.aiBehaviour = kBehaviourHypJmp;
        return false;
    }
    ShipObject& lead = Ships[leader];
    bool leaving;
    if (leader == 0) {
        leaving = lead.jumpTimer > 0.0f;
    } else {
        // An escort told to jump takes its leader along.
        lead.aiGoal = kGoalHypOut;
        leaving = lead.aiBehaviour == kBehaviourKillSpd || lead.aiBehaviour == kBehaviourHypJmp;
    }
    if (leaving) {
        ship.navTarget = lead.navTarget;
        ship.target = -1;
        ship.aiBehaviour = kBehaviourJmpPar;
    } else {
        DropErrand(ship);
    }
    return false;
}

bool DefRetStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (ship.jumpTimer > 0.0f) {
        if (NearCentre(ship)) {
            ship.jumpTimer = 0.0f;
            ship.aiBehaviour = kBehaviourFlyHypD;
        } else {
            ship.aiBehaviour = kBehaviourHypJmp;
        }
        return false;
    }
    if (ship.target == -1) {
        Idle(ship);
        ship.damageTally = 0;
        return false;
    }
    const ShipObject& chaser = Ships[ship.target];
    const bool close = std::abs(Limit(double{ship.x} - chaser.x)) <= kRunAwayDistance &&
                       std::abs(Limit(double{ship.y} - chaser.y)) <= kRunAwayDistance;
    if (!close) {
        ship.aiBehaviour = AICanHyperspace(slot) ? LeavingBehaviour(slot) : kBehaviourFlyHypD;
        return false;
    }
    if (ship.aiBehaviour == kBehaviourHypJmp) return false;
    ship.aiBehaviour = kBehaviourRunAwy;
    if (ChaserIsAlly(ship, chaser)) {
        Idle(ship);
        ship.target = -1;
        return true;
    }
    CallReinforcements(slot, false);
    return false;
}
