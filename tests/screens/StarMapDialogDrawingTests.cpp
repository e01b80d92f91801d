// The whole map dialog drawn over the three-system universe: nebula pictures
// chosen by size, the selection brackets, and the quick redraw that leaves
// the rest of the window alone.

#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/MapDrawingFixture.h"
#include "toolbox/Pictures.h"

namespace {

constexpr int16_t kMapDialog = 2000;
// The map area 400 x 400 with the universe's origin at (210, 210); the panes
// beside it.
constexpr Rect kMapArea{10, 10, 410, 410};
constexpr int16_t kMapCentre = 210;
constexpr Rect kUpperPane{10, 420, 60, 630};
constexpr Rect kLowerPane{70, 420, 400, 630};
constexpr Rect kNowhere{0, 0, 0, 0};

// Nebula 0's picture k is 10 (k + 1) pixels square, all of colour 0x0100 + k.
uint16_t NebulaColour(int k) { return static_cast<uint16_t>(0x0100 + k); }

class StarMapDialogTest : public MapDrawingTest {
protected:
    void SetUp() override
    {
        MapDrawingTest::SetUp();
        ResourceWriter writer;
        AddDialog(&writer, kMapDialog, Rect{0, 0, 420, 640},
                  {{kUserItem, kNowhere, ""},
                   {kUserItem, kUpperPane, ""},
                   {kUserItem, kMapArea, ""},
                   {kUserItem, kNowhere, ""},
                   {kUserItem, kNowhere, ""},
                   {kUserItem, kLowerPane, ""}});
        for (int k = 0; k < kNebulaPicturesEach; ++k) {
            const int32_t side = 10 * (k + 1);
            Add(&writer, kResTypePict, static_cast<int16_t>(kFirstNebulaPicture + k),
                PictOf(side, side, std::vector<uint16_t>(side * side, NebulaColour(k))));
        }
        Add(&writer, kResTypeStrList, 2002, StringList(std::vector<std::string>(340, "text")));
        OpenResources(writer);
        StarMapDialog = GetNewDialog(kMapDialog, nullptr, nullptr);
        ASSERT_NE(StarMapDialog, nullptr);
        Nebula& nebula = Nebulae[0];
        nebula.defined = nebula.active = nebula.explored = 1;
        nebula.mapX = nebula.mapY = -40;
        nebula.mapWidth = nebula.mapHeight = 35;
        for (int k = 0; k < kNebulaPicturesEach; ++k)
            NebulaPictures[0][k] = GetPicture(static_cast<int16_t>(kFirstNebulaPicture + k));
    }
    void TearDown() override
    {
        for (DecodedImage*& picture : NebulaPictures[0]) {
            KillPicture(picture);
            picture = nullptr;
        }
        // What closing the map frees.
        ReleaseMapBuffers();
        DisposeDialog(StarMapDialog);
        StarMapDialog = nullptr;
        MapDrawingTest::TearDown();
    }

    uint16_t OnWindow(int32_t h, int32_t v) const
    {
        return PortPixel(&GameWindowPort, StarMapDialog->windowRect.left + h, StarMapDialog->windowRect.top + v);
    }
};

TEST_F(StarMapDialogTest, NebulaShowsTheLargestPictureThatFits)
{
    struct Case {
        double scale;
        int missing;  // a picture left out, -1 none
        int expected;
    };
    const Case cases[] = {
        {1.0, -1, 2},  // 35 pixels: 30 fits, 40 does not
        {1.0, 2, 1},   // the one that fits is missing: the next smaller
        {0.25, -1, 6},
        {4.0, -1, 0},  // 8 pixels: none fits, the smallest is scaled down
    };
    for (const Case& c : cases) {
        DecodedImage* kept = nullptr;
        if (c.missing >= 0) std::swap(kept, NebulaPictures[0][c.missing]);
        MapScale = c.scale;
        for (const bool quick : {false, true}) {
            DrawStarMap(quick);
            const Point corner = MapPoint(kMapArea, -40, -40);
            EXPECT_EQ(OnWindow(corner.h + 2, corner.v + 2), NebulaColour(c.expected))
                << c.scale << " " << c.missing << (quick ? " quick" : " full");
        }
        if (c.missing >= 0) std::swap(kept, NebulaPictures[0][c.missing]);
    }
}

TEST_F(StarMapDialogTest, SelectionBracketsLeaveTheCornersOpen)
{
    struct Case {
        double scale;
        int half;
    };
    const uint16_t green = PixelOf(RGBColor{0, 0xFFFF, 0});
    for (const Case c : {Case{1.0, 6}, Case{0.5, 8}}) {
        MapScale = c.scale;
        MapSelectedSystem = 2;
        DrawStarMap(false);
        const Point p = MapPoint(kMapArea, 80, 60);
        for (const int dh : {-1, 1}) {
            for (const int dv : {-1, 1}) {
                const int32_t h = p.h + dh * c.half, v = p.v + dv * c.half;
                EXPECT_EQ(OnWindow(h, v), kBlackPixel) << c.scale;
                for (int step = 1; step <= 4; ++step) {
                    EXPECT_EQ(OnWindow(h - dh * step, v), green) << c.scale << " " << dh << dv << " " << step;
                    EXPECT_EQ(OnWindow(h, v - dv * step), green) << c.scale << " " << dh << dv << " " << step;
                }
                EXPECT_EQ(OnWindow(h - dh * 5, v), kBlackPixel) << c.scale;
            }
        }
    }
}

TEST_F(StarMapDialogTest, QuickRedrawTouchesOnlyTheMapArea)
{
    DrawStarMap(false);
    // The window beside the map area in a colour the map never draws.
    Rect beside = kLowerPane;
    OffsetRect(&beside, StarMapDialog->windowRect.left, StarMapDialog->windowRect.top);
    const RGBColor paint{0x2000, 0x6800, 0xB800};
    const uint16_t pane = PixelOf(paint);
    SetPort(&GameWindowPort);
    FillRectRGB(&beside, &paint);
    const Point home = MapPoint(kMapArea, 0, 0);
    const uint16_t cyan = PixelOf(RGBColor{0, 0xFFFF, 0xFFFF});
    ASSERT_EQ(OnWindow(home.h, home.v), cyan);
    StarMapCenter.h = 40;
    const uint16_t rim = OnWindow(home.h, home.v - 4);
    ASSERT_NE(rim, kBlackPixel);
    DrawStarMapQuick(0, 0);
    EXPECT_EQ(OnWindow(home.h, home.v), cyan);  // no move, no drawing
    DrawStarMapQuick(-40, 0);
    EXPECT_EQ(OnWindow(home.h, home.v - 4), kBlackPixel);
    EXPECT_EQ(OnWindow(kMapCentre - 40, kMapCentre), cyan);
    EXPECT_EQ(OnWindow(kLowerPane.left + 1, kLowerPane.top + 1), pane);
}

}  // namespace
