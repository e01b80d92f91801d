// Hand-made systems for the star map's government overlay: explored, shown
// systems with a planet placed on chosen cells of a 512 x 512 area at scale
// 0.5625, governments allied by hand, and the overlay shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/OverlayGrid.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapState.h"
#include "tests/game/UniverseFixture.h"

// 512 x 512 pixels: the grid exactly, its centre cell 128.
constexpr Rect kArea{0, 0, 512, 512};
constexpr int kCentre = 128;
constexpr double kScale = 0.5625;

constexpr int16_t kPlanet = 0;
constexpr int16_t kGate = 1;

class GovernmentOverlayTest : public UniverseTest {
protected:
    void SetUp() override
    {
        UniverseTest::SetUp();
        for (int g = 0; g < kGovernmentCount; ++g) {
            std::fill(std::begin(Governments[g].classes), std::end(Governments[g].classes), int16_t{-1});
            std::fill(std::begin(Governments[g].allyClasses), std::end(Governments[g].allyClasses), int16_t{-1});
            Governments[g].classes[0] = static_cast<int16_t>(g);
        }
        StellarAt(kPlanet).exists = StellarAt(kPlanet).active = 1;
        StellarAt(kGate).exists = StellarAt(kGate).active = 1;
        StellarAt(kGate).flags2 = 0x1000;
        MapScale = kScale;
        StarMapCenter = Point{0, 0};
        OverlayStep = 1;
        OverlayProgress = -1;
        OverlayCoarseDone = 0;
        ClearOverlayGrid();
        Prefs.starMapSwitch = 1;
    }
    void TearDown() override
    {
        Prefs.starMapSwitch = 0;
        UniverseTest::TearDown();
    }

    // An explored, shown system with a planet, at the universe position that
    // falls on the cell (column, row) at kScale.
    static void MakeSystem(int16_t systemIndex, int16_t government, int column, int row)
    {
        StarSystem& s = SystemAt(systemIndex);
        s.active = s.mapShown = 1;
        s.explored = 1;
        s.government = government;
        s.stellars[0] = kPlanet;
        s.x = UniverseCoordinate(column);
        s.y = UniverseCoordinate(row);
    }
    // A coordinate that falls on the cell, on either axis of kArea.
    static int16_t UniverseCoordinate(int cell)
    {
        const int estimate = static_cast<int>((cell - kCentre) * 2 * kScale);
        for (int x = estimate - 4; x <= estimate + 4; ++x)
            if (GetOverlayCell(x, 0, kArea).h == cell) return static_cast<int16_t>(x);
        ADD_FAILURE() << "no position for cell " << cell;
        return 0;
    }
    static void Ally(int16_t a, int16_t b) { Governments[a].allyClasses[0] = Governments[b].classes[0]; }

    static const OverlayCell& Cell(int column, int row) { return GovernmentOverlayGrid[column][row]; }
    static int Strength(int column, int row) { return Cell(column, row).slots[0].strength; }
    static bool GridEmpty()
    {
        for (int c = 0; c < kOverlayGridSize; ++c)
            for (int r = 0; r < kOverlayGridSize; ++r)
                if (Strength(c, r) != 0) return false;
        return true;
    }
};
