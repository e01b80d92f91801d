// The pirate's goal chooser and its choice of a disabled ship to board.
#include <cstdint>
#include <limits>

#include "game/ai/AIGoals.h"
#include "game/ai/AIWeaponRules.h"
#include "game/ai/Plunder.h"
#include "game/ai/TrafficChoosers.h"
#include "game/ai/WarshipChoosers.h"
#include "game/ai/WarshipRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

// Frames a pirate keeps out of another's boarding.
constexpr float kStandBackFrames = 120.0f;
// Frames a pirate waits after a boarding before it moves on.
constexpr float kAfterBoardingFrames = 100.0f;

// The type is read from the class because a ship's own aiType can change, for example when a
// fighter becomes an escort.
int16_t ClassAIType(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].aiType : 0;
}

// A class outside the table counts as having no crew, so such a ship is never plundered, even a
// captured one.
bool HasCrew(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) && ShipClasses[ship.shipClass].crew > 0;
}

// A ship with crew aboard worth taking: the player, a captured or hired
// ship, or a ship of the peaceful kinds.
bool Plunderable(int16_t t)
{
    const ShipObject& ship = Ships[t];
    return HasCrew(ship) && (t == 0 || ship.captureKind >= 0 || ClassAIType(ship) < kAIWarship);
}

bool Usable(int16_t t) { return Ships[t].active != 0 && !IsShipDestroyed(t); }

// Another ship boards the target, or waits to.
bool OtherBoards(int16_t slot, int16_t t)
{
    for (int16_t j = 0; j < kShipSlots; ++j) {
        const ShipObject& other = Ships[j];
        // The player's escorts, whose leader is slot 0, do not count as rivals, nor does a
        // disabled ship.
        if (j == slot || j == t || other.active == 0 || other.leader == 0 || IsShipDisabled(j)) continue;
        if (other.target == t && (other.aiGoal == kGoalPlunder || other.aiBehaviour == kBehaviourWaitTarg)) return true;
    }
    return false;
}

// Gives up the victim to another boarder. AIThinkPirate returns at once while the goal is
// kGoalCountWait, so the pirate picks nothing new until that goal is changed elsewhere.
void StandBack(ShipObject& ship)
{
    ship.aiGoal = kGoalCountWait;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = ship.navTarget = -1;
    ship.damageTally = 0;
    ship.waitTimer = kStandBackFrames;
}

void LookForVictim(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.target = -1;
    // Ships already disabled come first; a general target is sought only when there is none to
    // board.
    AIPickPlunderTarget(slot);
    if (!AIHasTarget(ship)) AIChooseTarget(slot);
    if (!AIHasTarget(ship)) {
        // A ship that already has somewhere to go has seen it: it moves on.
        if (ship.navTarget == -1)
            AIIdleStellarChoice(slot);
        else
            AILeaveOrWait(slot);
        return;
    }
    // Overrides the goal set by the pick: an armed pirate may have picked a crewed warship, which
    // is not Plunderable and so is fought.
    ship.aiGoal = Plunderable(ship.target) ? kGoalPlunder : kGoalFightSh;
}

void PressAttack(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t t = ship.target;
    if (!Plunderable(t)) {
        ship.aiGoal = kGoalFightSh;
    } else if (Ships[t].beingBoarded == 0) {
        ship.aiGoal = kGoalPlunder;
    } else {
        ship.aiGoal = kGoalFightSh;
        // When no other ship is boarding, the boarding is taken as this pirate's own. It then
        // keeps kGoalFightSh, the goal AIThinkPirate requires before it calls FinishBoarding.
        if (OtherBoards(slot, t)) StandBack(ship);
    }
}

void FinishBoarding(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.waitTimer = kAfterBoardingFrames;
    ship.aiGoal = kGoalUnPlunder;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.defendedStellar = -1;
    // The victim is read from navTarget, so the plunder must come before both targets are cleared.
    AIPlunderShip(slot, ship.navTarget);
    ship.target = ship.navTarget = -1;
}

