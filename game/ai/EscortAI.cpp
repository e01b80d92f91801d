// The escort's goal chooser: follow the leader out, then act on the order
// of the escort's group.
#include "game/ai/EscortAI.h"

#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/EscortRules.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/EscortPanel.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/VoiceCues.h"

#include "platform/Forbidden.h"

namespace {

// Second class flags: the escort never speaks; its weapons run out of
// ammunition, so it checks them before an attack order.
constexpr uint16_t kClassQuietEscort = 0x0010;
constexpr uint16_t kClassChecksAmmunition = 0x0080;

// Only the fighters and the wing escorts (groups 0 and 1) call out.
constexpr int16_t kHighestSpeakingGroup = 1;
constexpr int16_t kAIVoiceCue = 1;

// Order 1 lets go of a target farther than this from the leader (squared);
// it picks new ones within kNearRange.
constexpr double kNearDropSquared = 408375.0;
constexpr int32_t kNearRange = 550;

constexpr float kNoCountdown = -1.0f;

uint16_t ClassFlags2(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].flags2 : uint16_t{0};
}

bool LeaderIsLost(int16_t leader) { return !ShipSlotInUse(leader) || IsShipDestroyed(leader); }

// Voices are 0 or 1; another value (a fresh ship) is rolled, and the comm
// government's modifier, where there is one, decides over the roll.
void SettleVoice(ShipObject& ship)
{
    if (ship.voice == 0 || ship.voice == 1) return;
    ship.voice = RandomInt(2);
    if (!ShipClassInTable(ship.shipClass)) return;
    const int16_t comm = ShipClasses[ship.shipClass].commGovernment;
    if (GovernmentInTable(comm) && Governments[comm].voiceModifier != -1) ship.voice = Governments[comm].voiceModifier;
}

// The player's own jump counts for the player; an AI leader is also leaving
// while it turns for, or makes, its jump.
bool LeaderIsJumping(int16_t leader)
{
    const ShipObject& lead = Ships[leader];
    if (lead.jumpTimer > 0.0f) return true;
    if (leader == 0) return false;
    if (lead.aiBehaviour == kBehaviourHypJmp || lead.aiBehaviour == kBehaviourJmpPar) return true;
    return lead.aiGoal == kGoalHypOut && lead.aiBehaviour == kBehaviourKillSpd;
}

void LeaveAlone(ShipObject& ship)
{
    GoOwnWay(ship, kGoalHypOut);
    ship.aiBehaviour = kBehaviourHypJmp;
    ship.jumpTimer = 0.0f;
}

// The order standing for the escort this frame. The player's stored orders
// come from the pilot file and may be damaged: anything outside 0..4 is 0.
int16_t StandingOrder(const ShipObject& ship)
{
    int16_t order = ship.formationLink;
    if (ship.leader == 0) {
        const int16_t group = EscortGroupOf(ship);
        order = group >= 0 ? EscortGroupOrder[group] : int16_t{kOrderDefend};
        if (order == kOrderHoldBack && !(ship.aiType == kAIFighter && ship.hasOrders != 0)) order = kOrderDefend;
    } else if (Ships[ship.leader].leader == 0) {
        const ShipObject& lead = Ships[ship.leader];
        const bool attacks = lead.formationLink == kOrderAttackNear || lead.formationLink == kOrderAttackAny;
        order = attacks && lead.aiGoal != kGoalFlyPr ? lead.formationLink : int16_t{kOrderHoldBack};
    }
    return order >= kOrderDefend && order <= kOrderWait ? order : int16_t{kOrderDefend};
}

// Out of ammunition, a fighter goes home; an escort gives up the chase once
// nothing at all is left to fire.
int16_t OrderForAmmunition(int16_t slot, int16_t order)
{
    const ShipObject& ship = Ships[slot];
    if (order != kOrderAttackNear && order != kOrderAttackAny) return order;
    if ((ClassFlags2(ship) & kClassChecksAmmunition) == 0) return order;
    const int16_t state = AIWeaponState(slot);
    if (state == kWeaponsArmed) return order;
    if (ship.aiType == kAIFighter) return kOrderHoldBack;
    return state == kWeaponsNone ? int16_t{kOrderDefend} : order;
}

