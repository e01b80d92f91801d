// The goal choosers of traders, miners and stellar defenders, and the leave
// or stellar choice the armed choosers share.
#include "game/ai/TrafficChoosers.h"

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/AIWeaponRules.h"
#include "game/ai/CombatOdds.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Cargo.h"
#include "game/player/ShipState.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// A trader fights back only against an attacker this close on both axes.
constexpr int64_t kFightBackReach = 1251;
constexpr uint16_t kClassMinesAsteroids = 0x0001;  // third flags word
constexpr uint16_t kClassScoopsCargo = 0x0002;

// Traders on such an errand skip the whole choice, so even an attack doesn't turn them from it.
bool IsBusyWithErrand(int16_t goal) { return goal == kGoalRefuel || goal == kGoalRepair || goal == kGoalCountWait; }

// Damage taken from a ship it knows of.
bool IsProvoked(const ShipObject& ship) { return ship.damageTally > 0 && ShipSlotInTable(ship.target); }

// A player's escort runs to the player, slot 0. It doesn't get kGoalDefRet, the goal on which the
// trader choosers call for help, so it flees without a distress call.
void FleeToward(ShipObject& ship, bool leaderIsPlayer)
{
    if (leaderIsPlayer) {
        ship.aiGoal = kGoalFlyPr;
        ship.navTarget = 0;
    } else {
        ship.aiGoal = kGoalDefRet;
    }
}

void Idle(ShipObject& ship)
{
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
}

bool AnyCargoBoxIn(int16_t systemIndex)
{
    if (CargoBoxes == nullptr) return false;
    for (int i = 0; i < kCargoBoxCount; ++i)
        if (CargoBoxes[i].life >= 0.0f && CargoBoxes[i].systemIndex == systemIndex) return true;
    return false;
}

// Heads for the nearest friendly stellar other than the last one, or leaves.
void MinerGoesOn(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (AIIsWaiting(slot)) {
        ship.navTarget = -1;
        ship.aiGoal = kGoalHiJack;
        return;
    }
    // A stellar already chosen is kept from pass to pass. Excluding lastStellar sends the miner on
    // to another one, and where there is no other it leaves or waits.
    if (ship.navTarget == -1) ship.navTarget = AINearestFriendlyStellar(slot, ship.lastStellar);
    if (ship.navTarget == -1 || ship.aiGoal == kGoalHypOut || ship.aiGoal == kGoalDefRet) {
        AILeaveOrWait(slot);
        return;
    }
    ship.aiGoal = kGoalGoStel;
    ship.lastStellar = ship.navTarget;
}

// The test looks at asteroid slot 0 alone. HandleShipAI requests an asteroid there for miners, and
// until one appears the ship waits.
void MineOrWait(ShipObject& ship)
{
    if (Asteroids != nullptr && Asteroids[0].inUse != 0) {
        ship.aiGoal = kGoalAtkAster;
        return;
    }
    ship.target = ship.navTarget = -1;
    ship.aiGoal = kGoalWait;
}

// Runs after MineOrWait and overrides its goal. A full hold is tested first, since a ship that can
// carry no more has no use for boxes or asteroids.
void ScoopOrGoOn(int16_t slot, uint16_t classFlags)
{
    ShipObject& ship = Ships[slot];
    if (ship.scoopEnabled == 0) {
        MinerGoesOn(slot);
        return;
    }
    // The class index needs no check here: the caller has nonzero flags only for a class inside
    // the table.
    if (GetCargoUsed(slot) >= ShipClasses[ship.shipClass].cargoSpace) {
        AIHyperOut(slot);
    } else if (AnyCargoBoxIn(ship.systemIndex)) {
        ship.aiGoal = kGoalScoop;
    } else if ((classFlags & kClassMinesAsteroids) != 0) {
        ship.aiGoal = kGoalAtkAster;
    } else {
        MinerGoesOn(slot);
    }
}

bool IsPlayerOrEscort(int16_t s) { return s == 0 || Ships[s].leader == 0; }

// The player or an escort of the player the defender can see, the nearest
// first, the earlier slot on a tie; -1 none. (Preferring those within 6000
// picks the same ship: any of them is nearer than all beyond.)
int16_t DefenceCandidate(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    int16_t nearest = -1;
    double best = 0.0;
    for (int16_t s = 0; s < kShipSlots; ++s) {
        const ShipObject& other = Ships[s];
        if (s == slot || other.active == 0 || !IsPlayerOrEscort(s) || !IsShipVisibleTo(s, slot)) continue;
        const double d = DistanceSquared(FloatPoint{ship.x, ship.y}, FloatPoint{other.x, other.y});
        if (nearest == -1 || d < best) {
            nearest = s;
            best = d;
        }
    }
    return nearest;
}

}  // namespace

