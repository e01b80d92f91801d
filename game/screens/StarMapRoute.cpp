/*
 * Keeps the plotted route as a list with its start in entry 0 and the hops packed behind it.
 * PlotRouteHop edits the list from the map and sets RouteNext to the slot where the next hop goes.
 * After a jump AdvanceRoute drops the start once the first hop has been reached, and
 * TargetNextRouteHop aims the ship at the hop that is then first. Systems are compared through
 * their active equivalents or base systems, because one place can be represented by different
 * records.
 */
#include "game/screens/StarMapRoute.h"

#include <algorithm>
#include <iterator>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/screens/StarMapState.h"

#include "platform/Forbidden.h"

int16_t PlottedRoute[kPlottedRouteLength] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr int kLinkCount = 16;

// RouteNext is not adjusted here; PlotRouteHop works it out again after its cuts.
void ClearFrom(int first) { std::fill(std::begin(PlottedRoute) + first, std::end(PlottedRoute), int16_t{-1}); }

bool SameBaseSystem(int16_t a, int16_t b) { return GetBaseSystem(a) == GetBaseSystem(b); }

// The first link of the system whose active equivalent is target, else -1.
int16_t LinkToward(int16_t from, int16_t target)
{
    // A target of -1 must be refused, since it would match a link that has no active equivalent.
    if (!SystemInTable(from) || target == -1) return -1;
    for (int16_t k = 0; k < kLinkCount; ++k) {
        if (GetActiveEquivalentSystem(SystemAt(from).links[k]) == target) return k;
    }
    return -1;
}

// Where the next hop links from: the route's last entry, as its active
// equivalent when that exists, or the player's system for an empty route.
int16_t LinkingSystem()
{
    if (RouteNext <= 1) return GetCurrentSystem();
    const int16_t last = PlottedRoute[RouteNext - 1];
    const int16_t active = GetActiveEquivalentSystem(last);
    return active != -1 ? active : last;
}

bool AcceptsHop(int16_t from, int16_t e)
{
    if (!SystemInTable(from) || !SystemInTable(e)) return false;
    // One of the two must be known: either the system linked from is explored, or the hop is shown
    // on the map.
    if (SystemAt(from).explored <= 0 && SystemAt(e).mapShown == 0) return false;
    return LinkToward(from, e) != -1;
}

// A hop clicked again at the route's end is taken back.
bool UndoesLastHop(int16_t e)
{
    if (RouteNext <= 1) return false;
    const int16_t last = PlottedRoute[RouteNext - 1];
    if (!SystemInTable(last) || !SystemInTable(e)) return false;
    return SystemAt(last).x == SystemAt(e).x && SystemAt(last).y == SystemAt(e).y;
}

}  // namespace

void CompactRoute()
{
    // One pass closes one gap: {-1, 5, 9} becomes {5, 9}. {-1, 5} becomes {5}, which has no hop
    // left and is therefore emptied.
    if (PlottedRoute[0] == -1) {
        std::copy(std::begin(PlottedRoute) + 1, std::end(PlottedRoute), std::begin(PlottedRoute));
        PlottedRoute[kPlottedRouteLength - 1] = -1;
    }
    if (PlottedRoute[1] == -1) ClearFrom(0);
}

void AdvanceRoute()
{
    const int16_t hop = PlottedRoute[1] == -1 ? int16_t{-1} : GetActiveEquivalentSystem(PlottedRoute[1]);
    // With the route {3, 7, 9}, arriving at 7 empties entry 0 and compacting leaves {7, 9}.
    // Arriving anywhere else keeps the route, so it can be taken up again later.
    if (hop == GetActiveEquivalentSystem(GetCurrentSystem())) {
        PlottedRoute[0] = -1;
        CompactRoute();
    } else if (PlottedRoute[1] == -1) {
        ClearPlottedRoute();
    }
}

void TargetNextRouteHop()
{
    if (PlottedRoute[1] == -1 || !ShipSlotInTable(0)) return;
    // The link is looked up afresh from the present system, since navTarget is an index into that
    // system's own links.
    const int16_t link = LinkToward(GetCurrentSystem(), GetActiveEquivalentSystem(PlottedRoute[1]));
    if (link == -1) return;
    Ships[0].navMode = kNavModeLink;
    Ships[0].navTarget = link;
    NavPanelDirty = true;
}

bool RouteHasHops()
{
    return std::any_of(std::begin(PlottedRoute) + 1, std::end(PlottedRoute), [](int16_t s) { return s != -1; });
}

bool PlotRouteHop(int16_t e)
{
    const int16_t player = GetCurrentSystem();
    CompactRoute();
    if (SameBaseSystem(e, player)) ClearFrom(0);
    // Choosing a system already on the route cuts the route back to just before it: with {1, 4, 6,
    // 8}, choosing 6 leaves {1, 4}, and 6 is then added again if 4 links to it.
    for (int i = 1; i < kPlottedRouteLength && PlottedRoute[i] != -1; ++i) {
        if (!SameBaseSystem(PlottedRoute[i], e)) continue;
        ClearFrom(i);
        break;
    }
    const auto free = std::find(std::begin(PlottedRoute) + 1, std::end(PlottedRoute), int16_t{-1});
    if (free == std::end(PlottedRoute)) {
        // A full route takes the click as its first hop again.
        if (PlottedRoute[0] == -1) PlottedRoute[0] = player;
        RouteNext = 1;
    } else {
        // The search starts at 1 because entry 0 is reserved for the start. For {1, 4} the free
        // slot is 2, and LinkingSystem then links from entry 1.
        RouteNext = static_cast<int16_t>(free - std::begin(PlottedRoute));
    }
    const bool linked = AcceptsHop(LinkingSystem(), e);
    if (UndoesLastHop(e)) {
        --RouteNext;
        PlottedRoute[RouteNext] = -1;
        return false;
    }
    if (!linked) return false;
    // The start is filled in only once a hop is accepted, so a refused first hop leaves no route
    // holding just a start.
    if (PlottedRoute[0] == -1) PlottedRoute[0] = player;
    PlottedRoute[RouteNext] = e;
    ++RouteNext;
    MapSelectedSystem = e;
    return true;
}
