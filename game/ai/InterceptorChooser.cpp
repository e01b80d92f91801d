// The interceptor's goal chooser: it patrols, picks ships at random to
// inspect, and warns a player it is about to search.
#include <string>

#include "game/ai/AIGoals.h"
#include "game/ai/CommText.h"
#include "game/ai/TrafficChoosers.h"
#include "game/ai/WarshipChoosers.h"
#include "game/ai/WarshipRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/FlightText.h"
#include "game/player/ShipState.h"
#include "game/player/StellarStatus.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFirstWarningText = 381;  // three warnings follow on
constexpr int16_t kWarningTexts = 3;
constexpr int16_t kWarningFrames = 400;

// A positive jump timer means a hyperspace run, which a new fight must not interrupt.
bool Ready(const ShipObject& ship) { return ship.jumpTimer <= 0.0f; }

// Slot 0, the player, qualifies like any other ship. Leaving out the last ship inspected keeps an
// interceptor from searching the same one twice in a row.
bool Inspectable(int16_t slot, int16_t j)
{
    const ShipObject& ship = Ships[slot];
    const ShipObject& other = Ships[j];
    return j != slot && j != ship.lastInspected && other.active != 0 && other.aiType != kAIInterceptor &&
           IsShipVisibleTo(j, slot) && other.systemIndex == ship.systemIndex;
}

// The player is told before the search, while the message line is free; an
// interceptor without a government has no law to enforce.
void WarnOfSearch(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (StatusMessageLine.remainingFrames >= 0 || !GovernmentInTable(ship.government)) return;
    // A negative result means nothing the government scans for, so the player gets no warning
    // although the inspection itself goes on.
    if (ContrabandMission(Governments[ship.government].scanMask) < 0) return;
    const int16_t text = static_cast<int16_t>(kFirstWarningText + RandomInt(kWarningTexts));
    SendComm(Address(ClassHailName(ship)) + GameTextString(text) + ".", kWarningFrames);
}

void PickInspection(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    bool any = false;
    // The draw below repeats until it hits an eligible slot and would never end without one, so
    // this scan must find one first.
    for (int16_t j = 0; j < kShipSlots && !any; ++j) any = Inspectable(slot, j);
    if (!any) return;
    int16_t drawn = RandomInt(kShipSlots);
    while (!Inspectable(slot, drawn)) drawn = RandomInt(kShipSlots);
    // Recorded when picked, not when the search is done, so a ship that slips away is also passed
    // over next time.
    ship.target = ship.lastInspected = drawn;
    ship.aiGoal = kGoalInspect;
    if (drawn == 0) WarnOfSearch(slot);
}

// Gives an idle interceptor a stellar to fly to. A destroyed one is not replaced by another
// choice: the ship waits instead. The -1 case comes first because the destroyed test needs a real
// stellar.
void Patrol(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.lastStellar = -2;
    const int16_t s = AIChooseStellar(slot, false, true);
    if (s == -1) {
        AILeaveOrWait(slot);
    } else if (StellarIsDestroyed(s)) {
        ship.aiGoal = kGoalWait;
    } else {
        ship.navTarget = s;
        ship.aiGoal = kGoalGoStel;
    }
}

void ChooseOnPatrol(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!AIHasTarget(ship)) {
        AIChooseTarget(slot);
        // During a jump run the target is kept but the goal stays as it was.
        if (AIHasTarget(ship) && Ready(ship)) ship.aiGoal = kGoalFightSh;
    } else if (Ready(ship) && Ships[ship.target].active != 0 && ship.damageTally > 0) {
        ship.aiGoal = kGoalFightSh;
    }
    if (!AIHasTarget(ship)) PickInspection(slot);
    // Only a ship still without an errand gets a new destination; one already flying to a stellar
    // or gate keeps it.
    if (!AIHasTarget(ship) && ship.aiGoal == kGoalHiJack) Patrol(slot);
}

// An enemy met on the way is fought first; else the inspection goes on.
void InspectOrFight(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t inspected = ship.target;
    // Emptied before the choice, so that a target afterwards can only be a newly chosen one. The
    // inspected ship is put back when none was found.
    ship.target = -1;
    AIChooseTarget(slot);
    if (!AIHasTarget(ship)) {
        ship.target = inspected;
        ship.aiGoal = kGoalInspect;
    }
}

}  // namespace

// One decision pass, where each step sees the goal and target left by the one before. Choosing
// comes before the retreat checks, so a fight picked in this pass is weighed at once. An
// inspection picked in this pass likewise goes through the visibility and enemy checks at the end.
void AIThinkInterceptor(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || ship.aiGoal == kGoalCountWait || ship.aiGoal == kGoalRefuel ||
        ship.aiGoal == kGoalRepair)
        return;
    AIApplyGovernmentHostility(slot);
    if (ship.damageTally > 0 && AIHasTarget(ship) && ship.aiGoal != kGoalDefRet && ship.aiGoal != kGoalInspect &&
        ship.aiGoal != kGoalRefuel && ship.aiGoal != kGoalRepair && Ready(ship))
        ship.aiGoal = kGoalFightSh;
    // Forgets a ship whose slot is no longer in use, so a newcomer in that slot can be inspected.
    if (!ShipSlotInUse(ship.lastInspected)) ship.lastInspected = -1;
    if ((ship.aiGoal == kGoalHiJack || ship.aiGoal == kGoalGoStel || ship.aiGoal == kGoalGoHGate) && !AIIsWaiting(slot))
        ChooseOnPatrol(slot);
    AIRetreatByOdds(slot, kGovtFlagInterceptorsRetreat);
    // A disabled target cannot be finished off without a usable weapon, so the ship drops it and
    // looks for something else.
    if (ship.aiGoal == kGoalFightSh && AIHasTarget(ship) && IsShipDisabled(ship.target) && !AIHasUsableWeapon(slot)) {
        ship.target = -1;
        ship.aiGoal = kGoalHiJack;
    }
    AIRetreatWhenOutOfAmmunition(slot);
    // Must come before InspectOrFight, which would put the lost ship back as the target.
    if (ship.aiGoal == kGoalInspect && AIHasTarget(ship) && !IsShipVisibleTo(ship.target, slot)) {
        ship.target = ship.navTarget = -1;
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
    }
    if (ship.aiGoal == kGoalInspect && AIHasTarget(ship) && GovernmentInTable(ship.government)) InspectOrFight(slot);
}