void AILeaveOrWait(int16_t slot)
{
    if (AICanHyperspace(slot))
        AIHyperOut(slot);
    else
        Ships[slot].aiGoal = kGoalWait;
}

void AIIdleStellarChoice(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    // One visit is enough: the test is true as soon as lastStellar is among the system's stellars,
    // and also when the system has none.
    if (AIHasVisitedSystemStellar(slot, ship.systemIndex)) {
        AILeaveOrWait(slot);
        return;
    }
    ship.navTarget = AIChooseStellar(slot, false, false);
    if (ship.navTarget == -1) {
        AILeaveOrWait(slot);
        return;
    }
    ship.navMode = 2;
    ship.aiGoal = kGoalGoStel;
}

void AIThinkTrader(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || IsBusyWithErrand(ship.aiGoal)) return;
    if (ship.aiGoal == kGoalHiJack) AIIdleStellarChoice(slot);
    // Comes after the idle choice so that an attack overrides a fresh destination, and before the
    // distress call, which reads the goal set here.
    if (IsProvoked(ship)) FleeToward(ship, ship.leader == 0);
    if (ship.aiGoal == kGoalDefRet) AIDistressCall(slot);
}

void AIThinkBraveTrader(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot) || IsBusyWithErrand(ship.aiGoal)) return;
    if (ship.aiGoal == kGoalHiJack) AIIdleStellarChoice(slot);
    if (IsProvoked(ship)) {
        // IsProvoked has already checked that target is a valid index. The test is per axis: an
        // attacker 1200 off on both counts as close, though it is about 1697 away in a straight
        // line.
        if (WithinReachOnAxes(AxisDistanceBetween(ship, Ships[ship.target]), kFightBackReach)) {
            // A ship on its way out stays on its way.
            if (ship.jumpTimer <= 0.0f) ship.aiGoal = kGoalFightSh;
        } else {
            FleeToward(ship, ship.leader == 0);
        }
    }
    // A fighting trader calls only when its target is a ship other than the player's with an
    // aiType above kAIBraveTrader. The slot is checked again because the fight goal can outlast
    // the target.
    if (ship.aiGoal == kGoalDefRet) {
        AIDistressCall(slot);
        CallReinforcements(slot, false);
    } else if (ship.aiGoal == kGoalFightSh && ShipSlotInTable(ship.target) && ship.target != 0 &&
               Ships[ship.target].aiType > kAIBraveTrader) {
        AIDistressCall(slot);
    }
}

void AIThinkMiner(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot)) {
        Idle(ship);
        ship.navTarget = ship.target = -1;
        return;
    }
    if (ship.aiGoal == kGoalCountWait) return;
    if (IsProvoked(ship)) {
        ship.aiGoal = kGoalDefRet;
    } else {
        // A class outside the table gets no flags and ends in MinerGoesOn.
        const uint16_t flags = ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].flags3 : 0;
        // A class that both mines and scoops mines first, then scoops what
        // it broke loose.
        if ((flags & kClassMinesAsteroids) != 0 && ship.aiGoal != kGoalHypOut) MineOrWait(ship);
        if ((flags & kClassScoopsCargo) != 0) ScoopOrGoOn(slot, flags);
        if ((flags & (kClassMinesAsteroids | kClassScoopsCargo)) == 0) MinerGoesOn(slot);
    }
    if (ship.aiGoal == kGoalDefRet) AIDistressCall(slot);
}

void AIThinkDefender(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDestroyed(slot) || ship.aiGoal == kGoalCountWait) return;
    const int16_t candidate = DefenceCandidate(slot);
    ship.waitTimer = 0.0f;
    ship.navTarget = -1;
    // A target that has gone or can't be seen is dropped first, so the ship picks a new one in
    // this same pass. A visible player or escort is kept even when another comes nearer.
    if (!ShipSlotInUse(ship.target) || !IsShipVisibleTo(ship.target, slot)) ship.target = -1;
    if (ship.target == -1) {
        if (candidate != -1) {
            ship.target = candidate;
            ship.aiGoal = kGoalFightSh;
        } else {
            ship.navTarget = ship.defendedStellar;
            ship.aiGoal = kGoalGoStel;
        }
    } else if (!IsPlayerOrEscort(ship.target)) {
        // With a candidate the goal stays as it is. Without one the ship idles, and a later pass
        // finds no target and sends it to its stellar or at a new candidate.
        ship.target = candidate;
        if (candidate == -1) Idle(ship);
    }
}
