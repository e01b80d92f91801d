// An escort whose leader is lost: the heaviest ship of the same wing leads
// from now on, and that ship goes its own way.
#include "game/ai/AIGoals.h"
#include "game/ai/EscortAI.h"
#include "game/ai/EscortRules.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/FrameUpdate.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

// The wing is read from the frame's snapshot, so that escorts re-assigned
// earlier in the pass still count for the lost leader. A class outside the
// table weighs nothing.
int16_t HeaviestOfWing(int16_t lost)
{
    int16_t chosen = -1;
    int32_t chosenMass = 0;
    for (int16_t j = 1; j < kShipSlots; ++j) {
        if (!ShipSlotInUse(j) || IsShipDisabled(j) || LeaderSnapshot[j] != lost) continue;
        const int32_t mass = ShipClassInTable(Ships[j].shipClass) ? ShipClasses[Ships[j].shipClass].mass : 0;
        if (chosen == -1 || mass > chosenMass) {
            chosen = j;
            chosenMass = mass;
        }
    }
    return chosen;
}

// A ship of the lost leader's own government carries on with its errand;
// any other finishes a fight it is in, or starts over.
void TakeOver(ShipObject& ship, const ShipObject& lost)
{
    TakeClassAIType(ship);
    ship.jumpTimer = -1.0f;
    if (ship.government != -1 && ship.government == lost.government) {
        ship.target = lost.target;
        ship.navTarget = lost.navTarget;
        ship.aiGoal = lost.aiGoal;
        ship.aiBehaviour = lost.aiBehaviour;
    } else {
        ship.aiBehaviour = 0;
        switch (ship.aiGoal) {
            case kGoalGoHome:
            case kGoalFlyPr:
            case kGoalProtect: ship.aiGoal = kGoalHiJack; break;
            case kGoalHypPr:
                ship.aiGoal = kGoalHypOut;
                ship.aiBehaviour = kBehaviourHypJmp;
                break;
            default: {
                const bool idle = ship.target == -1 || ship.aiGoal == kGoalInspect || ship.aiGoal == kGoalRefuel;
                ship.aiGoal = idle ? kGoalHiJack : kGoalFightSh;
                break;
            }
        }
    }
    ship.leader = -1;
}

}  // namespace

void AIReassignLeader(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    const int16_t lost = ship.leader;
    if (!ShipSlotInTable(lost) || (Ships[lost].active != 0 && !IsShipDisabled(lost))) return;

    const int16_t chosen = HeaviestOfWing(lost);
    if (chosen == -1) {
        GoOwnWay(ship, kGoalConfused);
    } else if (chosen == slot) {
        TakeOver(ship, Ships[lost]);
    } else {
        ship.leader = chosen;
        if (ship.aiType == kAIFighter) ship.aiType = kAIEscort;
        if (ship.jumpTimer < 0.0f) ship.aiGoal = kGoalConfused;
    }
}
