// The goal and behaviour codes and the setters that give a ship a new
// errand. The setters that start or call off a fight are in
// AIAttackSetters.cpp.
#include "game/ai/AIGoals.h"

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Util.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kLaunchCountdown = 60.0f;
constexpr float kLaunchThrust = -3.0f;
// The launch motion's signed speed: a player's escort leaves the stellar slower,
// so that it stays with the player.
constexpr float kLaunchSpeed = -30.0f;
constexpr float kEscortLaunchSpeed = -15.0f;
constexpr int16_t kLaunchAngles = 360;
constexpr float kAbortedJumpTimer = -1.0f;
constexpr float kArrivalJumpTimer = -999.0f;

bool IsService(int16_t goal) { return goal == kGoalRefuel || goal == kGoalRepair; }

void ServePlayer(int16_t slot, AIGoal goal)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.damageTally = 0;
    ship.jumpTimer = 0.0f;
    ship.target = 0;
    ship.aiGoal = goal;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.waitTimer = -1.0f;
}

}  // namespace

bool IsNonCombatGoal(int16_t goal)
{
    switch (goal) {
        case kGoalGoHome:
        case kGoalInspect:
        case kGoalRefuel:
        case kGoalFlyPr:
        case kGoalHypPr:
        case kGoalProtect:
        case kGoalRepair:
        case kGoalDestStel: return true;
        default: return false;
    }
}

bool AIIsWaiting(int16_t slot) { return ShipSlotInTable(slot) && Ships[slot].waitTimer > 0.0f; }

void ResetShipAI(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.lastStellar = -2;
    ship.lastInspected = -1;
    ship.formationLink = -1;
    ship.wingLink = -1;
    ship.formationLeader = -1;
}

void AIHyperOut(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.aiGoal = kGoalHypOut;
    if (ship.jumpTimer < 0.0f) ship.jumpTimer = 0.0f;
    ship.target = -1;
    ship.jumpStartTick = TickCount();
}

void AIJumpWithLeader(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.aiGoal = kGoalHypPr;
    ship.damageTally = 0;
    ship.target = -1;
    // A jump already under way keeps its timing.
    if (ship.jumpTimer <= 0.0f) {
        ship.jumpTimer = 1.0f;
        ship.jumpStartTick = TickCount();
    }
}

void AIRefuelPlayer(int16_t slot) { ServePlayer(slot, kGoalRefuel); }
void AIRepairPlayer(int16_t slot) { ServePlayer(slot, kGoalRepair); }

void AISendHome(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.target = -1;
    ship.navTarget = ship.leader;
    ship.aiGoal = kGoalGoHome;
    ship.aiBehaviour = kBehaviourLoJack;
}

void AIFollowLeader(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.target = -1;
    ship.navTarget = ship.leader;
    ship.aiGoal = ship.aiType == kAIFighter || ship.leader != 0 ? kGoalFlyPr : kGoalProtect;
    // Its own fighters go back to their bay rather than follow it out.
    for (int16_t j = 1; j < kShipSlots; ++j) {
        const ShipObject& other = Ships[j];
        if (j != slot && other.active != 0 && other.leader == slot && other.aiType == kAIFighter) AISendHome(j);
    }
}

void AIStopErrand(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!IsService(ship.aiGoal)) {
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
    }
    ship.navTarget = -1;
    ship.jumpTimer = 0.0f;
    ship.thrust = 0.0f;
    ship.speedLimit = 0.0f;
}

void AIJumpIn(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.aiGoal = kGoalJumpIn;
    ship.jumpTimer = kArrivalJumpTimer;
    // The class's unfolding restarts after a short random delay, so that a
    // fleet arriving together does not unfold in step.
    ship.foldState = 1;
    ship.foldSet = 0;
    ship.bank = -static_cast<float>(RandomInt(10));
    ship.fireFlash = 0.0f;
}

void AIEmerge(int16_t slot, int16_t stellar)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    ship.aiGoal = kGoalEmerge;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = -1;
    ship.navTarget = stellar;
    ship.waitTimer = kLaunchCountdown;
    ship.jumpTimer = kAbortedJumpTimer;
    if (StellarInTable(stellar)) {
        // A ship without fuel cannot leave again, so it never counts as having
        // stopped anywhere.
        ship.lastStellar = GetMaxFuel(slot) > 0 ? stellar : -2;
        const int16_t angle = StellarAt(stellar).launchAngle;
        ship.heading = angle >= 0 && angle < kLaunchAngles ? angle : RandomInt(kLaunchAngles);
    }
    ship.speedLimit = ship.leader == 0 ? kEscortLaunchSpeed : kLaunchSpeed;
    ship.thrust = kLaunchThrust;
}

void AIAbortService(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!IsService(ship.aiGoal)) return;
    ship.navTarget = -1;
    ship.target = -1;
    ship.waitTimer = 0.0f;
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
}
