/*
 * Decides whether a ship that was just hit turns on its attacker, then carries out the answer.
 * ShipReactsToHit starts from no reaction, lets a few conditions raise it and then a longer run of
 * exceptions cancel it, so the order of the rules matters. AnswerHit clears the victim's
 * provocation, may start its cloak and splits on defendedStellar into a defender's answer and a
 * free ship's, which set the target and add to damageTally. Both entry points index Ships by the
 * victim slot unchecked, so the caller must have validated it.
 */
#include "game/ships/DamageReaction.h"

#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/CombatOdds.h"
#include "game/ai/AIWeapons.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Cloaking.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/Persons.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kProvocationToAnswer = 50.0f;
constexpr float kProvocationGrowth = 1.75f;
constexpr float kFighterTolerance = 320.0f;
constexpr int16_t kFacingAngle = 45;
constexpr float kAnswerWaitCap = 20.0f;
constexpr int kDefenderTallyFactor = 30;
constexpr int16_t kFighterEscortGroup = 0;
constexpr int kPenaltyKindStray = 4;
constexpr uint16_t kClassCloaksWhenAttacked = 0x4000;

bool InSlots(int16_t slot) { return slot >= 0 && slot < kShipSlots; }
// Looks one link up: an escort of the player's escort does not count as the player's side.
bool IsPlayersSide(int16_t a) { return a == 0 || (InSlots(a) && Ships[a].leader == 0); }
const ShipClass* ClassOf(int16_t slot)
{
    const int16_t c = Ships[slot].shipClass;
    return c >= 0 && c < kShipClassCount ? &ShipClasses[c] : nullptr;
}
// The leader's own leader, -1 when either link leaves the table.
int16_t LeaderOfLeader(int16_t slot)
{
    if (!InSlots(slot) || !InSlots(Ships[slot].leader)) return -1;
    const int16_t second = Ships[Ships[slot].leader].leader;
    return InSlots(second) ? second : -1;
}

// The player's legal standing here lets the government overlook the player's
// side.
bool GovernmentTolerates(const ShipObject& victim, int16_t attacker)
{
    const int16_t current = GetCurrentSystem();
    if (current < 0 || current >= kSystemCount || !GovernmentInTable(SystemAt(current).government)) return false;
    // A tolerance of 10 needs a legal record of at least 20. The player having the victim as
    // target ends the leniency. The victim's government is indexed unchecked, so the caller tests
    // it first.
    return Ships[0].target != victim.slot &&
           Governments[victim.government].tolerance * 2 <= PlayerLegalRecord[current] && IsPlayersSide(attacker);
}

// A stray shot offends only the ship it was meant for, and the player's
// strays only once they add up.
bool StrayShotProvokes(ShipObject& victim, int16_t attacker)
{
    if (attacker == 0) {
        const int16_t aim = Ships[0].target;
        // A shot meant for the victim's own enemy is forgiven.
        if (InSlots(aim) && aim != victim.slot && AIAreEnemies(victim.slot, aim)) return false;
    } else if (InSlots(attacker) && Ships[attacker].target != victim.slot) {
        return false;
    }
    // When the government sets no penalty for strays, three in four are dismissed at random,
    // whatever has built up so far.
    if (attacker == 0 && GovernmentInTable(victim.government) &&
        Governments[victim.government].crimePenalty[kPenaltyKindStray] < 1 && RandomInt(4) != 0)
        return false;
    return !(attacker == 0 && victim.provocation < kProvocationToAnswer);
}

// Negative damage is skipped, so a hit that restores shield or armour does not lower the tally.
// With 5 armour and 3 shield damage, a factor of 1 adds 8 and a factor of 30 adds 240.
void AddToTally(ShipObject& ship, int armourDamage, int shieldDamage, int factor)
{
    int tally = ship.damageTally;
    if (armourDamage > 0) tally += factor * armourDamage;
    if (shieldDamage > 0) tally += factor * shieldDamage;
    ship.damageTally = static_cast<int16_t>(tally);
}

// Busy with a nearer target that it faces, the ship keeps it.
bool KeepsCurrentTarget(const ShipObject& ship, int16_t attacker)
{
    if (!AIIsFighting(ship.slot) || !InSlots(ship.target) || !InSlots(attacker)) return false;
    if (AngleDiff(static_cast<int16_t>(ship.heading), ship.desiredHeading) >= kFacingAngle) return false;
    const FloatPoint here = PositionOf(ship);
    // Dividing a squared distance by 4 halves the distance. With the target 400 away the ship
    // stays on it if the attacker is 250 away (40000 < 62500), but not if the attacker is at 200
    // or nearer.
    return DistanceSquared(here, PositionOf(Ships[ship.target])) / 4 <
           DistanceSquared(here, PositionOf(Ships[attacker]));
}

bool AnswerAsDefender(ShipObject& ship, const DamageHit& hit)
{
    if (!InSlots(hit.attacker) || ship.defendedStellar >= kStellarCount) return false;
    const Stellar& stellar = StellarAt(ship.defendedStellar);
    const FloatPoint here = PositionOf(ship);
    const FloatPoint home = {static_cast<float>(stellar.x), static_cast<float>(stellar.y)};
    // Half of the squared distance is about 0.71 of the distance: a defender 1000 from its stellar
    // answers attackers nearer than about 707 and ignores the rest.
    if (DistanceSquared(here, PositionOf(Ships[hit.attacker])) >= DistanceSquared(here, home) / 2) return false;
    if (ship.slot != 0) {
        AddToTally(ship, hit.armourDamage, hit.shieldDamage, kDefenderTallyFactor);
        ship.target = hit.attacker;
    }
    return true;
}