// A disabled warship is no prize and no threat to a ship that cannot hurt it.
bool PointlessFight(int16_t slot)
{
    const int16_t t = Ships[slot].target;
    const ShipObject& victim = Ships[t];
    // The player and captured or hired ships are never pointless targets, nor are disabled ships
    // of the peaceful classes.
    if (!IsShipDisabled(t) || t == 0 || victim.captureKind >= 0 || ClassAIType(victim) <= kAIBraveTrader) return false;
    return !AIHasUsableWeapon(slot) || AIWeaponState(slot) == kWeaponsNone;
}

}  // namespace

// One decision pass: drop a dead target, look for a victim, choose between boarding and fighting,
// finish a boarding, then give up fights that lead nowhere. Resetting the goal to kGoalHiJack
// makes the next pass search again.
void AIThinkPirate(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || ship.aiGoal == kGoalCountWait) return;
    if (AIHasTarget(ship) && !Usable(ship.target)) {
        ship.target = -1;
        ship.aiGoal = kGoalHiJack;
    }
    // A pirate leaving a boarding has no target either, but must not start a new search yet.
    if (ship.aiGoal == kGoalHiJack || (!AIHasTarget(ship) && ship.aiGoal != kGoalUnPlunder)) LookForVictim(slot);
    if (AIHasTarget(ship) && (ship.aiGoal == kGoalPlunder || ship.aiGoal == kGoalFightSh)) PressAttack(slot);
    // PressAttack has to run first, since it turns the goal to kGoalFightSh once the victim is
    // being boarded. StandBack changes both goal and behaviour, so a pirate that gave way does not
    // get here.
    if (ship.aiGoal == kGoalFightSh && ship.aiBehaviour == kBehaviourBoard && ShipSlotInTable(ship.navTarget) &&
        ship.waitTimer <= 0.0f)
        FinishBoarding(slot);
    if (ship.aiGoal == kGoalFightSh && AIHasTarget(ship) && PointlessFight(slot)) {
        ship.aiGoal = kGoalHiJack;
        ship.target = -1;
    }
    // Without any working weapon even a plunder run is dropped, and navTarget with it.
    if ((ship.aiGoal == kGoalFightSh || ship.aiGoal == kGoalPlunder) && AIWeaponState(slot) == kWeaponsNone) {
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
        ship.target = ship.navTarget = -1;
    }
}

// Picks the nearest disabled ship with crew, and leaves the pirate's goal and target untouched
// when there is none. Ships of active missions, ships being boarded and the pirate's own followers
// are passed over.
void AIPickPlunderTarget(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& pirate = Ships[slot];
    const bool armed = AIHasUsableWeapon(slot);
    int16_t best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int16_t j = 0; j < kShipSlots; ++j) {
        const ShipObject& ship = Ships[j];
        if (j == slot || ship.leader == slot || ship.active == 0 || ship.beingBoarded != 0 || !IsShipDisabled(j))
            continue;
        if (ActiveMissionInUse(ship.missionSlot) || !HasCrew(ship)) continue;
        // A pirate with a usable weapon accepts warships too; an unarmed one is limited to the
        // player, captured ships and the peaceful kinds.
        const bool prize =
            j == 0 || ship.captureKind >= 0 || ship.aiType < kAIWarship || ClassAIType(ship) < kAIWarship || armed;
        if (!prize) continue;
        // Only ships following another AI ship are spared as allies; an allied ship with no
        // leader, or led by the player, can still be picked.
        if (ship.leader > 0 && GovtsAllied(ship.government, pirate.government)) continue;
        const AxisDistance d = AxisDistanceBetween(pirate, ship);
        // Squared distances order the ships just as real ones would, without a root: 300 and 400
        // give 250000. On a tie the lower slot stays.
        const int64_t distance = d.dx * d.dx + d.dy * d.dy;
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    if (best == -1) return;
    pirate.target = best;
    pirate.aiGoal = kGoalPlunder;
    pirate.aiBehaviour = kBehaviourLoJack;
}
