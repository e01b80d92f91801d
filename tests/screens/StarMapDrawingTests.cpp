// The star map's content on a universe of three systems, read back pixel by
// pixel from a 16-bit buffer over the map area.

#include <gtest/gtest.h>

#include "game/data/InterfaceColors.h"
#include "game/data/Setup.h"
#include "game/player/RadarColors.h"
#include "game/ships/Overlays.h"
#include "sprites/SpriteFrame.h"
#include "tests/screens/MapDrawingFixture.h"

namespace {

using StarMapDrawingTest = MapDrawingTest;

TEST_F(StarMapDrawingTest, TransformKeepsFarPointsOffTheMap)
{
    struct Case {
        double scale;
        Point centre;  // v, h
        int32_t x, y;
        int16_t h, v;
    };
    // A point lands at the area's centre plus its distance from the map centre divided by the
    // scale, so a larger scale shows more of the map. In the second row (100 + 100) / 2 = 100
    // right of 130 gives 230. In the fourth, 130 - 131.5 = -1.5 becomes -1, where rounding down
    // would give -2.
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
    // System 0 is moved along with the centre, which puts system 1 at 32818 units to its right,
    // the same distance as in the transform test.
    StarMapCenter = Point{0, -16384};
    SystemAt(0).x = -16384;
    SystemAt(1).x = 16434;
    // Both ends of the link are removed, since a line towards system 1 would cross the pixels
    // searched below.
    SystemAt(1).links[0] = -1;
    SystemAt(0).links[0] = -1;
    Draw();
    // The search takes in the spot 100 pixels right of the centre with 8 rows on either side,
    // enough to catch a dot drawn there.
    for (int32_t v = kCentreV - 8; v <= kCentreV + 8; ++v) {
        for (int32_t h = kCentreH + 90; h < kArea.right; ++h) ASSERT_EQ(At(h, v), kBlackPixel) << h << "," << v;
    }
}

TEST_F(StarMapDrawingTest, NamesFollowTheScale)
{
    MapSelectedSystem = 1;
    // With the link gone, no line runs between the two dots whose names are looked for.
    SystemAt(0).links[0] = SystemAt(1).links[0] = -1;
    struct Case {
        double scale;
        bool homeName;
        bool selectedName;
    };
    // At 1.333 only the selected system keeps its name; at 1.0 the other one shows its name too.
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
    // The expected rim is asked of the game, so the test holds whatever colour the system is
    // given.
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
    // Gate mode darkens the links and hides the route. The chosen link is slot 0 of the player's
    // system, the one to system 1. An empty colour is black, meaning that nothing is drawn below
    // the line.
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
        // System 1 lies 80 pixels right of the player, so 40 is the middle of the link, clear of
        // both dots.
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
    // The dot is larger, with a rim 2 pixels thick, at 0.5, and already back to the normal size at
    // 0.5625.
    for (const Case c : {Case{0.5, 6, 2}, Case{0.5625, 4, 1}}) {
        MapScale = c.scale;
        // Centred halfway between systems 0 and 1, so at scale 0.5 system 1 is 80 pixels from the
        // centre instead of 160.
        StarMapCenter = Point{0, 40};
        Draw();
        const Point far = MapPoint(kArea, 80, 0);
        // Read from the rim inwards, then one pixel outside it. At 0.5 the dot's centre is at 210:
        // the rim fills 204 and 205, 206 is dark, and the link is still seen at 203.
        for (int k = 0; k < c.pen; ++k) EXPECT_EQ(At(far.h - c.outset + k, far.v), PixelOf(rim)) << c.scale;
        EXPECT_EQ(At(far.h - c.outset + c.pen, far.v), kBlackPixel) << c.scale;
        EXPECT_EQ(At(far.h - c.outset - 1, far.v), PixelOf(RGBColor{0x4E20, 0x4E20, 0x4E20})) << c.scale;
    }
}

TEST_F(StarMapDrawingTest, NavPanelCentresOnThePlayerAndKeepsTheMapScale)
{
    SystemAt(0).x = 30;
    SystemAt(0).y = -20;
    // Neither the player's position nor the panel's middle, so the checks below show that drawing
    // moved the centre.
    StarMapCenter = Point{5, 5};
    MapScale = 1.777;
    NavMapZoom = 0.5625;
    // Interface colours are numbered from 1, so entry 10 is the one read back as colour 11.
    InterfaceColors.colors[10] = RecordColor{0xFF00, 0x0000, 0xFF00};
    SystemAt(1).links[1] = 2;
    SystemAt(2).explored = 1;
    // The link is left at system 1's end alone, so the line between the two must be drawn from
    // there.
    SystemAt(2).links[0] = -1;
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
    DrawNavMapPanel();
    // MapPoint reads the global scale, so the panel's zoom is lent to it for these two points.
    // System 2 falls below the panel, at row 242, but the middle of its link with system 1 is at
    // row 188, still inside the 200.
    MapScale = NavMapZoom;
    const Point far = MapPoint(panel, 80, 0);
    const Point dim = MapPoint(panel, 80, 60);
    MapScale = 1.777;
    EXPECT_EQ(PortPixel(MapPanelFrame->port, far.h, (far.v + dim.v) / 2), PixelOf(RGBColor{0x4E20, 0x4E20, 0x4E20}));
    DisposeSpriteFrame(&MapPanelFrame);
}

TEST_F(StarMapDrawingTest, GateDestinationsGetArrowsAndAreShown)
{
    // Straight below the player's system, so the arrow runs upright and its width can be counted
    // along one row.
    SystemAt(2).x = 0;
    // Hidden on purpose: drawing in gate mode has to mark the destination as shown.
    SystemAt(2).mapShown = 0;
    GateMode = true;
    GateStellar = 10;
    StellarAt(10).gateLinks[0] = 11;
    for (int k = 1; k < 8; ++k) StellarAt(10).gateLinks[k] = -1;
    StellarAt(11).systemIndex = 2;
    struct Case {
        int16_t selected;
        RGBColor colour;
        int width;
    };
    for (const Case c : {Case{-1, {0, 0xFFFF, 0xFFFF}, 2}, Case{2, {0xFFFF, 0xFFFF, 0xFFFF}, 3}}) {
        MapSelectedSystem = c.selected;
        Draw();
        EXPECT_NE(SystemAt(2).mapShown, 0);
        const Point d = MapPoint(kArea, 0, 60);
        const int32_t v = (d.v + kCentreV) / 2;
        // The arrow's pen extends to the right of the line: cyan and 2 wide as a rule, white and 3
        // wide when the destination is selected.
        for (int k = 0; k < c.width; ++k) EXPECT_EQ(At(d.h + k, v), PixelOf(c.colour)) << c.selected << " " << k;
        EXPECT_EQ(At(d.h + c.width, v), kBlackPixel) << c.selected;
    }
}

// Each index lies outside its table, some just past the end, some far off and some negative. The
// map must come out as if they were -1, with the player's dot and the plain link unchanged.
TEST_F(StarMapDrawingTest, ReferencesOutsideTheTablesReadAsNone)
{
    SystemAt(0).links[1] = 5000;
    SystemAt(0).links[2] = -9;
    // The first index past the table, where a check that is off by one would let it through.
    SystemAt(1).links[1] = kSystemCount;
    SystemAt(1).baseSystem = 4000;
    PlottedRoute[0] = 0;
    PlottedRoute[1] = 3000;
    PlottedRoute[2] = -2;
    MapMissionSystems[0] = 9999;
    MapPreviewSystem = -7;
    MapSelectedSystem = 5000;
    GateStellar = 7000;
    Ships[0].navMode = 3;
    Ships[0].navTarget = 40;
    for (const bool gate : {false, true}) {
        GateMode = gate;
        Draw();
        EXPECT_EQ(At(kCentreH, kCentreV), PixelOf(RGBColor{0, 0xFFFF, 0xFFFF})) << gate;
        EXPECT_EQ(At(kCentreH + 40, kCentreV),
                  PixelOf(gate ? RGBColor{0x0FA0, 0x0FA0, 0x0FA0} : RGBColor{0x4E20, 0x4E20, 0x4E20}))
            << gate;
    }
    // Gate mode is still on from the loop's last pass. This time the gate stellar itself is valid
    // and the stellar it leads to is not.
    StellarAt(10).gateLinks[0] = 9000;
    GateStellar = 10;
    Draw();
    EXPECT_EQ(At(kCentreH, kCentreV), PixelOf(RGBColor{0, 0xFFFF, 0xFFFF}));
}

}  // namespace
