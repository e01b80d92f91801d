/*
 * Decides which system a press on the map means and makes it the selection and, in flight, the
 * ship's jump destination. MapHitTest finds the systems whose boxes hold the mouse and asks
 * SystemTakenByPress whether each may be taken; ChooseMapSystem then stores a chosen system.
 * CycleJumpDestination reaches the same state from the keyboard. The navigation target depends on
 * the mode: a link index in normal mode, a system number in gate mode, so navMode and navTarget
 * must be set as a pair.
 */
#include "game/screens/StarMapPress.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/player/GateTravel.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapState.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kLinkCount = 16;
constexpr int kGateLinkCount = 8;
// In screen pixels, so the box keeps its size at every map scale: a point at (100, 60) is hit from
// 90 to 110 across and from 50 to 70 down.
constexpr int16_t kHitReach = 10;

bool SamePlace(int16_t a, int16_t b)
{
    // Distinct systems may share one position. Checking the table first keeps -1 from matching
    // anything.
    return SystemInTable(a) && SystemInTable(b) && SystemAt(a).x == SystemAt(b).x && SystemAt(a).y == SystemAt(b).y;
}

// The system a gate link leads to: the stellar's own, else the one listing it.
int16_t SystemOfGateLink(int16_t link)
{
    if (!StellarInTable(link)) return -1;
    const int16_t listed = StellarAt(link).systemIndex;
    return SystemInTable(listed) ? listed : FindSystemOfStellar(link);
}

// The systems of the gate's valid links, in link order.
int CollectGateDestinations(int16_t out[kGateLinkCount])
{
    // Links that lead nowhere are left out, so a position in out is not a link number. The systems
    // are stored as found, not as their active equivalents; IsGateDestination converts them when
    // it compares.
    int count = 0;
    if (!StellarInTable(GateStellar)) return 0;
    for (int16_t link : StellarAt(GateStellar).gateLinks) {
        const int16_t place = SystemOfGateLink(link);
        if (place != -1) out[count++] = place;
    }
    return count;
}

// A route shortened in flight can leave its last entry empty: the player's
// system stands in for it.
int16_t NeighbourReference(bool shift)
{
    const int16_t player = GetCurrentSystem();
    // RouteNext is 1 while the route has no hop. At 32 the route is full, and PlotRouteHop then
    // links from the player's system again, so the reference is that system here too.
    if (!shift || RouteNext <= 1 || RouteNext >= kPlottedRouteLength) return player;
    const int16_t last = PlottedRoute[RouteNext - 1];
    return SystemInTable(last) ? last : player;
}

bool InMissionSystems(int16_t place)
{
    // Empty entries are -1, so place must be a real system; SystemTakenByPress checks that before
    // it calls.
    return std::find(std::begin(MapMissionSystems), std::end(MapMissionSystems), place) != std::end(MapMissionSystems);
}

Rect HitBox(Point p)
{
    return Rect{static_cast<int16_t>(p.v - kHitReach), static_cast<int16_t>(p.h - kHitReach),
                static_cast<int16_t>(p.v + kHitReach), static_cast<int16_t>(p.h + kHitReach)};
}

int16_t Saturate16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

bool CycleLink(ShipObject& player)
{
    const int16_t here = GetCurrentSystem();
    if (!SystemInTable(here)) return false;
    const int16_t* links = SystemAt(here).links;
    const bool any =
        std::any_of(links, links + kLinkCount, [](int16_t l) { return GetActiveEquivalentSystem(l) != -1; });
    // Without a usable link the mode is still set, with target -1, and the selection returns to
    // the player's own system.
    player.navMode = kNavModeLink;
    if (!any) {
        player.navTarget = -1;
    } else {
        int16_t k = player.navTarget;
        do {
            // Steps on from the current link, wraps after 15 and skips links without an active
            // equivalent. With links 0 and 3 usable, 0 leads to 3 and 3 back to 0. The check for a
            // usable link above is what guarantees that this loop ends.
            k = static_cast<int16_t>(k < 0 || k >= kLinkCount - 1 ? 0 : k + 1);
        } while (GetActiveEquivalentSystem(links[k]) == -1);
        player.navTarget = k;
    }
    NavPanelDirty = true;
    const int16_t chosen = player.navTarget == -1 ? int16_t{-1} : GetActiveEquivalentSystem(links[player.navTarget]);
    MapSelectedSystem = chosen != -1 ? chosen : here;
    return true;
}

