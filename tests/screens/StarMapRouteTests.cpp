// Plotting, cutting back and advancing the route on a small galaxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/screens/StarMapRoute.h"
#include "tests/screens/StarMapFixture.h"

namespace {

// Exercises the route functions on the globals they edit: PlottedRoute, whose entry 0 is the start
// and whose unused entries hold -1, and RouteNext, the index the next hop is written to. The tests
// set these directly, call PlotRouteHop, AdvanceRoute, CompactRoute or TargetNextRouteHop, and
// compare what is left. Route() drops the -1 entries at the tail but leaves one at the front
// visible, so a route that was not closed up fails the comparison.
std::vector<int16_t> Route()
{
    std::vector<int16_t> out(std::begin(PlottedRoute), std::end(PlottedRoute));
    while (!out.empty() && out.back() == -1) out.pop_back();
    return out;
}

// Entries 1..31 alternate 1 and 2: a full route whatever it links.
void FillRoute()
{
    PlottedRoute[0] = 0;
    for (int i = 1; i < kPlottedRouteLength; ++i) PlottedRoute[i] = static_cast<int16_t>(i % 2 == 1 ? 1 : 2);
    // One past the last index: no entry is free for another hop.
    RouteNext = kPlottedRouteLength;
}

}  // namespace

TEST_F(StarMapTest, ShiftClickPlotsCutsAndUndoes)
{
    // System 8 lies where 2 lies, outside 2's chain, linked from 2.
    SystemAt(8).active = 1;
    SystemAt(8).mapShown = 1;
    SystemAt(8).x = SystemAt(2).x;
    SystemAt(8).y = SystemAt(2).y;
    Link(2, 8);

    struct Case {
        std::string what;
        std::vector<int16_t> route;
        // RouteNext before the click. With the start and two hops in entries 0 to 2 it is 3. The
        // case {-1, 0, 1} also begins at 3: closing the gap leaves 0, 1, system 2 goes into entry
        // 2, and RouteNext ends at 3 again.
        int16_t next;
        int16_t click;
        bool accepted;
        std::vector<int16_t> expected;
        int16_t nextAfter;
    };
    const std::vector<Case> cases = {
        {"first hop from the player", {}, 1, 1, true, {0, 1}, 2},
        {"next hop links from the last", {0, 1, 2}, 3, 3, true, {0, 1, 2, 3}, 4},
        {"the own system clears the route", {0, 1, 2, 3}, 4, 0, false, {}, 1},
        {"the third of five hops cuts after it", {0, 1, 2, 3, 4, 5}, 6, 3, true, {0, 1, 2, 3}, 4},
        {"a hop not linked to the last changes nothing", {0, 1, 2}, 3, 5, false, {0, 1, 2}, 3},
        {"an empty start drops into place first", {-1, 0, 1}, 3, 2, true, {0, 1, 2}, 3},
        {"a system at the last hop's place undoes it", {0, 1, 2}, 3, 8, false, {0, 1}, 2},
        {"an unexplored neighbour of the player", {}, 1, kUnexploredNeighbour, true, {0, kUnexploredNeighbour}, 2},
    };
    for (const Case& c : cases) {
        // The copy below overwrites just the entries a case lists, so the rest must be emptied
        // first or hops of a longer case before it would remain.
        SetRoute({}, c.next);
        std::copy(c.route.begin(), c.route.end(), std::begin(PlottedRoute));
        EXPECT_EQ(PlotRouteHop(c.click), c.accepted) << c.what;
        EXPECT_EQ(Route(), c.expected) << c.what;
        // False does not mean an unchanged route: clearing and undoing return it too, so the route
        // is compared in every case.
        if (c.accepted) {
            EXPECT_EQ(RouteNext, c.nextAfter) << c.what;
            EXPECT_EQ(MapSelectedSystem, c.click) << c.what;
        }
    }
}

TEST_F(StarMapTest, FullRouteWritesTheClickIntoHopOne)
{
    FillRoute();
    std::vector<int16_t> expected = Route();
    // Taken before the click, so the old hops from entry 2 on must survive although RouteNext
    // drops to 2.
    expected[1] = kUnexploredNeighbour;

    EXPECT_TRUE(PlotRouteHop(kUnexploredNeighbour));
    EXPECT_EQ(Route(), expected);
    EXPECT_EQ(RouteNext, 2);
}

TEST_F(StarMapTest, UnexploredStartNeedsAShownTarget)
{
    // From unexplored 6 only shown systems can be plotted.
    Link(kUnexploredNeighbour, kStranger);
    SetRoute({0, kUnexploredNeighbour}, 2);
    EXPECT_FALSE(PlotRouteHop(kStranger));
    // The same click is repeated with this flag as the single difference.
    SystemAt(kStranger).mapShown = 1;
    EXPECT_TRUE(PlotRouteHop(kStranger));
    EXPECT_EQ(Route(), (std::vector<int16_t>{0, kUnexploredNeighbour, kStranger}));
}

TEST_F(StarMapTest, CompactAndAdvance)
{
    struct Case {
        std::string what;
        std::vector<int16_t> route;
        int16_t player;
        std::vector<int16_t> expected;
    };
    const std::vector<Case> cases = {
        {"arriving at hop 1 makes it the start", {0, 1, 2}, 1, {1, 2}},
        {"arriving at the last hop ends the route", {0, 1}, 1, {}},
        {"arriving elsewhere keeps the route", {0, 1, 2}, 3, {0, 1, 2}},
        {"a start without hops restarts where the player is", {4}, 3, {3}},
    };
    for (const Case& c : cases) {
        SetRoute({}, 1);
        std::copy(c.route.begin(), c.route.end(), std::begin(PlottedRoute));
        Ships[0].systemIndex = c.player;
        AdvanceRoute();
        EXPECT_EQ(Route(), c.expected) << c.what;
    }

    SetRoute({-1, 1, 2, 3}, 1);
    CompactRoute();
    EXPECT_EQ(Route(), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(StarMapTest, NextRouteHopBecomesTheJumpTarget)
{
    SetRoute({0, kUnexploredNeighbour, 0}, 3);
    TargetNextRouteHop();
    EXPECT_EQ(Ships[0].navMode, kNavModeLink);
    // The number of the link in the player's system, not the id of the system it leads to, which
    // is 6.
    EXPECT_EQ(Ships[0].navTarget, 5);

    // No link of the player's system reaches the hop: nothing changes.
    Ships[0].navMode = -1;
    Ships[0].navTarget = -1;
    SetRoute({0, 3}, 2);
    TargetNextRouteHop();
    EXPECT_EQ(Ships[0].navMode, -1);
    EXPECT_EQ(Ships[0].navTarget, -1);
}
