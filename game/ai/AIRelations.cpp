/*
 * Answers yes-or-no questions about what ships are doing and whose side they are on, reading the
 * ship records and changing nothing. Plain tests of goal and behaviour form the base; the tests
 * for attack, hostility and enmity between governments combine them with target, leader and
 * waiting state, partly by scanning the ship slots. The test for friendliness comes last: it first
 * rules out hostility, then weighs escort, mission, government and legal record. Nothing is
 * cached, so an answer holds only until a goal, target or timer changes.
 */
#include "game/ai/AIRelations.h"

#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipCloak.h"
#include "platform/Forbidden.h"

namespace {

// A government with flag 2 judges the player by the legal record.
constexpr uint16_t kGovtFlagWatchesRecord = 0x0002;
// A person whose ship must keep a full jump's fuel to leave.
constexpr uint16_t kPersonNeedsJumpFuel = 0x0001;
constexpr int16_t kJumpFuel = 100;
// Measured on each axis: 16 across and 16 down still counts as docked, 17 across and 0 down does
// not.
constexpr float kDockingReach = 16.0f;
// A mission ship whose goal is to be escorted (3) or followed (4) and whose
// code marks it as the player's ally (1).
constexpr int16_t kMissionGoalEscorted = 3;
constexpr int16_t kMissionGoalFollowed = 4;
constexpr int16_t kMissionCodeFriendly = 1;

// False for a slot outside the table, so a caller may index Ships with the slot once this has
// returned true.
bool HasGoal(int16_t slot, int16_t goal) { return ShipSlotInTable(slot) && Ships[slot].aiGoal == goal; }
bool HasBehaviour(int16_t slot, int16_t behaviour)
{
    return ShipSlotInTable(slot) && Ships[slot].aiBehaviour == behaviour;
}

// Tolerance reads 0 for no government or a bad index.
int32_t Tolerance(int16_t g) { return GovernmentInTable(g) ? Governments[g].tolerance : 0; }

// The target is the player or one of the player's escorts.
bool IsPlayerSideTarget(int16_t target) { return target == 0 || (ShipSlotInUse(target) && Ships[target].leader == 0); }

}  // namespace

bool AIIsFighting(int16_t slot) { return HasGoal(slot, kGoalFightSh); }
bool AIIsLeaving(int16_t slot) { return HasGoal(slot, kGoalHypOut); }
bool AIIsJumpingIn(int16_t slot) { return HasGoal(slot, kGoalJumpIn); }
bool AIIsPlundering(int16_t slot) { return HasGoal(slot, kGoalPlunder); }
bool AIGoalIsPlunder(int16_t slot) { return HasGoal(slot, kGoalPlunder); }
bool AIIsAttackingAsteroid(int16_t slot) { return HasGoal(slot, kGoalAtkAster); }
bool AIIsScooping(int16_t slot) { return HasGoal(slot, kGoalScoop); }
bool AIIsEmerging(int16_t slot) { return HasGoal(slot, kGoalEmerge); }
bool AIIsCountWaiting(int16_t slot) { return HasGoal(slot, kGoalCountWait); }
// The goal alone is not enough, since AISendHome gives it to a ship of whatever type.
bool AIIsHeadingHome(int16_t slot) { return HasGoal(slot, kGoalGoHome) && Ships[slot].aiType == kAIFighter; }

bool AIIsOnDuty(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    // The goals listed are the ones that leave a ship free; a goal added to the enumeration counts
    // as duty unless it is listed here too.
    switch (Ships[slot].aiGoal) {
        case kGoalHiJack:
        case kGoalGoStel:
        case kGoalHypOut:
        case kGoalInspect:
        case kGoalGoHGate: return false;
        default: return true;
    }
}

bool AIIsJumpingOut(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    const bool leaving = ship.aiGoal == kGoalHypOut || ship.aiGoal == kGoalDefRet || ship.aiGoal == kGoalHypPr;
    // The goal only says that the ship means to leave. While it still flies away from the centre
    // or brakes, its behaviour is another one and the answer is false.
    return leaving && (ship.aiBehaviour == kBehaviourHypJmp || ship.aiBehaviour == kBehaviourJmpPar);
}

bool AIIsFlyingFormation(int16_t slot) { return HasBehaviour(slot, kBehaviourFormFly); }
bool AIIsBoarding(int16_t slot) { return HasBehaviour(slot, kBehaviourBoard); }
bool AIIsEnteringHypergate(int16_t slot) { return HasBehaviour(slot, kBehaviourEnterHG); }

bool AIIsAttackingShip(int16_t slot, int16_t other)
{
    return ShipSlotInTable(other) && AIIsFighting(slot) && Ships[slot].target == other;
}

bool AIIsBoardingShip(int16_t slot, int16_t other)
{
    if (!ShipSlotInTable(slot) || !ShipSlotInTable(other)) return false;
    const ShipObject& ship = Ships[slot];
    // A fight that has passed into boarding counts as well, although its goal is still the fight.
    const bool boarding =
        ship.aiGoal == kGoalPlunder || (ship.aiGoal == kGoalFightSh && ship.aiBehaviour == kBehaviourBoard);
    return boarding && ship.target == other;
}

