/*
 * Runs one decision pass for a warship, working through the goal, target and navigation fields of
 * its entry in the shared Ships table. AIThinkWarship applies its steps in a fixed order, and each
 * reads the goal the earlier ones left, so a later step can override an earlier one. The checks
 * that a jump or a fight is possible at all come last. kGoalHiJack serves as the idle goal that
 * ended fights and waits fall back to.
 */
#include "game/ai/WarshipChoosers.h"

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/TrafficChoosers.h"
#include "game/ai/WarshipRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// A shield limit no shield falls below: the ship never runs for its shield.
constexpr int32_t kNeverRuns = -32767;
constexpr float kCautiousShare = 0.3f;  // aggression 1
constexpr float kBoldShare = 0.15f;     // aggression 2

bool Ready(const ShipObject& ship) { return ship.jumpTimer <= 0.0f; }

// Keeps a waiting carrier from going idle while a working fighter of its own is out; fighters set
// to defend a stellar do not count.
bool FightersOut(int16_t slot)
{
    for (int16_t j = 0; j < kShipSlots; ++j) {
        const ShipObject& other = Ships[j];
        if (other.active != 0 && other.aiType == kAIFighter && other.defendedStellar == -1 && other.leader == slot &&
            !IsShipDisabled(j))
            return true;
    }
    return false;
}

// Below this shield the ship runs: a person's own share, else its temper's.
int32_t ShieldLimit(int16_t slot)
{
    // With a full shield of 200, a person whose fleeShield is 25 runs below 50, aggression 1 runs
    // below 60 and aggression 2 below 30. A person's share wins over aggression, even when it is
    // 0.
    const ShipObject& ship = Ships[slot];
    if (PersonInTable(ship.person)) return TruncToInt32(PersonAt(ship.person).fleeShield * 0.01 * GetMaxShield(slot));
    if (ship.aggression == 1) return TruncToInt32(GetMaxShield(slot) * kCautiousShare);
    if (ship.aggression == 2) return TruncToInt32(GetMaxShield(slot) * kBoldShare);
    return kNeverRuns;
}

bool Leaving(const ShipObject& ship)
{
    return ship.aiGoal == kGoalHypOut || ship.aiGoal == kGoalDefRet || ship.aiGoal == kGoalHypPr;
}

// An idle ship looks for a fight before it looks for a stellar.
void ChooseWhileIdle(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!AIHasTarget(ship)) {
        if (!Ready(ship)) return;
        AIChooseTarget(slot);
        if (AIHasTarget(ship))
            ship.aiGoal = kGoalFightSh;
        else
            AIIdleStellarChoice(slot);
    } else if (Ready(ship)) {
        ship.aiGoal = kGoalFightSh;
    }
}

// On its way somewhere, the ship still turns on an enemy.
void ChooseWhileTravelling(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!AIHasTarget(ship)) {
        if (!Ready(ship)) return;
        AIChooseTarget(slot);
        if (AIHasTarget(ship)) ship.aiGoal = kGoalFightSh;
    } else if (Ready(ship) && ship.aiGoal != kGoalInspect) {
        ship.aiGoal = kGoalFightSh;
    }
}

// Call it only after AIHasTarget, since the target indexes Ships unchecked. A disabled target
// still counts as present while this ship has a usable weapon.
bool TargetGone(int16_t slot)
{
    const int16_t t = Ships[slot].target;
    if (Ships[t].active == 0 || IsShipDestroyed(t)) return true;
    return IsShipDisabled(t) && !AIHasUsableWeapon(slot);
}

// Only a ship without a leader runs, and one already leaving keeps its goal.
void RetreatByShield(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (ship.shield < ShieldLimit(slot) && ship.leader == -1 &&
        GovernmentHasFlag(ship.government, kGovtFlagWarshipsRetreat) && !Leaving(ship))
        ship.aiGoal = kGoalDefRet;
}

// A ship that cannot jump from here heads for a stellar instead.
void LeaveOtherwise(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.navTarget = AIChooseStellar(slot, false, false);
    if (ship.navTarget != -1) {
        ship.navMode = 2;
        ship.aiGoal = kGoalGoStel;
    } else {
        AILeaveOrWait(slot);
    }
}

// The target is cleared too, because with one left the next pass could put the ship straight back
// to fighting.
void Disarm(ShipObject& ship)
{
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = ship.navTarget = -1;
}

}  // namespace

void AIThinkWarship(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || ship.aiGoal == kGoalRefuel || ship.aiGoal == kGoalRepair ||
        ship.aiGoal == kGoalCountWait)
        return;
    AIApplyGovernmentHostility(slot);
    // A ship in jump behaviour is put back on its way out even if the hostility rule just made it
    // idle.
    if (ship.aiBehaviour == kBehaviourHypJmp && ship.aiGoal != kGoalHypOut && ship.aiGoal != kGoalHypPr)
        ship.aiGoal = kGoalHypOut;
    if (ship.aiGoal == kGoalHiJack) ChooseWhileIdle(slot);
    if (ship.damageTally > 0 && AIHasTarget(ship) && Ready(ship) && ship.aiGoal != kGoalInspect &&
        ship.aiGoal != kGoalDefRet)
        ship.aiGoal = kGoalFightSh;
    if (ship.aiGoal == kGoalGoStel || ship.aiGoal == kGoalGoHGate || ship.aiGoal == kGoalHypOut)
        ChooseWhileTravelling(slot);
    if (ship.aiGoal == kGoalWait) {
        // The old target is dropped so that the choice starts afresh. If one is found, the fight
        // step further down replaces the wait goal once the ship is ready; if none is, the ship
        // waits on while its fighters are out.
        ship.target = -1;
        AIChooseTarget(slot);
        if (!AIHasTarget(ship) && !FightersOut(slot)) ship.aiGoal = kGoalHiJack;
    }
    if (ship.aiGoal == kGoalFightSh && AIHasTarget(ship) && TargetGone(slot)) {
        ship.aiGoal = kGoalHiJack;
        ship.target = -1;
    }
    AIRetreatByOdds(slot, kGovtFlagWarshipsRetreat);
    // Skipping kGoalDefRet keeps the retreat just chosen by the odds. The two retreat rules that
    // follow can still replace the fight goal set here.
    if (AIHasTarget(ship) && ship.aiGoal != kGoalInspect && ship.aiGoal != kGoalDefRet && Ready(ship))
        ship.aiGoal = kGoalFightSh;
    RetreatByShield(slot);
    AIRetreatWhenOutOfAmmunition(slot);
    if (ship.aiGoal == kGoalHypOut && !AICanHyperspace(slot)) LeaveOtherwise(slot);
    if (ship.aiGoal == kGoalFightSh && AIWeaponState(slot) == kWeaponsNone) Disarm(ship);
}
