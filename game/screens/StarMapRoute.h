// The route the player plots on the star map, consumed hop by hop by the
// travel code, and the rules that extend, cut and advance it. Game thread
// only.
#pragma once

#include <cstdint>

// Entry 0 is the system the route starts from, entries 1..31 the hops in
// order, -1 empty. The route is plotted while entry 1 holds a system.
constexpr int kPlottedRouteLength = 32;
extern int16_t PlottedRoute[kPlottedRouteLength];

// The player's ship's navigation modes the map sets: a link of the current
// system (navTarget its index), a hypergate destination (navTarget a system).
constexpr int16_t kNavModeNone = -1;
constexpr int16_t kNavModeLink = 3;
constexpr int16_t kNavModeGate = 4;

// Closes the gaps the travel code leaves: an empty start drops every entry
// by one, and a route without a first hop becomes wholly empty.
void CompactRoute();
// After arriving: a first hop reached becomes the start.
void AdvanceRoute();
// The hyperspace destination becomes the link of the player's system toward
// the first hop; nothing changes without such a link.
void TargetNextRouteHop();
// Any of entries 1..31 holds a system.
bool RouteHasHops();
// A shift-click on system e: extends, cuts back or undoes the route. False
// when e is not accepted as a hop (the route may still have been cut).
bool PlotRouteHop(int16_t e);