bool AIIsGoingToStellar(int16_t slot, int16_t stellar)
{
    // Both goals are needed: GoStelStep changes the first into the second when the stellar is a
    // gate or wormhole, and the navigation target stays the same.
    return (HasGoal(slot, kGoalGoStel) || HasGoal(slot, kGoalGoHGate)) && Ships[slot].navTarget == stellar;
}

bool AIIsDockingWith(int16_t slot, int16_t other)
{
    if (!ShipSlotInTable(other) || !AIIsBoarding(slot)) return false;
    const ShipObject& ship = Ships[slot];
    // Either field may name the other ship; RepairStep, for one, sets the navigation target to its
    // target.
    if (ship.target != other && ship.navTarget != other) return false;
    return std::fabs(ship.x - Ships[other].x) <= kDockingReach && std::fabs(ship.y - Ships[other].y) <= kDockingReach;
}

bool AICanHyperspace(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    if (!ShipClassInTable(ship.shipClass) || ShipClasses[ship.shipClass].fuel < kJumpFuel) return false;
    // A ship attached to another cannot jump by itself; -1 and its own slot both count as free.
    if (ship.attachedTo != -1 && ship.attachedTo != slot) return false;
    const bool needsFuel = PersonInTable(ship.person) && (PersonAt(ship.person).flags2 & kPersonNeedsJumpFuel) != 0;
    // The fuel actually in the tank matters only for a person with the flag; other ships pass on
    // their class's figure even with an empty tank.
    return !needsFuel || ship.fuel >= kJumpFuel;
}

bool AIIsAttackingPlayerSide(int16_t slot)
{
    if (!ShipSlotInUse(slot) || AIIsWaiting(slot) || IsShipDisabled(slot)) return false;
    const ShipObject& ship = Ships[slot];
    // The goal must be checked because a tanker or repair ship serving the player has target 0
    // too, and would otherwise pass for an attacker.
    if (ship.target < 0 || IsNonCombatGoal(ship.aiGoal)) return false;
    return IsPlayerSideTarget(ship.target);
}

bool AIIsHostileToPlayer(int16_t slot)
{
    if (!ShipSlotInUse(slot) || IsShipDisabled(slot)) return false;
    const ShipObject& ship = Ships[slot];
    // Without a target the ship is never hostile, whatever its escorts are doing, because this
    // return comes before they are looked at.
    if (ship.leader == 0 || ship.target == -1) return false;
    if (!IsShipVisibleTo(slot, 0)) return false;
    // A stellar's defender with a target counts at once, before its goal or the side of that
    // target is considered.
    if (ship.defendedStellar >= 0) return true;
    const bool combat = !IsNonCombatGoal(ship.aiGoal);
    if (combat && !AIIsWaiting(slot) && IsPlayerSideTarget(ship.target)) return true;
    // A ship with a combat goal that is waiting, or that targets someone else, gets past this
    // point and can still be hostile through its escorts.
    if (!combat) return false;
    // Its escorts fight the player for it.
    for (int16_t j = 1; j < kShipSlots; ++j) {
        const ShipObject& escort = Ships[j];
        if (escort.active == 0 || escort.leader != slot || IsShipDisabled(j) || AIIsWaiting(j)) continue;
        if (IsPlayerSideTarget(escort.target)) return true;
    }
    return false;
}

bool AIIsAttackingShipSide(int16_t slot, int16_t attacker)
{
    if (!ShipSlotInTable(slot) || !ShipSlotInUse(attacker) || IsShipDisabled(attacker)) return false;
    const ShipObject& by = Ships[attacker];
    if (by.leader == slot) return false;
    // The player's goal and target are not read: the player counts as the attacker when this ship
    // is itself attacking the player's side, unless its government has class flag 0.
    if (attacker == 0) return !GetGovtClassFlag(Ships[slot].government, 0) && AIIsAttackingPlayerSide(slot);
    if (IsNonCombatGoal(by.aiGoal)) return false;
    if (by.target == slot) return true;
    const int16_t t = by.target;
    // An attack on a ship led by this one counts as an attack on it: if ship 9 targets ship 7 and
    // 7 follows 5, ship 9 attacks the side of 5.
    return t >= 1 && t != attacker && ShipSlotInUse(t) && Ships[t].leader == slot;
}

bool AIIsUnderAttack(int16_t slot)
{
    if (!ShipSlotInUse(slot) || IsShipDisabled(slot)) return false;
    for (int16_t j = 1; j < kShipSlots; ++j) {
        const ShipObject& other = Ships[j];
        if (j == slot || other.active == 0 || other.target != slot) continue;
        // A ship busy with the stellar it attacks still counts.
        if (other.aiGoal == kGoalDestStel || !IsNonCombatGoal(other.aiGoal)) return true;
    }
    return false;
}

