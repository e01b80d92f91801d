// What the escort AI's files share: the orders an escort follows (kept in its
// formationLink) and the escort's class facts they read. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"

enum EscortOrderCode : int16_t {
    kOrderDefend = 0,      // fly with the leader, fight who attacks its side
    kOrderAttackNear = 1,  // the nearest enemy close to the leader
    kOrderAttackAny = 2,   // the nearest enemy anywhere; a disabled one stays the target
    kOrderHoldBack = 3,    // fighters go home, others defend
    kOrderWait = 4,        // stay where they are
};
constexpr int16_t kEscortGroupCount = 4;

// The class's escort group 0..3, or -1 for a class outside the table or a
// group the loader should have refused.
inline int16_t EscortGroupOf(const ShipObject& ship)
{
    if (!ShipClassInTable(ship.shipClass)) return -1;
    const int16_t group = ShipClasses[ship.shipClass].escortGroup;
    return group >= 0 && group < kEscortGroupCount ? group : int16_t{-1};
}

// A ship that stops following goes back to its class's own AI type; a class
// outside the table leaves the type as it is.
inline void TakeClassAIType(ShipObject& ship)
{
    if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
}

// Leaderless, of its class's type, its jump called off, with a fresh goal.
inline void GoOwnWay(ShipObject& ship, int16_t goal)
{
    ship.leader = -1;
    TakeClassAIType(ship);
    ship.aiGoal = goal;
    ship.aiBehaviour = 0;
    ship.jumpTimer = -1.0f;
}
