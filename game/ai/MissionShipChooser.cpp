// The chooser of a mission ship sent against the stellars of an enemy.
#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/ai/TrafficChoosers.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/StellarStatus.h"

#include "platform/Forbidden.h"

namespace {

// The first stellar of the ship's system, in slot order, still standing and
// held by an enemy; -1 none.
int16_t EnemyStellar(const ShipObject& ship)
{
    if (!SystemInTable(ship.systemIndex)) return -1;
    for (const int16_t st : SystemAt(ship.systemIndex).stellars) {
        if (!StellarInTable(st) || StellarIsDestroyed(st) || StellarAt(st).strength <= 0) continue;
        if (GovtsEnemies(StellarAt(st).government, ship.government)) return st;
    }
    return -1;
}

}  // namespace

void AIThinkMissionShip(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || IsShipDestroyed(slot) || ship.aiGoal == kGoalCountWait) return;
    const int16_t stellar = EnemyStellar(ship);
    if (stellar != -1 && StellarWeapon(slot) != -1) {
        // The target field names ships only: the stellar under attack is the
        // navigation target alone.
        ship.navTarget = stellar;
        ship.target = -1;
        ship.aiGoal = kGoalDestStel;
        return;
    }
    if (ship.aiGoal == kGoalDestStel) {
        ship.target = ship.navTarget = -1;
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
    }
    AIThinkWarship(slot);
}
