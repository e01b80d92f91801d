// The orders an AI leader gives its escorts, one per escort group, from its
// shield, its fight and its goal.
#include <algorithm>
#include <iterator>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/EscortAI.h"
#include "game/ai/EscortRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kShieldLow = 0.33;
constexpr double kShieldHalf = 0.66;
constexpr float kGoodOdds = 0.5f;

using GroupOrders = int16_t[kEscortGroupCount];

// Traders only want their escorts to keep attackers off.
void TraderOrders(bool shieldHalf, GroupOrders& orders)
{
    orders[0] = shieldHalf ? kOrderAttackNear : kOrderAttackAny;
    orders[1] = orders[2] = kOrderAttackNear;
}

// A is an attacker that reaches the leader, B that the leader reaches it
// back, D that it lies disabled. A leader without target has none of them.
void FighterOrders(int16_t slot, double maxShield, GroupOrders& orders)
{
    const ShipObject& leader = Ships[slot];
    const int16_t target = leader.target;
    const bool hasTarget = ShipSlotInUse(target);
    const bool a = hasTarget && AIIsAttackingShip(target, slot) && AIIsInWeaponRange(target, slot, -1);
    const bool b = a && AIIsInWeaponRange(slot, target, -1);
    const bool d = hasTarget && IsShipDisabled(target);
    // Outgunned, the escorts chase the attacker anywhere.
    const int16_t chase = d || (a && !b) ? kOrderAttackAny : kOrderAttackNear;
    if (d && leader.aiGoal == kGoalPlunder) {
        orders[0] = orders[1] = orders[2] = kOrderHoldBack;
    } else if (leader.shield < kShieldLow * maxShield) {
        orders[0] = orders[1] = chase;
        orders[2] = kOrderAttackNear;
    } else if (leader.shield < kShieldHalf * maxShield) {
        orders[0] = chase;
        orders[1] = kOrderAttackAny;
        orders[2] = kOrderAttackNear;
    } else {
        orders[0] = d || !b ? kOrderAttackAny : kOrderAttackNear;
        orders[1] = kOrderAttackAny;
        orders[2] = leader.aiOdds >= 0.0f && leader.aiOdds < kGoodOdds ? kOrderAttackAny : kOrderDefend;
    }
}

// Out of a fight the escorts hold back; a leader in retreat keeps the first
// two groups close unless it is already jumping.
void OrdersForGoal(const ShipObject& leader, GroupOrders& orders)
{
    switch (leader.aiGoal) {
        case kGoalFightSh:
        case kGoalPlunder:
        case kGoalConfused: return;
        case kGoalDefRet:
            if (leader.aiBehaviour != kBehaviourHypJmp && leader.aiBehaviour != kBehaviourKillSpd) {
                orders[0] = orders[1] = kOrderAttackNear;
                return;
            }
            break;
        default: break;
    }
    std::fill(std::begin(orders), std::end(orders), int16_t{kOrderHoldBack});
}

}  // namespace

void AIUpdateEscortRoles(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    const ShipObject& leader = Ships[slot];
    GroupOrders orders = {-1, -1, -1, -1};
    const double maxShield = GetMaxShield(slot);
    if (leader.aiType == kAITrader || leader.aiType == kAIBraveTrader)
        TraderOrders(leader.shield < kShieldHalf * maxShield, orders);
    else
        FighterOrders(slot, maxShield, orders);
    orders[3] = kOrderDefend;
    OrdersForGoal(leader, orders);

    for (int16_t j = 1; j < kShipSlots; ++j) {
        ShipObject& escort = Ships[j];
        if (escort.leader != slot || escort.aiType < kAIFighter) continue;
        const int16_t group = EscortGroupOf(escort);
        if (group < 0) continue;
        escort.formationLink = orders[group];
        escort.hasOrders = 1;
    }
}
