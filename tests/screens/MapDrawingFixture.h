// A universe of three systems for the star map's drawing: 0, the player's,
// at the origin, 1 to its right, both explored, and 2 below 1, shown on the
// map but never visited; a 16-bit buffer over a map area to draw into.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/RecordTables.h"
#include "game/player/GateTravel.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapState.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Ports.h"

// 240 x 200 at (20, 10); the centre (130, 110) shows the universe's origin.
inline constexpr Rect kArea{10, 20, 210, 240};
inline constexpr int16_t kCentreH = 130;
inline constexpr int16_t kCentreV = 110;
inline constexpr uint16_t kBlackPixel = 0;

inline uint16_t PixelOf(const RGBColor& colour) { return RGBTo555(&colour); }

class MapDrawingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitFonts();
        for (int16_t s = 0; s < kSystemCount; ++s) Blank(s);
        for (int16_t st = 0; st < kStellarCount; ++st) StellarAt(st).systemIndex = -1;
        Place(0, 0, 0, "Home", 1, {1});
        Place(1, 80, 0, "Far", 1, {0});
        Place(2, 80, 60, "Dim", 0, {1});
        Ships[0].systemIndex = 0;
        Ships[0].navMode = -1;
        Ships[0].navTarget = -1;
        for (int16_t& hop : PlottedRoute) hop = -1;
        for (int16_t& mission : MapMissionSystems) mission = -1;
        MapPreviewSystem = -1;
        MapSelectedSystem = -1;
        GateMode = false;
        MapScale = 1.0;
        StarMapCenter = Point{0, 0};
        ASSERT_EQ(NewOffscreen(&map_, 0, 16, &kArea), 0);
    }
    void TearDown() override
    {
        DisposeOffscreen(&map_);
        DisposeArrays();
        ScreenTest::TearDown();
    }

    static void Blank(int16_t s)
    {
        StarSystem& sys = SystemAt(s);
        std::memset(&sys, 0, sizeof sys);
        for (int16_t& link : sys.links) link = -1;
        for (int16_t& st : sys.stellars) st = -1;
        sys.government = -1;
        sys.baseSystem = -1;
        sys.nextEquivalent = -1;
    }

    static void Place(int16_t s, int16_t x, int16_t y, const std::string& name, int16_t explored,
                      std::initializer_list<int16_t> links)
    {
        StarSystem& sys = SystemAt(s);
        sys.defined = sys.active = sys.mapShown = 1;
        sys.x = x;
        sys.y = y;
        sys.explored = explored;
        sys.name[0] = static_cast<uint8_t>(name.size());
        std::memcpy(sys.name + 1, name.data(), name.size());
        int k = 0;
        for (int16_t link : links) sys.links[k++] = link;
    }

    void Draw()
    {
        SetPort(map_.port);
        const RGBColor black{0, 0, 0};
        FillRectRGB(&kArea, &black);
        DrawMapContent(kArea);
    }

    uint16_t At(int32_t h, int32_t v) const { return PortPixel(map_.port, h, v); }

    // Whether anything but black lies in the box where a name at the point
    // would be written.
    bool NameShown(Point p) const
    {
        for (int32_t v = p.v - 6; v <= p.v + 4; ++v) {
            for (int32_t h = p.h + 7; h < p.h + 30; ++h) {
                if (h >= kArea.left && h < kArea.right && v >= kArea.top && v < kArea.bottom && At(h, v) != 0)
                    return true;
            }
        }
        return false;
    }

    OffscreenBuffer map_{};
};
