// The setters that turn a ship on the player or on a ship it picks at random,
// and the two that call a fight off.
#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionRecords.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Persons.h"
#include "platform/Forbidden.h"

namespace {

// The person wants the player to hear it when it turns hostile.
constexpr uint16_t kPersonHailsWhenHostile = 0x10;

// Draws slots first + RandomInt(range) until one is a candidate. The count
// and the draw test the same predicate, so a counted candidate is always
// found again; with none, nothing is drawn.
template <typename Candidate>
int16_t DrawCandidate(int16_t first, int16_t range, const Candidate& candidate)
{
    bool any = false;
    for (int16_t j = first; j < first + range && !any; ++j) any = candidate(j);
    if (!any) return -1;
    for (;;) {
        const int16_t j = static_cast<int16_t>(first + RandomInt(range));
        if (candidate(j)) return j;
    }
}

// A live ship of the slots 1..63 in the same system as the ship, other than it.
bool LiveNeighbour(int16_t slot, int16_t j)
{
    const ShipObject& other = Ships[j];
    return j != slot && other.active != 0 && !IsShipDisabled(j) && !IsShipDestroyed(j) &&
           other.systemIndex == Ships[slot].systemIndex;
}

void AttackDrawn(int16_t slot, int16_t drawn, bool keepNavTarget)
{
    ShipObject& ship = Ships[slot];
    ship.target = drawn;
    if (drawn < 0) return;
    if (!keepNavTarget) ship.navTarget = -1;
    ship.aiGoal = kGoalFightSh;
}

bool HailsWhenHostile(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    return !AIIsHostileToPlayer(slot) && PersonInTable(ship.person) && ship.missionSlot == -1 &&
           (PersonAt(ship.person).flags & kPersonHailsWhenHostile) != 0 && !IsShipDisabled(slot) && !IsShipDestroyed(0);
}

void Calm(ShipObject& ship)
{
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = -1;
    ship.navTarget = -1;
    ship.damageTally = 0;
}

}  // namespace

void AIAttackPlayer(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (HailsWhenHostile(slot)) {
        SetOfferingShip(slot);
        StatusMessageLine.remainingFrames = -1;  // the hail replaces whatever the line shows
        ShowPersonHail(PersonAt(ship.person).hailText);
        ship.hailedOnce = 1;
        SetOfferingShip(-1);
    }
    if (AIIsJumpingOut(slot)) ship.aiBehaviour = kBehaviourLoJack;
    ship.aiGoal = kGoalFightSh;
    ship.navTarget = -1;
    ship.target = 0;
}

void AIAttackRandomAggressor(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    const int16_t drawn = DrawCandidate(
        1, kShipSlots - 1, [slot](int16_t j) { return LiveNeighbour(slot, j) && AIIsAttackingPlayerSide(j); });
    AttackDrawn(slot, drawn, false);
}

void AIAttackPlayersAttacker(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    const int16_t drawn = DrawCandidate(1, kShipSlots - 1, [slot](int16_t j) {
        const ShipObject& other = Ships[j];
        return LiveNeighbour(slot, j) && other.target == 0 &&
               (other.aiGoal == kGoalDefRet || other.aiGoal == kGoalFightSh);
    });
    AttackDrawn(slot, drawn, true);
}

void AIAttackLeadersAttacker(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    const int16_t leader = Ships[slot].leader;
    // Without a leader there is no side to defend.
    if (!ShipSlotInTable(leader)) {
        Ships[slot].target = -1;
        return;
    }
    // The player is a candidate too; a dead player's slot is out of use and
    // must not be counted, or the draw would never end.
    const int16_t drawn = DrawCandidate(0, kShipSlots, [slot, leader](int16_t j) {
        const ShipObject& other = Ships[j];
        if (j == slot || j == leader || other.active == 0 || IsShipDisabled(j)) return false;
        if (other.systemIndex != Ships[slot].systemIndex) return false;
        if (j == 0) return AIIsHostileToPlayer(leader);
        if (leader == 0) return AIIsHostileToPlayer(j);
        return AIIsAttackingShipSide(leader, j);
    });
    AttackDrawn(slot, drawn, false);
}

void AIPacifyShip(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    for (int16_t j = 1; j < kShipSlots; ++j) {
        ShipObject& other = Ships[j];
        if (j == slot || other.target != slot) continue;
        Calm(other);
        other.defendedStellar = -1;
    }
    ShipObject& ship = Ships[slot];
    Calm(ship);
    ship.defendedStellar = -1;
    ship.person = -1;
    ship.voice = RandomInt(2);
    if (ShipClassInTable(ship.shipClass)) {
        const int16_t g = ShipClasses[ship.shipClass].government;
        if (GovernmentInTable(g) && Governments[g].voiceModifier != -1) ship.voice = Governments[g].voiceModifier;
    }
}

void AIDropAsTarget(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    for (int16_t j = 1; j < kShipSlots; ++j) {
        ShipObject& other = Ships[j];
        if (j != slot && other.active != 0 && (other.target == slot || other.navTarget == slot)) Calm(other);
    }
}
