#include "game/missions/StoryState.h"

#include <string>
#include <vector>

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/Parser.h"
#include "game/player/Systems.h"
#include "platform/Forbidden.h"

namespace {

uint8_t Holds(const char* expression) { return TestControlBits(expression) ? 1 : 0; }

// A stellar belongs to the first active system that lists it; the rest of
// that system's chain of equivalents then gives away nothing, so that one
// version of a place owns its stellars.
void AssignStellarsToSystems()
{
    for (int i = 0; i < kStellarCount; ++i) Stellars[i].systemIndex = -1;
    std::vector<bool> visited(kSystemCount, false);
    for (int16_t l = 0; l < kSystemCount; ++l) {
        const StarSystem& s = Systems[l];
        if (s.defined == 0 || s.active == 0 || visited[l]) continue;
        for (const int16_t stellar : s.stellars)
            if (StellarInTable(stellar) && Stellars[stellar].systemIndex == -1) Stellars[stellar].systemIndex = l;
        // A broken chain may loop: each system is flagged once.
        for (int16_t e = l; SystemInTable(e) && !visited[e]; e = Systems[e].nextEquivalent) visited[e] = true;
    }
}

void RefreshTests()
{
    for (int i = 0; i < kShipClassCount; ++i)
        ShipClasses[i].available = ShipClassLoaded(static_cast<int16_t>(i)) ? Holds(ShipClasses[i].appearanceTest) : 0;
    for (int i = 0; i < kPersonCount; ++i)
        Persons[i].enabled = Persons[i].exists != 0 ? Holds(Persons[i].activation) : 0;
    for (int i = 0; i < kFleetCount; ++i)
        Fleets[i].active = Fleets[i].leaderClass != -1 ? Holds(Fleets[i].activation) : 0;
    for (MissionDefinition& d : MissionDef)
        d.testResult = d.availStellar != kMissionUnloaded ? Holds(d.availabilityTest) : 0;
    for (int i = 0; i < kNebulaCount; ++i) {
        Nebula& n = Nebulae[i];
        n.active = n.mapWidth > 0 && n.mapHeight > 0 ? Holds(n.activation) : 0;
    }
}

// Everything in the player's system follows the player into g.
void MoveEverythingTo(int16_t g)
{
    Ships[0].systemIndex = g;
    for (int slot = 1; slot < kShipSlots; ++slot)
        if (Ships[slot].active != 0) Ships[slot].systemIndex = g;
    for (int i = 0; i < kShotCount; ++i)
        if (Shots[i].life > -2.0f) Shots[i].systemIndex = g;
    for (int i = 0; i < kCargoBoxCount; ++i)
        if (CargoBoxes[i].life >= 0.0f) CargoBoxes[i].systemIndex = g;
}

}  // namespace

void EnsureActiveSystem()
{
    for (int i = 0; i < kSystemCount; ++i)
        Systems[i].active = Systems[i].defined != 0 ? Holds(Systems[i].visibility) : 0;
    AssignStellarsToSystems();
    RefreshTests();

    const int16_t p = Ships[0].systemIndex;
    if (!SystemInTable(p) || Systems[p].active != 0) return;
    int16_t g = GetActiveEquivalentSystem(p);
    if (g == -1) {
        g = GetBaseSystem(p);
        if (g == -1) g = p;
        DebugLogString(("warning: player is in inactive system " + std::to_string(p + kFirstRecordID) +
                        " and no active equivalent could be found - reactivating system " +
                        std::to_string(g + kFirstRecordID) + " instead\n")
                           .c_str());
        Systems[g].active = 1;
    }
    MoveEverythingTo(g);
}
