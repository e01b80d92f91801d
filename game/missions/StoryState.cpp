#include "game/missions/StoryState.h"

#include <array>
#include <span>
#include <string>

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

// The passes below run over whole tables, several times for each landing and
// each pilot read: each takes its record once instead of indexing the table
// for every field. Over the stellars, systems and persons they stop at the
// slots reached so far: the rest hold default records, which every pass
// leaves as they are (not defined, not existing).

// A stellar belongs to the first active system that lists it; the rest of
// that system's chain of equivalents then gives away nothing, so that one
// version of a place owns its stellars.
void AssignStellarsToSystems()
{
    for (Stellar& st : std::span(Stellars, StellarsReached)) st.systemIndex = -1;
    std::array<bool, kSystemCount> visited{};
    for (int16_t l = 0; l < SystemsReached; ++l) {
        const StarSystem& s = SystemAt(l);
        if (s.defined == 0 || s.active == 0 || visited[l]) continue;
        for (const int16_t stellar : s.stellars)
            if (StellarInTable(stellar) && StellarAt(stellar).systemIndex == -1) StellarAt(stellar).systemIndex = l;
        // A broken chain may loop: each system is flagged once.
        for (int16_t e = l; SystemInTable(e) && !visited[e]; e = SystemAt(e).nextEquivalent) visited[e] = true;
    }
}

void RefreshTests()
{
    for (int16_t i = 0; i < kShipClassCount; ++i) {
        ShipClass& c = ShipClasses[i];
        c.available = ShipClassLoaded(i) ? Holds(c.appearanceTest) : 0;
    }
    ForEachReachedPerson([](Person& p, int32_t) { p.enabled = p.exists != 0 ? Holds(p.activation) : 0; });
    for (Fleet& f : std::span(Fleets, kFleetCount)) f.active = f.leaderClass != -1 ? Holds(f.activation) : 0;
    for (MissionDefinition& d : MissionDef)
        d.testResult = d.availStellar != kMissionUnloaded ? Holds(d.availabilityTest) : 0;
    for (Nebula& n : std::span(Nebulae, kNebulaCount))
        n.active = n.mapWidth > 0 && n.mapHeight > 0 ? Holds(n.activation) : 0;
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
    for (StarSystem& s : std::span(Systems, SystemsReached)) s.active = s.defined != 0 ? Holds(s.visibility) : 0;
    AssignStellarsToSystems();
    RefreshTests();

    const int16_t p = Ships[0].systemIndex;
    if (!SystemInTable(p) || SystemAt(p).active != 0) return;
    int16_t g = GetActiveEquivalentSystem(p);
    if (g == -1) {
        g = GetBaseSystem(p);
        if (g == -1) g = p;
        DebugLogString(("warning: player is in inactive system " + std::to_string(p + kFirstRecordID) +
                        " and no active equivalent could be found - reactivating system " +
                        std::to_string(g + kFirstRecordID) + " instead\n")
                           .c_str());
        SystemAt(g).active = 1;
    }
    MoveEverythingTo(g);
}