bool AnyShipAttacksPlayer()
{
    for (int16_t j = 1; j < kShipSlots; ++j) {
        if (AIIsAttackingPlayerSide(j)) return true;
    }
    return false;
}

// The order of the arguments matters: only the second ship's government is tested for attacking
// everyone, so swapping the two can change the answer. Ships of the same government, or without a
// valid one, are never enemies here.
bool AIAreEnemies(int16_t a, int16_t b)
{
    if (a == b || !ShipSlotInUse(a) || !ShipSlotInUse(b)) return false;
    const int16_t ga = Ships[a].government;
    const int16_t gb = Ships[b].government;
    if (!GovernmentInTable(ga) || !GovernmentInTable(gb) || ga == gb) return false;
    if (GovtsEnemies(ga, gb)) return true;
    return GovernmentHasFlag(gb, kGovtFlagAttacksAll) && !GovtsAllied(ga, gb);
}

bool AIHasHostileNeighbour(int16_t slot)
{
    for (int16_t j = 1; j < kShipSlots; ++j) {
        if (j != slot && ShipSlotInUse(j) && AIIsHostileToPlayer(j) && AIAreEnemies(slot, j)) return true;
    }
    return false;
}

bool AIIsAttackingEnemyOf(int16_t slot, int16_t other)
{
    if (slot == 0) return AIHasHostileNeighbour(other);
    if (AIIsHostileToPlayer(slot)) return true;
    for (int16_t j = 1; j < kShipSlots; ++j) {
        if (j == slot || j == other || !ShipSlotInUse(j)) continue;
        // Here j is the ship under attack and slot the attacker; the order is easily reversed by
        // mistake.
        if (AIIsAttackingShipSide(j, slot) && AIAreEnemies(other, j)) return true;
    }
    return false;
}

bool AIIsFriendlyToPlayer(int16_t slot)
{
    if (!ShipSlotInTable(slot) || AIIsHostileToPlayer(slot)) return false;
    const ShipObject& ship = Ships[slot];
    const int16_t g = ship.government;
    // An escort of the player, or a ship whose government has class flag 0, is friendly before
    // mission or record is looked at.
    if (ship.leader == 0 || GetGovtClassFlag(g, 0)) return true;

    // The mission alone decides for its ships: each path in this block returns, so government and
    // legal record are not consulted.
    if (ship.missionSlot != -1) {
        const int16_t m = ship.missionSlot;
        if (!ActiveMissionInUse(m)) return false;
        const int16_t goal = ActiveMissions[m].get(Mission::shipGoal);
        const int16_t code = ActiveMissions[m].get(Mission::shipCode);
        return (goal == kMissionGoalEscorted || goal == kMissionGoalFollowed) && code == kMissionCodeFriendly;
    }
    if (!GovernmentInTable(g)) return true;

    const int16_t current = GetCurrentSystem();
    // Outside the range of systems the record reads 0, neither good nor bad.
    const int32_t record = current >= 0 && current < kSystemCount ? PlayerLegalRecord[current] : 0;
    // From here on, -1 stands for a system without a valid government as well as for no valid
    // current system.
    const int16_t s =
        SystemInTable(current) && GovernmentInTable(SystemAt(current).government) ? SystemAt(current).government : -1;
    const bool watches = GovernmentHasFlag(g, kGovtFlagWatchesRecord);

    if (GovernmentHasFlag(g, kGovtFlagAttacksAll)) {
        // For a government that attacks everyone, a record above its tolerance in its own system
        // settles the matter as friendly: with a tolerance of 50, 51 does and 50 goes on to the
        // tests below.
        if (s == g) {
            if (record > Tolerance(g)) return true;
        } else if (s == -1) {
            // Measured against the first government record, not the ship's.
            if (record > Tolerance(0)) return false;
        } else if (record > Tolerance(s)) {
            // Elsewhere a good record counts against the player: at 60, with a system government
            // tolerating 50, the ship is not friendly, and no outfit is considered.
            return false;
        }
    }
    if (s == -1) {
        // A government that does not watch the record is friendly here at once. One that does
        // accepts a record down to minus its tolerance: with 50, -50 passes and -51 does not.
        if (!watches || record >= -Tolerance(g)) return true;
        // With no system government there is no one whose tolerance could
        // decide the rest: only an outfit can still make the ship friendly.
    } else if (GovtsAllied(s, g)) {
        if (record >= -Tolerance(s)) return true;
    } else if (GovtsEnemies(s, g)) {
        // Between enemies the test is turned round: a record bad enough for the system's
        // government, such as -51 against a tolerance of 50, makes its enemy friendly.
        if (record < -Tolerance(s)) return true;
    } else if (!watches || record >= -Tolerance(s)) {
        return true;
    }
    // Reached when no record test settled the matter; the index is valid because ships without a
    // valid government returned earlier.
    return Governments[g].outfitFriendly != 0;
}
