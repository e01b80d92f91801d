#include "game/ai/CombatOdds.h"

#include <algorithm>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/LegalStatus.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

// The player's combat rating counts in units of class 0's strength times this.
constexpr int32_t kRatingUnitsPerStrength = 6400;
// A pilot under this person's name never draws the defenders in.
constexpr int16_t kUnrallyingPerson = 1022;
constexpr uint16_t kGovtFlagDefendsAll = 0x0002;
constexpr uint16_t kGovtFlagNoDefenders = 0x0020;

// A ship of a class outside the table adds nothing to either side.
int32_t StrengthOf(int16_t slot)
{
    const int16_t c = Ships[slot].shipClass;
    return ShipClassInTable(c) ? ShipClasses[c].strength : 0;
}

// How many times its own class's strength the player counts for: a veteran
// is worth two ships, never more.
int32_t PlayerRatingFactor()
{
    const int32_t unit = std::max<int32_t>(ShipClasses[0].strength, 1) * kRatingUnitsPerStrength;
    return std::clamp<int32_t>(KillScore / unit, 1, 2);
}

bool LedBy(int16_t slot, int16_t leader) { return ShipSlotInTable(slot) && Ships[slot].leader == leader; }

// Whether warship B stays out of the fight of victim V against attacker A.
bool StaysOut(int16_t b, int16_t v, int16_t a)
{
    const int16_t bg = Ships[b].government;
    const int16_t vg = Ships[v].government;
    const int16_t ag = Ships[a].government;
    const bool bGoverned = GovernmentInTable(bg);
    const bool vGoverned = GovernmentInTable(vg);
    if (bGoverned && vGoverned) {
        if (GovtsEnemies(bg, vg)) return true;
        if (GovernmentHasFlag(vg, kGovtFlagAttacksAll) && vg != bg) return true;
        if ((a == 0 || LedBy(a, 0)) && GetGovtClassFlag(bg, 0)) return true;
        if (!GovernmentHasFlag(bg, kGovtFlagDefendsAll) && !GovtsAllied(bg, vg)) return true;
        if (GovtsAllied(bg, ag)) return true;
    }
    if (bGoverned && !vGoverned && !GovernmentHasFlag(bg, kGovtFlagDefendsAll)) return true;
    if (GovernmentHasFlag(vg, kGovtFlagNoDefenders)) return true;
    if (!bGoverned && GovernmentHasFlag(vg, kGovtFlagAttacksAll)) return true;
    const int16_t leader = Ships[b].leader;
    return ShipSlotInTable(leader) && (a == leader || a == Ships[leader].leader);
}

}  // namespace

void CalcAIOdds(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    const int16_t c = ship.shipClass;
    int32_t own = ShipClassInTable(c) ? static_cast<uint16_t>(ShipClasses[c].strength) : 0;
    int32_t enemy = 0;
    if (AIIsAttackingShipSide(slot, 0)) enemy = PlayerRatingFactor() * StrengthOf(0);
    for (int16_t other = 1; other < kShipSlots; ++other) {
        if (other == slot || Ships[other].active == 0 || IsShipDisabled(other)) continue;
        const ShipObject& o = Ships[other];
        if (GovtsAllied(o.government, ship.government)) {
            own += StrengthOf(other);
        } else if (GovtsEnemies(o.government, ship.government) || (o.target == slot && o.aiGoal == kGoalFightSh)) {
            enemy += StrengthOf(other);
        }
    }
    ship.aiOdds = static_cast<float>(enemy) / static_cast<float>(own == 0 ? 1 : own);
}

bool CallReinforcements(int16_t slot, bool force)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    const int16_t s = ship.systemIndex;
    if (!GovernmentInTable(ship.government) || !SystemInTable(s)) return false;
    StarSystem& here = SystemAt(s);
    const int16_t f = here.reinforcementFleet;
    // A fleet that was never loaded would never arrive: no help to promise.
    if (!FleetInTable(f) || Fleets[f].exists == 0) return false;
    const int16_t fleetGovt = Fleets[f].government;
    if (here.reinforcementTimer > 0.0f || here.reinforcementCounter > 0 || ship.aiOdds <= 0.0f ||
        !GovtsAllied(ship.government, fleetGovt) || !GovernmentInTable(fleetGovt))
        return false;
    if (!force && ship.aiOdds <= Governments[fleetGovt].retreatOdds * 0.5f) return false;
    if (PlayerAttributes.reinforcementsBlocked || Governments[ship.government].reinforcementBlocked != 0 ||
        Governments[fleetGovt].reinforcementBlocked != 0) {
        here.reinforcementCounter = 1;
        return false;
    }
    // The frame update brings the fleet only while the timer runs down from
    // above 0: a delay of 0 or less would promise help that never comes.
    here.reinforcementTimer = std::max<float>(here.reinforcementDelay, 1.0f);
    return true;
}

void AIRallyDefenders(int16_t victim, int16_t attacker)
{
    if (!ShipSlotInUse(victim) || !ShipSlotInUse(attacker) || Ships[attacker].person == kUnrallyingPerson) return;
    if (GovernmentHasFlag(Ships[victim].government, kGovtFlagNeutral)) return;
    for (int16_t b = 1; b < kShipSlots; ++b) {
        // The attacker never rallies against itself.
        if (b == attacker || Ships[b].active == 0) continue;
        ShipObject& ship = Ships[b];
        if ((ship.aiType != kAIWarship && ship.aiType != kAIInterceptor) || ship.aiGoal == kGoalFightSh) continue;
        if (AIAreEnemies(b, victim) || StaysOut(b, victim, attacker)) continue;
        ship.aiGoal = kGoalFightSh;
        ship.target = attacker;
    }
}