bool CycleGate(ShipObject& player, bool backwards)
{
    int16_t destinations[kGateLinkCount];
    const int count = CollectGateDestinations(destinations);
    // With no gate link there is nothing to choose: the destination stays.
    if (count == 0) return false;
    const int16_t* found = std::find(destinations, destinations + count, MapSelectedSystem);
    int index = 0;
    if (found != destinations + count) {
        const int at = static_cast<int>(found - destinations);
        // The position comes from the map's selection, not from navTarget; a selection outside the
        // list starts at the first destination. Adding count before subtracting keeps the index
        // from going negative: with three destinations, backwards from 0 gives (0 + 3 - 1) % 3 =
        // 2.
        index = backwards ? (at + count - 1) % count : (at + 1) % count;
    }
    player.navMode = kNavModeGate;
    player.navTarget = destinations[index];
    MapSelectedSystem = destinations[index];
    return true;
}

}  // namespace

bool IsGateDestination(int16_t place)
{
    if (!GateMode || place == -1) return false;
    int16_t destinations[kGateLinkCount];
    const int count = CollectGateDestinations(destinations);
    return std::any_of(destinations, destinations + count,
                       [place](int16_t d) { return GetActiveEquivalentSystem(d) == place; });
}

int16_t SystemTakenByPress(int16_t place, bool shift)
{
    if (!SystemInTable(place) || SystemAt(place).active == 0) return -1;
    const bool gateHere = IsGateDestination(place);
    // In gate mode a press can take a gate destination or the player's own system and nothing
    // else.
    if (GateMode && !gateHere && place != GetCurrentSystem()) return -1;
    const StarSystem& s = SystemAt(place);
    if (s.mapShown != 0 || gateHere || InMissionSystems(place) || place == MapPreviewSystem) return place;
    const int16_t reference = NeighbourReference(shift);
    // The end of the route need not link to itself, so with shift it is accepted before the links
    // are searched.
    if (shift && RouteNext > 1 && SamePlace(place, reference)) return place;
    if (!SystemInTable(reference)) return -1;
    for (int16_t link : SystemAt(reference).links) {
        const int16_t w = GetActiveEquivalentSystem(link);
        // The neighbour w is returned rather than the pressed system, so that the result is the
        // one the link really reaches when two systems lie at the same point.
        if (w != -1 && (w == place || SamePlace(w, place))) return w;
    }
    return -1;
}

int16_t MapHitTest(Point mouse, const Rect& area, bool shift)
{
    if (Systems == nullptr) return -1;
    // Where boxes overlap, the lowest index that is taken wins. A system that is passed over does
    // not block a later one under the same point.
    for (int16_t s = 0; s < kSystemCount; ++s) {
        if (SystemAt(s).active == 0) continue;
        const Rect box = HitBox(MapPoint(area, SystemAt(s).x, SystemAt(s).y));
        if (!PtInRect(mouse.h, mouse.v, &box)) continue;
        const int16_t taken = SystemTakenByPress(s, shift);
        if (taken != -1) return GetActiveEquivalentSystem(taken);
    }
    return -1;
}

void ChooseMapSystem(int16_t e)
{
    MapSelectedSystem = e;
    // The selection above changes even while landed; the ship's navigation does not.
    if (PlayerLanded || !ShipSlotInTable(0)) return;
    ShipObject& player = Ships[0];
    if (GateMode) {
        const bool gate = IsGateDestination(e);
        player.navMode = gate ? kNavModeGate : kNavModeNone;
        player.navTarget = gate ? e : int16_t{-1};
        return;
    }
    const int16_t here = GetCurrentSystem();
    int16_t link = -1;
    if (SystemInTable(here)) {
        const int16_t* links = SystemAt(here).links;
        const int16_t* hit =
            std::find_if(links, links + kLinkCount, [e](int16_t l) { return GetActiveEquivalentSystem(l) == e; });
        if (hit != links + kLinkCount) link = static_cast<int16_t>(hit - links);
    }
    // A system that no link reaches clears the target but leaves the mode as it was.
    if (link != -1) player.navMode = kNavModeLink;
    player.navTarget = link;
    NavPanelDirty = true;
}

bool CycleJumpDestination(bool backwards)
{
    if (PlayerLanded || !ShipSlotInTable(0)) return false;
    return GateMode ? CycleGate(Ships[0], backwards) : CycleLink(Ships[0]);
}

void ScrollMapTo(int32_t x, int32_t y)
{
    StarMapCenter.h = Saturate16(x);
    StarMapCenter.v = Saturate16(y);
}
