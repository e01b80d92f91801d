/*
 * Answers questions about ships from the ship table, without changing it. Condition is judged from
 * armour, the death timer, the government and the mission slot. Allegiance is judged from the
 * leader field, which links each ship to another slot and so forms chains that may be broken or
 * circular. The walks along those chains are therefore bounded and check each link before using it
 * as an index.
 */
#include "game/player/ShipState.h"

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kMaxLeaderSteps = 64;
constexpr int16_t kMissionGoalBoard = 5;
constexpr int kMaxHiredEscorts = 5;

// A mission's ship that the mission wants boarded stays disabled until it is.
bool AwaitsMissionBoarding(const ShipObject& ship)
{
    const int16_t m = ship.missionSlot;
    if (m < 0 || m >= kActiveMissionCount || !MissionSlotInUse(ActiveMissionStates[m])) return false;
    const bool goalDone = ActiveMissionStates[m].get(MissionState::shipGoalDone) != 0;
    return ActiveMissions[m].get(Mission::shipGoal) == kMissionGoalBoard && !goalDone && ship.beingBoarded == 0;
}

int16_t FleetHead(int16_t slot)
{
    for (int step = 0; step < kMaxLeaderSteps; ++step) {
        const ShipObject& ship = Ships[slot];
        // An inactive ship, a leader outside the table or a ship leading itself ends the chain,
        // and the slot reached counts as the head.
        if (ship.active == 0 || ship.leader < 0 || ship.leader >= kShipSlots || ship.leader == slot) break;
        slot = ship.leader;
    }
    return slot;
}

}  // namespace

bool IsShipDestroyed(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    return ship.deathTimer > 0.0f || ship.armour <= 0.0f;
}

bool IsShipDisabled(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    // The checks run in order of precedence: government and mission boarding disable a ship even
    // when it defends a stellar, and that defence in turn overrides the armour test.
    if (ShipGovtStandsApart(slot)) return true;
    if (slot != 0 && AwaitsMissionBoarding(ship)) return true;
    if (slot != 0 && ship.defendedStellar >= 0) return false;
    const bool tenth =
        ship.shipClass >= 0 && ship.shipClass < kShipClassCount && (ShipClasses[ship.shipClass].flags & 0x10) != 0;
    // Compared as percentages: with a maximum of 300, armour 99 gives 9900 against 9999.9 and is
    // disabled, while 100 is not. With the class flag the limit is 30.
    return ship.armour * 100.0f < GetMaxArmor(slot) * (tenth ? 10.0f : 33.333f);
}

bool IsPlayerSide(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const int16_t leader = Ships[slot].leader;
    if (slot == 0 || leader == 0) return true;
    // Looks just one leader further up, so a ship three links from the player is not counted here,
    // though InPlayerFleet finds it.
    return leader > 0 && leader < kShipSlots && Ships[leader].leader == 0;
}

bool SameFleet(int16_t a, int16_t b)
{
    if (!ShipSlotInTable(a) || !ShipSlotInTable(b)) return false;
    return FleetHead(a) == FleetHead(b);
}

bool InPlayerFleet(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    // Unlike FleetHead, this walk does not stop at an inactive ship. A loop that misses slot 0
    // runs out of steps and gives false.
    for (int step = 0; step < kMaxLeaderSteps; ++step) {
        if (slot == 0) return true;
        const int16_t leader = Ships[slot].leader;
        if (leader < 0 || leader >= kShipSlots || leader == slot) return false;
        slot = leader;
    }
    return false;
}

bool CanHireEscort()
{
    if (Ships == nullptr) return false;
    int hired = 0;
    for (int i = 0; i < kShipSlots; ++i) {
        const ShipObject& ship = Ships[i];
        // Only direct followers of the player count, so an escort's own escorts take up no place.
        if (ship.active != 0 && ship.leader == 0 && ship.aiType == kAIEscort && ship.missionSlot < 0) ++hired;
    }
    return hired <= kMaxHiredEscorts;
}

int16_t GetCurrentSystem() { return Ships != nullptr ? Ships[0].systemIndex : int16_t{-1}; }
