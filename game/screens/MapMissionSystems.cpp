/*
 * Works out which systems the active missions mark on the map, and resets the navigation map panel
 * for a fresh showing. CollectMissionSystems rebuilds the whole shared list from the mission
 * slots, with -1 in unused entries. ResetNavMapPanel sets the selection and mode, collects that
 * list and only then draws, so the panel starts from current state.
 */
#include <algorithm>
#include <iterator>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GateTravel.h"
#include "game/player/ShipState.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapState.h"
#include "game/ships/Overlays.h"
#include "game/player/Systems.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kMissionMapHidden = 0x2;
constexpr uint16_t kMissionShipsMarked = 0x200;

// The system of an active stellar, else -1.
int16_t SystemOfActiveStellar(int16_t stellar)
{
    if (!StellarInTable(stellar) || StellarAt(stellar).active == 0) return -1;
    const int16_t listed = StellarAt(stellar).systemIndex;
    return SystemInTable(listed) ? listed : int16_t{-1};
}

}  // namespace

void CollectMissionSystems()
{
    // Entries left over from an earlier call are cleared even when there are no mission tables to
    // read.
    std::fill(std::begin(MapMissionSystems), std::end(MapMissionSystems), int16_t{-1});
    if (ActiveMissions == nullptr || ActiveMissionStates == nullptr) return;
    int count = 0;
    for (int slot = 0; slot < kActiveMissionCount; ++slot) {
        const ActiveMissionState& state = ActiveMissionStates[slot];
        if (!MissionSlotInUse(state)) continue;
        const ActiveMission& m = ActiveMissions[slot];
        const int16_t travel = m.get(Mission::destStellar);
        const int16_t back = m.get(Mission::returnStellar);
        int16_t t = travel >= 0 ? SystemOfActiveStellar(travel) : int16_t{-1};
        if (StellarInTable(back) && back != travel && state.get(MissionState::destinationDone) != 0) {
            // Once the destination is done, the mark moves to the return stellar. If that stellar
            // is inactive, t becomes -1 and no mark is made for the stop.
            t = SystemOfActiveStellar(back);
        }
        const uint16_t flags = m.get(Mission::flags);
        // The hidden flag drops the slot's ship mark as well as its stellar mark.
        if ((flags & kMissionMapHidden) != 0) continue;
        if (t != -1) MapMissionSystems[count++] = t;
        if ((flags & kMissionShipsMarked) != 0 && m.get(Mission::shipCount) > 0 && m.get(Mission::shipSystem) >= 0) {
            const int16_t ships = GetActiveEquivalentSystem(m.get(Mission::shipSystem));
            // One slot adds up to two entries and count is not checked, so the array must have
            // room for twice kActiveMissionCount.
            if (ships != -1) MapMissionSystems[count++] = ships;
        }
    }
}

void ResetNavMapPanel()
{
    if (NavMapZoom <= 0.0) NavMapZoom = 1.0;
    MapSelectedSystem = -1;
    const int16_t here = GetCurrentSystem();
    if (ShipSlotInTable(0) && SystemInTable(here)) {
        const ShipObject& player = Ships[0];
        // navTarget is a link slot here, so it must lie in 0..15 before it indexes the links. If
        // any test fails, the selection stays at -1.
        if (player.navMode == kNavModeLink && player.navTarget >= 0 && player.navTarget < 16) {
            const int16_t linked = SystemAt(here).links[player.navTarget];
            if (SystemInTable(linked) && SystemAt(linked).active != 0) MapSelectedSystem = linked;
        }
    }
    GateMode = false;
    NavMapPanelCounter = 1;
    NavMapShownTick = TickCount();
    CollectMissionSystems();
    DrawNavMapPanel();
}
