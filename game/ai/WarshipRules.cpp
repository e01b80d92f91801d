/*
 * Turns a ship's goal and target by its government's flags and decides when a ship that is losing
 * or out of ammunition runs. The functions write straight into the ship's entry in Ships and leave
 * it alone when their conditions fail, so a chooser can call them on every pass. AIRetreatByOdds
 * acts only on a ship whose goal is already fighting, so it has to run after that goal is set.
 */
#include "game/ai/WarshipRules.h"

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// Allied help is on its way to the ship's system.
bool ReinforcementsComing(const ShipObject& ship)
{
    if (!SystemInTable(ship.systemIndex)) return false;
    const StarSystem& here = SystemAt(ship.systemIndex);
    const int16_t f = here.reinforcementFleet;
    if (!FleetInTable(f) || Fleets[f].exists == 0) return false;
    return GovtsAllied(Fleets[f].government, ship.government) && here.reinforcementTimer > 0.0f;
}

}  // namespace

bool AIHasTarget(const ShipObject& ship) { return ShipSlotInTable(ship.target); }

void AIApplyGovernmentHostility(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t g = ship.government;
    if (!GovernmentInTable(g) || ship.jumpTimer <= kArrivingJumpTimer || ship.jumpTimer > 0.0f) return;
    if (GovernmentHasFlag(g, kGovtFlagAttacksPlayer)) {
        if (!AIIsAttackingPlayerSide(slot) && IsShipVisibleTo(0, slot)) {
            AIAttackPlayer(slot);
            ship.target = 0;
            // A tally above 0 lets the damage check in AIThinkWarship take up the fight in the
            // same pass.
            ship.damageTally = 1;
        }
    } else if (GovernmentHasFlag(g, kGovtFlagNeverAttacksPlayer) && AIIsAttackingPlayerSide(slot)) {
        ship.target = -1;
        ship.aiGoal = kGoalHiJack;
    }
}

void AIRetreatByOdds(int16_t slot, uint16_t retreatFlag)
{
    ShipObject& ship = Ships[slot];
    const int16_t g = ship.government;
    if (!GovernmentHasFlag(g, retreatFlag) || !AIHasTarget(ship) || ship.aiGoal != kGoalFightSh) return;
    if (ship.shield >= GetMaxShield(slot) * 0.5f || ship.aiOdds < 0.0f) return;
    const float odds = Governments[g].retreatOdds;
    // With retreatOdds 1.5 and aiOdds 2 the ship runs, but allied help on its way raises the
    // threshold to 3 and it stays.
    const float threshold = ReinforcementsComing(ship) ? 2.0f * odds : odds;
    if (threshold < ship.aiOdds) ship.aiGoal = kGoalDefRet;
}

void AIRetreatWhenOutOfAmmunition(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!ShipClassInTable(ship.shipClass) || (ShipClasses[ship.shipClass].flags2 & kClassNeedsAmmunition) == 0) return;
    // One loaded ammunition weapon is enough to stay. With all of them empty the ship runs, even
    // if a weapon that needs no ammunition can still fire.
    if (AIWeaponState(slot) == kWeaponsArmed) return;
    if (ship.aiGoal != kGoalHypOut && ship.aiGoal != kGoalDefRet && ship.aiGoal != kGoalHypPr)
        ship.aiGoal = kGoalDefRet;
}