// An escort of the player that has just found a target may call out, when
// no other voice is waiting or speaking.
void MaybeCallOut(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (ship.leader != 0 || !ShipClassInTable(ship.shipClass) || VoiceCueBusy()) return;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    if (shipClass.escortGroup > kHighestSpeakingGroup || (shipClass.flags2 & kClassQuietEscort) != 0) return;
    if (RandomInt(3) == 0) SetVoiceCue(kAIVoiceCue, shipClass.commGovernment, ship.voice);
}

void FlyWithLeader(ShipObject& ship)
{
    ship.aiGoal = kGoalFlyPr;
    ship.navTarget = ship.leader;
}

void AttackNear(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = ship.waitTimer = kNoCountdown;
    const ShipObject& lead = Ships[ship.leader];
    if (ship.target != -1) {
        const ShipObject& target = Ships[ship.target];
        if (DistanceSquared({lead.x, lead.y}, {target.x, target.y}) > kNearDropSquared)
            ship.target = -1;
        else
            ship.aiGoal = kGoalFightSh;
    }
    if (ship.target == -1) {
        ship.target = AIPickEscortTarget(slot, kNearRange);
        if (ship.target != -1) MaybeCallOut(slot);
    }
    if (ship.target != -1)
        ship.aiGoal = kGoalFightSh;
    else
        FlyWithLeader(ship);
}

void AttackAny(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = ship.waitTimer = kNoCountdown;
    if (ship.target != -1) {
        ship.aiGoal = kGoalFightSh;
        return;
    }
    ship.target = AIPickEscortTarget(slot, -1);
    ship.navTarget = -1;
    if (ship.target == -1) {
        FlyWithLeader(ship);
        return;
    }
    ship.aiGoal = kGoalFightSh;
    MaybeCallOut(slot);
}

void Defend(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = ship.waitTimer = kNoCountdown;
    if (ship.target != -1 && !AIIsInWeaponRange(slot, ship.target, -1)) ship.target = -1;
    if (ship.target == -1) AIAttackLeadersAttacker(slot);
    FlyWithLeader(ship);
    if (ship.target == ship.leader) ship.target = -1;
    // The player's escorts leave their guns to the player's rules.
    if (ship.leader == 0 || ship.target == -1) return;
    AISelectGunWeapon(slot, false);
    AISelectTurretWeapon(slot);
}

}  // namespace

void AIThinkEscort(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (ship.aiGoal == kGoalCountWait) return;
    if (ship.leader != 0 && (ship.aiGoal == kGoalRefuel || ship.aiGoal == kGoalRepair)) return;
    if (ship.leader == -1 || LeaderIsLost(ship.leader)) {
        GoOwnWay(ship, kGoalHiJack);
        return;
    }
    const int16_t leader = ship.leader;
    if (leader == 0 && ship.missionSlot == -1) ship.government = -1;
    SettleVoice(ship);

    const bool followsJump = LeaderIsJumping(leader);
    if (followsJump) {
        ship.navTarget = Ships[leader].navTarget;
        ship.target = -1;
        // Ships that fly by their own motion cannot keep formation through a jump.
        if (leader != 0 && UsesSpecialMotion(slot)) {
            LeaveAlone(ship);
            return;
        }
        ship.aiGoal = kGoalHypPr;
    }

    if (ship.target != -1 &&
        (!ShipSlotInUse(ship.target) || (IsShipDisabled(ship.target) && ship.formationLink != kOrderAttackAny)))
        ship.target = -1;
    ship.formationLink = StandingOrder(ship);
    if (followsJump) return;

    switch (OrderForAmmunition(slot, ship.formationLink)) {
        case kOrderAttackNear: AttackNear(slot); break;
        case kOrderAttackAny: AttackAny(slot); break;
        case kOrderWait:
            ship.target = ship.navTarget = -1;
            ship.aiGoal = kGoalWait;
            AISelectTurretWeapon(slot);
            break;
        case kOrderHoldBack:
            if (ship.aiType == kAIFighter) {
                ship.aiGoal = kGoalGoHome;
                ship.target = -1;
                ship.navTarget = leader;
                break;
            }
            Defend(slot);
            break;
        default: Defend(slot); break;
    }
}
