// The AI's cloak decision: which situations make a class want its cloak up is
// data (the class's second flags), so one hull hides only while it reloads
// and another whenever it travels.
#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/ai/ShipAIDispatch.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Cloaking.h"
#include "game/player/ShipState.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// Wish bits of the class's second flags.
constexpr uint16_t kCloakWhileReloading = 0x0100;
constexpr uint16_t kCloakWhileFleeing = 0x0200;
constexpr uint16_t kCloakWhileJumping = 0x0400;
constexpr uint16_t kCloakWhileTravelling = 0x0800;
constexpr uint16_t kCloakUntilClose = 0x1000;
constexpr uint16_t kCloakWhileIdle = 0x2000;

// A cloaked attacker stays hidden until its target is this close on both axes.
constexpr float kUncloakRange = 165.0f;

// A weapon whose countdown lies beyond its own reload time is resting after a
// burst.
bool RestsAfterBurst(const ShipObject& ship)
{
    if (Weapons == nullptr) return false;
    for (int w = 0; w < kWeaponCount; ++w) {
        if (ship.weapons[w].count > 0 && ship.weapons[w].reload > Weapons[w].reloadTime) return true;
    }
    return false;
}

bool TargetFarOff(const ShipObject& ship)
{
    if (!ShipSlotInTable(ship.target)) return false;
    const ShipObject& target = Ships[ship.target];
    return std::fabs(target.x - ship.x) > kUncloakRange || std::fabs(target.y - ship.y) > kUncloakRange;
}

bool StaysHiddenUntilClose(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (!IsShipCloaked(slot)) return false;
    if (ship.aiGoal == kGoalFightSh) return TargetFarOff(ship);
    return ship.aiGoal == kGoalAtkAster && ship.aiBehaviour != kBehaviourKillAst;
}

// A fighter or escort in formation hides with its cloaked leader.
bool FollowsCloakedLeader(const ShipObject& ship)
{
    return ship.aiType >= kAIFighter && ShipSlotInTable(ship.leader) && ship.aiBehaviour == kBehaviourFormFly &&
           IsShipCloaked(ship.leader);
}

bool WantsCloak(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    const uint16_t wishes = ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].flags2 : 0;
    const int16_t goal = ship.aiGoal;
    const int16_t behaviour = ship.aiBehaviour;
    if ((wishes & kCloakWhileReloading) != 0 && RestsAfterBurst(ship)) return true;
    if ((wishes & kCloakWhileFleeing) != 0 &&
        (goal == kGoalDefRet || (goal == kGoalAtkAster && behaviour == kBehaviourChaseAst)))
        return true;
    if ((wishes & kCloakWhileJumping) != 0 &&
        (behaviour == kBehaviourHypJmp || goal == kGoalJumpIn || goal == kGoalHypPr))
        return true;
    if ((wishes & kCloakWhileTravelling) != 0 && (goal == kGoalGoStel || goal == kGoalWait || goal == kGoalInspect ||
                                                  goal == kGoalFlyPr || goal == kGoalGoHGate))
        return true;
    if ((wishes & kCloakUntilClose) != 0 && StaysHiddenUntilClose(slot)) return true;
    if ((wishes & kCloakWhileIdle) != 0 && goal == kGoalHiJack) return true;
    return FollowsCloakedLeader(ship);
}

}  // namespace

void AIUpdateCloak(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    const ShipObject& ship = Ships[slot];
    if (!ShipHasCloak(slot) || IsShipDisabled(slot)) {
        if (ship.cloakLevel > 0.0f) StartDecloaking(slot);
        return;
    }
    // A cloak the ship can no longer feed drops.
    if ((GetCloakFuelDrain(slot) > 0 && ship.fuel <= 0.0f) ||
        (GetCloakShieldDrainRate(slot) > 0 && ship.shield <= 0.0f)) {
        StartDecloaking(slot);
        return;
    }
    if (WantsCloak(slot))
        StartCloaking(slot);
    else
        StartDecloaking(slot);
}
