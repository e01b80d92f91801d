// The goal step's order: the checks every ship passes first (its countdown,
// a vanished target, a jump under way, a hostile mission ship, a target out
// of sight), then one step per goal. A step may hand the ship a new goal: the
// steps after it in the order then act on the new goal in the same call.
#include "game/ai/AIGoalStep.h"

#include <algorithm>

#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kMinTurnFactor = 0.1f;
constexpr float kSpecialMotionReach = 4.0f;
constexpr float kBrake = 0.98f;
// A mission's special ships of this code are hostile to the player.
constexpr int16_t kMissionShipHostile = 0;
constexpr int16_t kSearchBase = 100;
constexpr int16_t kSearchSpread = 100;
constexpr float kNoSearch = -1.0f;

struct GoalStep {
    int16_t goal;
    bool (*run)(int16_t slot);
};
constexpr GoalStep kGoalSteps[] = {
    {kGoalGoStel, GoStelStep},     {kGoalGoHGate, GoHGateStep}, {kGoalEmerge, EmergeStep},
    {kGoalHypOut, HypOutStep},     {kGoalHypPr, HypPrStep},     {kGoalDefRet, DefRetStep},
    {kGoalFightSh, FightShStep},   {kGoalPlunder, PlunderStep}, {kGoalUnPlunder, UnPlunderStep},
    {kGoalGoHome, GoHomeStep},     {kGoalFlyPr, FlyPrStep},     {kGoalProtect, ProtectStep},
    {kGoalWait, WaitStep},         {kGoalInspect, InspectStep}, {kGoalJumpIn, JumpInStep},
    {kGoalRefuel, RefuelStep},     {kGoalRepair, RepairStep},   {kGoalAtkAster, AtkAsterStep},
    {kGoalDestStel, DestStelStep}, {kGoalScoop, ScoopStep},     {kGoalHiJack, HiJackStep},
};

// Returns true when the ship waits and so does nothing more this call.
bool CountWaitAndHold(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const bool waiting = AIIsWaiting(slot);
    if (ship.aiGoal == kGoalCountWait) {
        if (!waiting) {
            Idle(ship);
        } else {
            ship.fireSecondary = 0;
            ship.target = ship.navTarget = -1;
            ship.aiBehaviour = kBehaviourKillSpd;
        }
    }
    return waiting && ship.aiGoal != kGoalFlyPr && ship.aiGoal != kGoalUnPlunder;
}

// Only the leaving goals keep a jump timer; a running timer makes the ship
// leave (with its leader when that is the player).
void SettleJump(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (ship.aiGoal != kGoalHypPr && ship.aiGoal != kGoalHypOut && ship.aiGoal != kGoalDefRet) ship.jumpTimer = 0.0f;
    if (ship.jumpTimer > 0.0f) {
        if (ship.leader == 0)
            ship.aiGoal = kGoalHypPr;
        else
            ship.aiGoal = ship.target == -1 ? kGoalHypOut : kGoalDefRet;
    }
    // A fighter that cannot jump goes back to its carrier instead.
    if (ship.aiType == kAIFighter && ship.aiGoal == kGoalHypPr && !AICanHyperspace(slot)) {
        ship.aiGoal = kGoalGoHome;
        ship.target = -1;
        ship.navTarget = ship.leader;
    }
}

void HostileMissionShip(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (!ActiveMissionInUse(ship.missionSlot) ||
        ActiveMissions[ship.missionSlot].get(Mission::shipCode) != kMissionShipHostile)
        return;
    if (ship.aiGoal == kGoalHypPr || ship.aiGoal == kGoalJumpIn || ship.aiGoal == kGoalEmerge) return;
    if (!IsShipDisabled(0) || AIHasUsableWeapon(slot)) {
        if (IsShipVisibleTo(0, slot)) AIAttackPlayer(slot);
    } else {
        AIHyperOut(slot);
    }
}

// Returns true when a warship searches for its vanished target.
bool SearchForTarget(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if ((ship.aiGoal != kGoalFightSh && ship.aiGoal != kGoalPlunder) || ship.target == -1) return false;
    if (IsShipVisibleTo(ship.target, slot)) {
        ship.searchTimer = kNoSearch;
        return false;
    }
    // Warships and above search for a target out of sight; traders give up.
    if (IsTraderAIType(ship.aiType)) {
        if (AICanHyperspace(slot))
            AIHyperOut(slot);
        else
            ship.aiGoal = kGoalWait;
        return false;
    }
    ship.aiBehaviour = kBehaviourKillSpd;
    ship.jumpTimer = 0.0f;
    ship.navTarget = -1;
    if (ship.searchTimer < 0.0f) {
        ship.searchTimer = static_cast<float>(RandomInt(kSearchSpread) + kSearchBase);
    } else {
        ship.searchTimer -= static_cast<float>(FrameStep);
        if (ship.searchTimer <= 0.0f) {
            ship.target = -1;
            Idle(ship);
            ship.searchTimer = kNoSearch;
        }
    }
    return true;
}

}  // namespace

float TurnFactor(const ShipObject& ship)
{
    const float turn = ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].turnRate : 0.0f;
    return std::max(10.0f - turn, kMinTurnFactor);
}

int32_t Reach(int16_t slot, float reach)
{
    return Limit(UsesSpecialMotion(slot) ? reach * kSpecialMotionReach : reach);
}

void Brake(ShipObject& ship)
{
    ship.vx *= kBrake;
    ship.vy *= kBrake;
    ship.speed *= kBrake;
}

void Idle(ShipObject& ship)
{
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
}

void DropErrand(ShipObject& ship)
{
    Idle(ship);
    ship.target = ship.navTarget = -1;
}

void AIGoalStep(int16_t slot)
{
    if (!ShipSlotInUse(slot)) return;
    ShipObject& ship = Ships[slot];
    if (CountWaitAndHold(slot)) return;
    if (ship.target != -1 && !ShipSlotInUse(ship.target)) ship.target = -1;
    SettleJump(slot);
    HostileMissionShip(slot);
    if (SearchForTarget(slot)) return;
    for (const GoalStep& step : kGoalSteps)
        if (ship.aiGoal == step.goal && step.run(slot)) return;
}
