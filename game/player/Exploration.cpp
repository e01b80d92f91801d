/*
 * Spreads the player's knowledge of the star map and looks for a refuge, both by recursive walks
 * over the systems' links. The two walks share VisitedSystems: each public search clears it first
 * and marks systems as it goes, which ends the recursion on looped links, so one search must not
 * start inside the other. Exploration raises levels during its walk and updates the map in a
 * separate pass afterwards. Nebulae are uncovered at each system walked, or for a single system on
 * request.
 */
#include "game/player/Exploration.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/DebugLog.h"
#include "game/missions/Parser.h"
#include "game/player/Systems.h"
#include "game/player/VisitedSystems.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kMinLegalNever = 32767;
constexpr int16_t kMinLegalAlways = -32767;
constexpr uint32_t kShipyard = 0x8;
constexpr int kNebulaInset = 8;

bool ValidSystem(int s) { return s >= 0 && s < kSystemCount; }

void RaiseExplored(int16_t systemIndex, int16_t level)
{
    // A level is never lowered, so a weaker later exploration leaves better knowledge intact.
    SystemAt(systemIndex).explored = std::max(SystemAt(systemIndex).explored, level);
}

void ExploreStep(int16_t systemIndex, int depth, int limit, int16_t level)
{
    // Depth counts jumps from the start: with a limit of 1 the start (0) and its direct links (1)
    // are handled, and a call at depth 2 returns. The range test must precede the array read,
    // since a link may name no system.
    if (depth > limit || !ValidSystem(systemIndex) || VisitedSystems[systemIndex] != 0) return;
    VisitedSystems[systemIndex] = 1;
    ExploreNebulae(systemIndex);
    RaiseExplored(systemIndex, level);
    // The base is raised without being marked visited, so the walk can still reach it through a
    // link.
    const int16_t base = GetBaseSystem(systemIndex);
    if (base != systemIndex && ValidSystem(base)) RaiseExplored(base, level);
    for (int16_t link : SystemAt(systemIndex).links)
        ExploreStep(GetActiveEquivalentSystem(link), depth + 1, limit, level);
}

void ShowOnMap(int16_t systemIndex)
{
    if (ValidSystem(systemIndex)) SystemAt(systemIndex).mapShown = 1;
}

// A link the rescue search may follow: known to the player and not yet seen
// by this search.
bool RescueLink(int16_t link)
{
    if (!ValidSystem(link) || VisitedSystems[link] != 0) return false;
    const StarSystem& s = SystemAt(link);
    return s.active != 0 && s.mapShown != 0 && s.explored > 0;
}

bool TakesInPilot(int16_t stellar, int16_t systemIndex)
{
    if (stellar < 0 || stellar >= kStellarCount) return false;
    const Stellar& st = StellarAt(stellar);
    if (st.active == 0 || !StellarIsLandable(stellar) || (st.flags & kShipyard) == 0) return false;
    if (st.minLegal == kMinLegalNever) return false;
    // The record is the player's standing in the system that holds the stellar: a minimum of 10
    // accepts a record of 10 and refuses 9. The "always" value skips the comparison.
    return st.minLegal == kMinLegalAlways || PlayerLegalRecord[systemIndex] >= st.minLegal;
}

// Every neighbour is looked at before any of them is searched further. Each
// system is searched once, so the depth stays within the system table.
int16_t RescueSearch(int16_t systemIndex)
{
    // The mark keeps the search from coming back here. As only linked systems have their stellars
    // tested, the starting system's own are never returned.
    VisitedSystems[systemIndex] = 1;
    const int16_t* links = SystemAt(systemIndex).links;
    for (int i = 0; i < 16; ++i) {
        if (!RescueLink(links[i])) continue;
        for (int16_t st : SystemAt(links[i]).stellars)
            if (TakesInPilot(st, links[i])) return st;
    }
    for (int i = 0; i < 16; ++i) {
        // The link is tested again because a deeper search from an earlier link may have visited
        // it since the first loop.
        if (!RescueLink(links[i])) continue;
        const int16_t found = RescueSearch(links[i]);
        if (found != -1) return found;
    }
    // A dead end hands -1 back to the calling level, which goes on with its next link.
    return -1;
}

}  // namespace

void ExploreWithinJumps(int16_t systemIndex, int16_t jumps, int16_t level)
{
    ClearVisitedSystems();
    ExploreStep(systemIndex, 0, jumps, level);
    // This pass covers the whole table, so systems explored on earlier occasions also get their
    // map marks. Linked systems become visible without their explored level changing.
    for (int s = 0; s < kSystemCount; ++s) {
        const StarSystem& seen = SystemAt(s);
        if (seen.active == 0 || seen.defined == 0 || seen.explored <= 0) continue;
        ShowOnMap(static_cast<int16_t>(s));
        for (int16_t link : seen.links) ShowOnMap(GetActiveEquivalentSystem(link));
    }
}

void ExploreNebulae(int16_t systemIndex)
{
    if (!ValidSystem(systemIndex)) return;
    const int x = SystemAt(systemIndex).x;
    const int y = SystemAt(systemIndex).y;
    for (int n = 0; n < kNebulaCount; ++n) {
        Nebula& nebula = Nebulae[n];
        if (nebula.defined == 0 || nebula.explored != 0) continue;
        // The inset trims each side, and the edges themselves count: a nebula at 100 with width 50
        // is entered from 108 to 142. One narrower than 16 has no matching point.
        const int left = nebula.mapX + kNebulaInset;
        const int top = nebula.mapY + kNebulaInset;
        const int right = nebula.mapX + nebula.mapWidth - kNebulaInset;
        const int bottom = nebula.mapY + nebula.mapHeight - kNebulaInset;
        if (x < left || x > right || y < top || y > bottom) continue;
        // The mark is set before the expression runs, so an expression that led back here would
        // not run it a second time.
        nebula.explored = 1;
        DebugLogControlBitTest("exploring nebula", nullptr, n + 128, 0, nebula.onExplore);
        SetControlBits(nebula.onExplore);
    }
}

int16_t FindRescueStellar(int16_t systemIndex)
{
    if (!ValidSystem(systemIndex)) return -1;
    ClearVisitedSystems();
    return RescueSearch(systemIndex);
}