bool AnswerAsFree(ShipObject& ship, const DamageHit& hit)
{
    if (KeepsCurrentTarget(ship, hit.attacker)) return false;
    // The player's ship counts as answering, but its target is left to the player.
    if (ship.slot == 0) return true;
    AddToTally(ship, hit.armourDamage, hit.shieldDamage, 1);
    ship.target = hit.attacker;
    const int16_t leader = ship.leader;
    // The leader is drawn into the fight too, unless it is the player (slot 0) or is defending a
    // stellar.
    if (leader >= 1 && InSlots(leader) && Ships[leader].defendedStellar < 0) {
        AddToTally(Ships[leader], hit.armourDamage, hit.shieldDamage, 1);
        Ships[leader].target = hit.attacker;
    }
    return true;
}

}  // namespace

bool ShipReactsToHit(const DamageHit& hit)
{
    ShipObject& v = Ships[hit.victim];
    const int16_t a = hit.attacker;
    const bool aShip = InSlots(a);
    const ShipObject* attacker = aShip ? &Ships[a] : nullptr;
    bool react = false;

    if (aShip && v.government != attacker->government) react = true;
    if (InSlots(v.leader)) {
        if (a != v.leader) react = true;
        if (aShip && attacker->leader != -1 && attacker->leader != v.leader) react = true;
    }
    if (!GovernmentInTable(v.government)) {
        if (IsPlayersSide(a)) react = true;
    } else {
        // From here on rules can only cancel the reaction, so a new rule that raises it belongs
        // above this point.
        if (GovernmentTolerates(v, a)) react = false;
        if (aShip && attacker->government == v.government) react = false;
    }
    if (InSlots(v.leader) && aShip && attacker->leader == v.leader && attacker->defendedStellar >= 0) react = false;
    // A hit without positive damage is ignored, except that a value of -32000 or lower in either
    // field lets the reaction stand.
    if (hit.armourDamage < 1 && hit.shieldDamage < 1 && hit.armourDamage > -32000 && hit.shieldDamage > -32000)
        react = false;
    if (!hit.aimed && react && !StrayShotProvokes(v, a)) react = false;
    // Added after the test above, so a stray shot is judged by what earlier ones built up. At a
    // weight of 10 each adds 17.5: three bring 52.5, and the fourth is the first to find the limit
    // of 50 passed.
    if (a == 0 && !hit.aimed) v.provocation += hit.provocationWeight * kProvocationGrowth;
    // A ship already after the player is not distracted by the player's fighters while it is
    // within 320 of the player on both axes.
    if (aShip && attacker->aiType == kAIFighter && attacker->leader == 0 && v.target == 0 &&
        std::fabs(v.x - Ships[0].x) <= kFighterTolerance && std::fabs(v.y - Ships[0].y) <= kFighterTolerance)
        react = false;
    if (aShip && v.leader != -1 && attacker->leader == v.leader) react = false;
    if (v.jumpTimer > 0.0f || (v.leader >= 1 && InSlots(v.leader) && Ships[v.leader].jumpTimer > 0.0f)) react = false;
    if (!hit.aimed && aShip && GovernmentInTable(attacker->government) && IsPlayerSide(a) &&
        GetGovtClassFlag(attacker->government, 0))
        react = false;
    // Two ships whose leaders follow the same ship do not fight. The -1 test keeps ships without
    // such a link from matching each other.
    const int16_t victimTop = LeaderOfLeader(v.slot);
    if (victimTop != -1 && victimTop == LeaderOfLeader(a)) react = false;
    if (v.slot != 0 && AIIsBoarding(v.slot) && a >= 1 && aShip) react = false;
    // A ship already fighting a target is not pulled away by an attacker of escort group 0, unless
    // it belongs to that group itself.
    if (aShip) {
        const ShipClass* aClass = ClassOf(a);
        const ShipClass* vClass = ClassOf(v.slot);
        if (aClass != nullptr && vClass != nullptr && aClass->escortGroup == kFighterEscortGroup &&
            vClass->escortGroup != kFighterEscortGroup && v.target != -1 && AIIsFighting(v.slot))
            react = false;
    }
    return react;
}

void AnswerHit(const DamageHit& hit)
{
    ShipObject& v = Ships[hit.victim];
    const int16_t a = hit.attacker;
    // Cleared even if the victim then keeps its old target, so strays must add up afresh.
    v.provocation = 0.0f;
    if ((ShipClasses[v.shipClass].flags2 & kClassCloaksWhenAttacked) != 0 && InSlots(a) && CanUseCloak(v.slot) &&
        !AIIsAttackingShip(v.slot, a)) {
        AIResetWeaponTimers(v.slot);
        StartCloaking(v.slot);
    }
    const bool answers = v.defendedStellar < 0 ? AnswerAsFree(v, hit) : AnswerAsDefender(v, hit);
    if (answers) {
        if (a == 0) AIAttackPlayer(v.slot);
        // Shortens a long wait to 20 and leaves a shorter one as it is.
        if (v.waitTimer > kAnswerWaitCap) v.waitTimer = kAnswerWaitCap;
        if (a == 0 && v.defendedStellar < 0) {
            if (v.person >= 0 && v.person < kPersonCount && (PersonAt(v.person).flags & kPersonHoldsGrudge) != 0)
                PersonAt(v.person).grudge = 1;
            if (v.slot != 0) {
                AIAbortService(v.slot);
                v.target = 0;
            }
        }
    }
    // Stands outside the test above: an aimed shot from the player rallies defenders even when the
    // victim itself does not answer.
    if (hit.aimed && a == 0) AIRallyDefenders(v.slot, 0);
}
