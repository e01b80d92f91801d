// The benchmarks' full-size galaxy: systems on a square grid, each linked to
// its neighbours and holding the stellar of its own index.
#pragma once

#include <algorithm>
#include <iterator>

#include "game/data/RecordTables.h"

constexpr int16_t kBenchGridWidth = 64;

// System i's links to the grid neighbours that exist and its one stellar;
// its other links and stellars none.
inline void LinkGridSystem(StarSystem& s, int16_t i)
{
    std::fill(std::begin(s.links), std::end(s.links), int16_t{-1});
    std::fill(std::begin(s.stellars), std::end(s.stellars), int16_t{-1});
    int k = 0;
    for (int step : {1, -1, int{kBenchGridWidth}, -int{kBenchGridWidth}}) {
        const int next = i + step;
        if (next >= 0 && next < kSystemCount) s.links[k++] = static_cast<int16_t>(next);
    }
    s.stellars[0] = i;
}
