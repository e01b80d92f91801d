// The star map's content on a universe of three systems, read back pixel by
// pixel from a 16-bit buffer over the map area.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/player/GateTravel.h"
#include "game/player/Pending.h"
#include "game/player/RadarColors.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StarMapState.h"
#include "game/ships/Overlays.h"
#include "sprites/SpriteFrame.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Ports.h"

namespace {

// 240 x 200 at (20, 10); the centre (130, 110) shows the universe's origin.
constexpr Rect kArea{10, 20, 210, 240};
constexpr int16_t kCentreH = 130;
constexpr int16_t kCentreV = 110;
constexpr uint16_t kBlackPixel = 0;

uint16_t PixelOf(const RGBColor& colour) { return RGBTo555(&colour); }

class StarMapDrawingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        InitArrays();
        InitFonts();
        for (int16_t s = 0; s < kSystemCount; ++s) Blank(s);
        for (int16_t st = 0; st < kStellarCount; ++st) Stellars[st].systemIndex = -1;
        // 0, the player's, at the origin; 1 to its right; 2 below, shown
        // on the map but never visited.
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
        StarSystem& sys = Systems[s];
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
        StarSystem& sys = Systems[s];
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

TEST_F(StarMapDrawingTest, TransformKeepsFarPointsOffTheMap)
{
    struct Case {
        double scale;
        Point centre;  // v, h
        int32_t x, y;
        int16_t h, v;
    };
    const Case cases[] = {
        {1.0, {0, 0}, 80, -40, 210, 70},
        {2.0, {10, -100}, 100, 30, 230, 120},
        // Sums truncated toward zero, below 0 as well.
        {2.0, {0, 0}, -3, 3, 128, 111},
        {2.0, {0, 0}, -263, 0, -1, 110},
        // 32818 / 0.5 = 65636 past the centre: kept at the edge of 16 bits,
        // not wrapped back to 100 pixels right of it.
        {0.5, {0, -16384}, 16434, 0, 32767, kCentreV},
        {0.5, {16384, 0}, 0, -16434, kCentreH, -32768},
    };
    for (const Case& c : cases) {
        MapScale = c.scale;
        StarMapCenter = c.centre;
        const Point p = MapPoint(kArea, c.x, c.y);
        EXPECT_EQ(p.h, c.h) << c.scale << " " << c.x;
        EXPECT_EQ(p.v, c.v) << c.scale << " " << c.y;
    }
}

TEST_F(StarMapDrawingTest, FarSystemIsNotDrawnOnTheMap)
{
    // Wrapped in 16 bits, system 1 would land 100 pixels right of the centre.
    MapScale = 0.5;
    StarMapCenter = Point{0, -16384};
    Systems[0].x = -16384;
    Systems[1].x = 16434;
    Systems[1].links[0] = -1;
    Systems[0].links[0] = -1;
    Draw();
    for (int32_t v = kCentreV - 8; v <= kCentreV + 8; ++v) {
        for (int32_t h = kCentreH + 90; h < kArea.right; ++h) ASSERT_EQ(At(h, v), kBlackPixel) << h << "," << v;
    }
}

TEST_F(StarMapDrawingTest, NamesFollowTheScale)
{
    MapSelectedSystem = 1;
    Systems[0].links[0] = Systems[1].links[0] = -1;
    struct Case {
        double scale;
        bool homeName;
        bool selectedName;
    };
    for (const Case c : {Case{1.333, false, true}, Case{1.0, true, true}}) {
        MapScale = c.scale;
        Draw();
        EXPECT_EQ(NameShown(MapPoint(kArea, 0, 0)), c.homeName) << c.scale;
        EXPECT_EQ(NameShown(MapPoint(kArea, 80, 0)), c.selectedName) << c.scale;
    }
}

TEST_F(StarMapDrawingTest, ShownUnexploredSystemIsABareDot)
{
    Draw();
    const Point dim = MapPoint(kArea, 80, 60);
    RGBColor rim{};
    GetSystemMapColor(2, &rim);
    EXPECT_EQ(At(dim.h - 4, dim.v), PixelOf(rim));
    EXPECT_EQ(At(dim.h, dim.v), kBlackPixel);
    EXPECT_FALSE(NameShown(dim));
    // Its own link to system 1 is not drawn: the middle of that line is dark.
    const Point far = MapPoint(kArea, 80, 0);
    EXPECT_EQ(At((dim.h + far.h) / 2, (dim.v + far.v) / 2), kBlackPixel);
    // The explored systems' link is, once, in the link grey.
    EXPECT_EQ(At(kCentreH + 40, kCentreV), PixelOf(RGBColor{0x4E20, 0x4E20, 0x4E20}));
}

TEST_F(StarMapDrawingTest, RimsRouteAndChosenLinkColours)
{
    struct Case {
        const char* what;
        bool route;
        int16_t navMode, navTarget;
        bool gate;
        RGBColor lineColour;
        RGBColor belowLine;  // the route's pen is 2 high; the link lies over its top row
    };
    const Case cases[] = {
        {"plain link", false, -1, -1, false, {0x4E20, 0x4E20, 0x4E20}, {}},
        {"link in gate mode", false, -1, -1, true, {0x0FA0, 0x0FA0, 0x0FA0}, {}},
        {"chosen link", false, 3, 0, false, {0, 0x9900, 0}, {}},
        {"route under the link", true, -1, -1, false, {0x4E20, 0x4E20, 0x4E20}, {0, 0xFFFF, 0}},
        {"no route in gate mode", true, -1, -1, true, {0x0FA0, 0x0FA0, 0x0FA0}, {}},
    };
    for (const Case& c : cases) {
        PlottedRoute[0] = c.route ? int16_t{0} : int16_t{-1};
        PlottedRoute[1] = c.route ? int16_t{1} : int16_t{-1};
        Ships[0].navMode = c.navMode;
        Ships[0].navTarget = c.navTarget;
        GateMode = c.gate;
        Draw();
        EXPECT_EQ(At(kCentreH + 40, kCentreV), PixelOf(c.lineColour)) << c.what;
        EXPECT_EQ(At(kCentreH + 40, kCentreV + 1), PixelOf(c.belowLine)) << c.what;
        RGBColor rim{};
        GetSystemMapColor(1, &rim);
        EXPECT_EQ(At(kCentreH + 80 - 4, kCentreV), PixelOf(rim)) << c.what;
        // The player's system: a cyan centre inside its rim.
        EXPECT_EQ(At(kCentreH, kCentreV), PixelOf(RGBColor{0, 0xFFFF, 0xFFFF})) << c.what;
    }
}

TEST_F(StarMapDrawingTest, DotsWidenAtSmallScale)
{
    struct Case {
        double scale;
        int outset, pen;
    };
    RGBColor rim{};
    GetSystemMapColor(1, &rim);
    for (const Case c : {Case{0.5, 6, 2}, Case{0.5625, 4, 1}}) {
        MapScale = c.scale;
        StarMapCenter = Point{0, 40};
        Draw();
        const Point far = MapPoint(kArea, 80, 0);
        for (int k = 0; k < c.pen; ++k) EXPECT_EQ(At(far.h - c.outset + k, far.v), PixelOf(rim)) << c.scale;
        EXPECT_EQ(At(far.h - c.outset + c.pen, far.v), kBlackPixel) << c.scale;
        EXPECT_EQ(At(far.h - c.outset - 1, far.v), PixelOf(RGBColor{0x4E20, 0x4E20, 0x4E20})) << c.scale;
    }
}

TEST_F(StarMapDrawingTest, NavPanelCentresOnThePlayerAndKeepsTheMapScale)
{
    Systems[0].x = 30;
    Systems[0].y = -20;
    StarMapCenter = Point{5, 5};
    MapScale = 1.777;
    NavMapZoom = 0.5625;
    InterfaceColors.colors[10] = RecordColor{0xFF00, 0x0000, 0xFF00};
    const Rect panel{0, 0, 200, 200};
    ASSERT_EQ(CreateSpriteFrame(nullptr, &MapPanelFrame, &panel, 16, true), 0);
    DrawNavMapPanel();
    EXPECT_EQ(StarMapCenter.h, 30);
    EXPECT_EQ(StarMapCenter.v, -20);
    EXPECT_DOUBLE_EQ(MapScale, 1.777);
    const RGBColor frameColour = InterfaceColor(11);
    EXPECT_EQ(PortPixel(MapPanelFrame->port, 0, 57), PixelOf(frameColour));
    EXPECT_EQ(PortPixel(MapPanelFrame->port, 100, 100), PixelOf(RGBColor{0, 0xFFFF, 0xFFFF}));
    // Drawn again, the panel still shows the link between two explored
    // neighbours, not only the player's own.
    Systems[1].links[1] = 2;
    Systems[2].explored = 1;
    Systems[2].links[0] = -1;
    DrawNavMapPanel();
    MapScale = NavMapZoom;
    const Point far = MapPoint(panel, 80, 0);
    const Point dim = MapPoint(panel, 80, 60);
    MapScale = 1.777;
    EXPECT_EQ(PortPixel(MapPanelFrame->port, far.h, (far.v + dim.v) / 2), PixelOf(RGBColor{0x4E20, 0x4E20, 0x4E20}));
    DisposeSpriteFrame(&MapPanelFrame);
}

}  // namespace
