// A small galaxy for the star map's rules: a line of explored, shown systems
// 0-1-2-3-4-5 with the player in 0, system 6 an unexplored, unshown
// neighbour of 0 and system 7 an unexplored, unshown system linked to none.
// System 0 links 1 at link 2 and 6 at link 5.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/GameFlags.h"
#include "game/player/GateTravel.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapState.h"

constexpr int16_t kUnexploredNeighbour = 6;
constexpr int16_t kStranger = 7;

// A free link slot of from leads to to.
inline void Link(int16_t from, int16_t to)
{
    int16_t* links = SystemAt(from).links;
    *std::find(links, links + 16, int16_t{-1}) = to;
}

inline void SetRoute(std::initializer_list<int16_t> entries, int16_t next)
{
    std::fill(std::begin(PlottedRoute), std::end(PlottedRoute), int16_t{-1});
    std::copy(entries.begin(), entries.end(), std::begin(PlottedRoute));
    RouteNext = next;
}

inline void BuildSmallGalaxy()
{
    InitArrays();
    InitObjects();
    for (int s = 0; s < kSystemCount; ++s) {
        StarSystem& place = SystemAt(s);
        place.baseSystem = -1;
        place.nextEquivalent = -1;
        std::fill(std::begin(place.links), std::end(place.links), int16_t{-1});
    }
    for (int16_t s = 0; s <= kStranger; ++s) {
        StarSystem& place = SystemAt(s);
        place.active = 1;
        place.x = static_cast<int16_t>(100 * s);
        place.y = static_cast<int16_t>(-50 * s);
        const bool known = s < kUnexploredNeighbour;
        place.explored = known ? 1 : 0;
        place.mapShown = known ? 1 : 0;
    }
    SystemAt(0).links[2] = 1;
    SystemAt(0).links[5] = kUnexploredNeighbour;
    Link(kUnexploredNeighbour, 0);
    for (int16_t s = 1; s < 5; ++s) {
        Link(s, static_cast<int16_t>(s + 1));
        Link(s, static_cast<int16_t>(s - 1));
    }
    Link(5, 4);
    Ships[0].systemIndex = 0;
    Ships[0].navMode = -1;
    Ships[0].navTarget = -1;
    SetRoute({}, 1);
    std::fill(std::begin(MapMissionSystems), std::end(MapMissionSystems), int16_t{-1});
    MapSelectedSystem = -1;
    MapPreviewSystem = -1;
    GateMode = false;
    GateStellar = -1;
    PlayerLanded = false;
}

inline void DisposeSmallGalaxy()
{
    SetRoute({}, 1);
    GateMode = false;
    DisposeArrays();
}

class StarMapTest : public testing::Test {
protected:
    void SetUp() override { BuildSmallGalaxy(); }
    void TearDown() override { DisposeSmallGalaxy(); }
};
