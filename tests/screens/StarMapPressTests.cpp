// What a press on the map takes, the jump destination it and Tab choose,
// what closing leaves as the target, zoom steps and scroll limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/Approach.h"
#include "game/player/TravelEffects.h"
#include "game/screens/OpenDialogs.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapPress.h"
#include "tests/screens/StarMapFixture.h"

TEST_F(StarMapTest, PressTakesShownSystemsAndNeighbours)
{
    struct Case {
        std::string what;
        int16_t pressed;
        bool shift;
        int16_t taken;
    };
    const std::vector<Case> cases = {
        {"a shown system", 3, false, 3},
        {"an unexplored neighbour of the player", kUnexploredNeighbour, false, kUnexploredNeighbour},
        {"an unexplored system linked to none", kStranger, false, -1},
        {"a system outside the table", 2048, false, -1},
        {"no system", -1, false, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemTakenByPress(c.pressed, c.shift), c.taken) << c.what;

    // With shift the neighbour rule looks from the route's last entry.
    Link(3, kStranger);
    SetRoute({0, 1, 2, 3}, 4);
    EXPECT_EQ(SystemTakenByPress(kStranger, true), kStranger);
    EXPECT_EQ(SystemTakenByPress(kStranger, false), -1);
    EXPECT_EQ(SystemTakenByPress(kUnexploredNeighbour, true), -1);
}

TEST_F(StarMapTest, ShiftPressPastAShortenedRouteLooksFromThePlayer)
{
    // The route lost its hops in flight since the map last set RouteNext.
    SetRoute({0}, 3);
    EXPECT_EQ(SystemTakenByPress(kUnexploredNeighbour, true), kUnexploredNeighbour);
}

TEST_F(StarMapTest, ChosenNeighbourBecomesTheJumpDestination)
{
    ChooseMapSystem(kUnexploredNeighbour);
    EXPECT_EQ(MapSelectedSystem, kUnexploredNeighbour);
    EXPECT_EQ(Ships[0].navMode, kNavModeLink);
    EXPECT_EQ(Ships[0].navTarget, 5);

    // A system the player cannot jump to clears the target, not the mode.
    ChooseMapSystem(4);
    EXPECT_EQ(MapSelectedSystem, 4);
    EXPECT_EQ(Ships[0].navMode, kNavModeLink);
    EXPECT_EQ(Ships[0].navTarget, -1);

    // Landed, only the selection moves.
    PlayerLanded = true;
    ChooseMapSystem(kUnexploredNeighbour);
    EXPECT_EQ(MapSelectedSystem, kUnexploredNeighbour);
    EXPECT_EQ(Ships[0].navTarget, -1);
}

TEST_F(StarMapTest, TabCyclesTheValidLinks)
{
    struct Case {
        int16_t from;
        int16_t to;
    };
    for (const Case& c : std::vector<Case>{{5, 2}, {-1, 2}, {2, 5}, {3, 5}, {15, 2}, {300, 2}}) {
        Ships[0].navTarget = c.from;
        EXPECT_TRUE(CycleJumpDestination(false));
        EXPECT_EQ(Ships[0].navMode, kNavModeLink);
        EXPECT_EQ(Ships[0].navTarget, c.to) << "from " << c.from;
        EXPECT_EQ(MapSelectedSystem, c.to == 2 ? 1 : kUnexploredNeighbour);
    }

    std::fill(std::begin(SystemAt(0).links), std::end(SystemAt(0).links), int16_t{-1});
    Ships[0].navTarget = 5;
    CycleJumpDestination(false);
    EXPECT_EQ(Ships[0].navTarget, -1);
    EXPECT_EQ(MapSelectedSystem, 0);
}

TEST_F(StarMapTest, GateTabChoosesAmongTheGateDestinations)
{
    // Gate stellar 10 in system 0 leads to stellars 11 (system 4) and 12
    // (system 5); its other links are bad.
    GateMode = true;
    GateStellar = 10;
    std::fill(std::begin(StellarAt(10).gateLinks), std::end(StellarAt(10).gateLinks), int16_t{-1});
    StellarAt(10).gateLinks[1] = 11;
    StellarAt(10).gateLinks[3] = 4000;
    StellarAt(10).gateLinks[6] = 12;
    StellarAt(11).systemIndex = 4;
    StellarAt(12).systemIndex = 5;

    MapSelectedSystem = 0;
    EXPECT_TRUE(CycleJumpDestination(false));
    EXPECT_EQ(Ships[0].navMode, kNavModeGate);
    EXPECT_EQ(Ships[0].navTarget, 4);
    EXPECT_TRUE(CycleJumpDestination(false));
    EXPECT_EQ(Ships[0].navTarget, 5);
    EXPECT_TRUE(CycleJumpDestination(false));
    EXPECT_EQ(Ships[0].navTarget, 4);
    EXPECT_TRUE(CycleJumpDestination(true));
    EXPECT_EQ(Ships[0].navTarget, 5);
    EXPECT_EQ(MapSelectedSystem, 5);

    // In gate mode only the destinations and the player's system are taken.
    EXPECT_EQ(SystemTakenByPress(4, false), 4);
    EXPECT_EQ(SystemTakenByPress(0, false), 0);
    EXPECT_EQ(SystemTakenByPress(1, false), -1);

    // With no valid gate link Tab changes nothing.
    std::fill(std::begin(StellarAt(10).gateLinks), std::end(StellarAt(10).gateLinks), int16_t{-1});
    EXPECT_FALSE(CycleJumpDestination(false));
    EXPECT_EQ(Ships[0].navMode, kNavModeGate);
    EXPECT_EQ(Ships[0].navTarget, 5);
}

TEST_F(StarMapTest, ClosingFromTheSpaceportKeepsTheTarget)
{
    DialogRecord spaceport{};
    SetRoute({0, 1, 2}, 3);
    Ships[0].navMode = kNavModeLink;
    Ships[0].navTarget = 5;
    // The route is cleared on the map; closing puts the old target back.
    ClearPlottedRoute();
    Ships[0].navTarget = -1;
    OpenDialogs.spaceport = &spaceport;
    LandedAtStellar = true;
    RestoreJumpTarget(5);
    EXPECT_EQ(Ships[0].navTarget, 5);

    // In flight the route's next hop becomes the target.
    OpenDialogs.spaceport = nullptr;
    LandedAtStellar = false;
    SetRoute({0, 1, 2}, 3);
    RestoreJumpTarget(5);
    EXPECT_EQ(Ships[0].navTarget, 2);
}

TEST(StarMapZoom, StepsStopAtTheLimits)
{
    const double saved = MapScale;
    MapScale = 0.5625;
    MapScale = ZoomedMapScale(true);
    EXPECT_DOUBLE_EQ(MapScale, 0.421875);
    EXPECT_EQ(ZoomedMapScale(true), MapScale);

    MapScale = 0.5625;
    for (int step = 0; step < 5; ++step) MapScale = ZoomedMapScale(false);
    EXPECT_NEAR(MapScale, 2.370, 0.001);
    EXPECT_EQ(ZoomedMapScale(false), MapScale);
    EXPECT_LT(ZoomedMapScale(true), MapScale);
    MapScale = saved;
}

TEST(StarMapScroll, HeldToSixteenBits)
{
    const Point saved = StarMapCenter;
    ScrollMapTo(32767 + 10, -32768 - 10);
    EXPECT_EQ(StarMapCenter.h, 32767);
    EXPECT_EQ(StarMapCenter.v, -32768);
    ScrollMapTo(-70000, 70000);
    EXPECT_EQ(StarMapCenter.h, -32768);
    EXPECT_EQ(StarMapCenter.v, 32767);
    StarMapCenter = saved;
}
