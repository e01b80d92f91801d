// The star map's government overlay: the quick pass, the fine pass spread
// over idle events, and painting the grid.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/screens/OverlayFixture.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

TEST_F(GovernmentOverlayTest, QuickPassFillsBlocksAndSpreadsEachChainOnce)
{
    Governments[1].flags2 = 0x2;
    // A chain 10 -> 11 -> 12 at three places; only 11 is active.
    for (int16_t s : {10, 11, 12}) {
        MakeSystem(s, 1, 40 + (s - 10) * 80, 40);
        SystemAt(s).baseSystem = 10;
        SystemAt(s).nextEquivalent = static_cast<int16_t>(s == 12 ? -1 : s + 1);
    }
    SystemAt(10).active = SystemAt(12).active = 0;
    // A system whose base is bad data spreads as a system of its own.
    MakeSystem(20, 2, 40, 200);
    SystemAt(20).baseSystem = 9999;
    // Left over from an earlier pass: the quick pass covers every cell.
    GovernmentOverlayGrid[250][250].slots[0] = OverlaySlot{3, 9};

    StartGovernmentOverlay(kArea);
    EXPECT_EQ(OverlayStep, 8);
    EXPECT_EQ(OverlayProgress, -1);
    EXPECT_EQ(OverlayCoarseDone, 1);
    EXPECT_EQ(Strength(250, 250), 0);
    // The active variant's disc, radius 24, copied over its 8 x 8 blocks.
    EXPECT_EQ(Strength(120, 40), 129);
    EXPECT_EQ(Strength(127, 47), 129);
    EXPECT_EQ(Strength(144, 47), 1);
    EXPECT_EQ(Strength(152, 40), 0);
    EXPECT_EQ(Strength(40, 40), 0);
    EXPECT_EQ(Strength(200, 40), 0);
    EXPECT_EQ(Cell(45, 205).slots[0].government, 2);
}

// The fine pass: one idle event clears and starts it, then each adds one
// spreading system, and the one that passes the last system asks for a
// redraw. It runs only while the overlay is shown.
TEST_F(GovernmentOverlayTest, FinePassAddsOneSystemPerIdleEventAndStopsWhenSwitchedOff)
{
    MakeSystem(3, 1, 60, 60);
    MakeSystem(7, 2, 200, 200);
    MakeSystem(8, 2, 100, 100);
    SystemAt(8).explored = 0;

    EXPECT_FALSE(RefineGovernmentOverlay(kArea));  // no quick pass yet
    EXPECT_EQ(OverlayProgress, -1);

    StartGovernmentOverlay(kArea);
    EXPECT_FALSE(RefineGovernmentOverlay(kArea));
    EXPECT_EQ(OverlayProgress, 0);
    EXPECT_EQ(OverlayStep, 1);
    EXPECT_TRUE(GridEmpty());

    EXPECT_FALSE(RefineGovernmentOverlay(kArea));
    EXPECT_EQ(OverlayProgress, 4);
    EXPECT_EQ(Strength(61, 60), 255);
    EXPECT_EQ(Strength(201, 200), 0);

    Prefs.starMapSwitch = 0;
    EXPECT_FALSE(RefineGovernmentOverlay(kArea));
    EXPECT_EQ(OverlayProgress, 4);
    EXPECT_EQ(Strength(201, 200), 0);

    // Switched on again, the map starts over from the quick pass.
    Prefs.starMapSwitch = 1;
    StartGovernmentOverlay(kArea);
    EXPECT_EQ(OverlayProgress, -1);
    EXPECT_EQ(Strength(200, 200), 255);

    std::vector<int16_t> progress;
    bool redraw = false;
    for (int event = 0; event < 5 && !redraw; ++event) {
        redraw = RefineGovernmentOverlay(kArea);
        progress.push_back(OverlayProgress);
    }
    EXPECT_TRUE(redraw);
    EXPECT_EQ(progress, (std::vector<int16_t>{0, 4, 8, 2049}));
    EXPECT_EQ(Strength(201, 200), 255);
    EXPECT_EQ(Cell(201, 200).slots[0].government, 2);
    EXPECT_EQ(Strength(101, 100), 0);  // 8 spreads nothing
    EXPECT_FALSE(RefineGovernmentOverlay(kArea));
    EXPECT_EQ(OverlayProgress, 2049);
}

TEST_F(GovernmentOverlayTest, PaintsStrongestGovernmentDimmedWithinTheArea)
{
    OffscreenBuffer buffer{};
    const Rect bounds{0, 0, 300, 400};
    ASSERT_EQ(NewOffscreen(&buffer, 0, 16, &bounds), 0);
    BeginOffscreenDrawing(&buffer);
    const RGBColor grey{0x4000, 0x4000, 0x4000};
    FillRectRGB(&bounds, &grey);
    const auto pixel = [&](int h, int v) {
        const PixMap& map = buffer.port->pixMap;
        uint16_t value = 0;
        std::memcpy(&value, map.baseAddr + v * map.rowBytes + h * 2, 2);
        return value;
    };
    const auto shade = [](const RGBColor& c) { return RGBToPixel(&c); };

    std::memcpy(Governments[1].color, "\xC8\x64\x32", 3);  // 200, 100, 50
    std::memcpy(Governments[2].color, "\x10\xFF\x80", 3);
    // Width 150 pixels (75 cells), height 100 (50 cells).
    const Rect area{10, 20, 110, 170};
    GovernmentOverlayGrid[0][0].slots[0] = OverlaySlot{1, 100};
    GovernmentOverlayGrid[1][0].slots[0] = OverlaySlot{1, 50};
    GovernmentOverlayGrid[1][0].slots[1] = OverlaySlot{2, 120};
    GovernmentOverlayGrid[1][0].slots[2] = OverlaySlot{1, 120};
    GovernmentOverlayGrid[3][0].slots[1] = OverlaySlot{2, 200};  // first slot empty: not painted
    GovernmentOverlayGrid[74][49].slots[0] = OverlaySlot{1, 2};
    GovernmentOverlayGrid[75][49].slots[0] = OverlaySlot{1, 2};  // outside the area
    GovernmentOverlayGrid[20][50].slots[0] = OverlaySlot{1, 2};
    OverlayStep = 1;
    DrawGovernmentOverlay(area);

    const struct {
        int h, v;
        RGBColor colour;
    } fine[] = {
        {20, 10, {10000, 5000, 2500}},  // 200 x 100 x 0.5
        {21, 11, {10000, 5000, 2500}},
        {22, 10, {960, 15300, 7680}},  // the first of the two strongest
        {23, 11, {960, 15300, 7680}},
        {24, 10, grey},
        {26, 10, grey},
        {168, 108, {200, 100, 50}},
        {169, 109, {200, 100, 50}},
        {170, 109, grey},
        {60, 110, grey},
        {19, 10, grey},
    };
    for (const auto& c : fine) EXPECT_EQ(pixel(c.h, c.v), shade(c.colour)) << c.h << "," << c.v;
    EXPECT_EQ(buffer.port->foreColor.red, 0);
    EXPECT_EQ(buffer.port->foreColor.green, 0);
    EXPECT_EQ(buffer.port->foreColor.blue, 0);

    // At the quick step a lattice cell paints its whole block, clipped.
    FillRectRGB(&bounds, &grey);
    ClearOverlayGrid();
    GovernmentOverlayGrid[0][0].slots[0] = OverlaySlot{1, 100};
    GovernmentOverlayGrid[1][1].slots[0] = OverlaySlot{2, 100};  // off the lattice
    GovernmentOverlayGrid[72][48].slots[0] = OverlaySlot{2, 2};
    OverlayStep = 8;
    DrawGovernmentOverlay(area);
    const struct {
        int h, v;
        RGBColor colour;
    } quick[] = {
        {20, 10, {10000, 5000, 2500}}, {35, 25, {10000, 5000, 2500}}, {36, 10, grey},   {20, 26, grey},
        {164, 106, {16, 255, 128}},    {169, 109, {16, 255, 128}},    {170, 109, grey}, {169, 110, grey},
    };
    for (const auto& c : quick) EXPECT_EQ(pixel(c.h, c.v), shade(c.colour)) << c.h << "," << c.v;

    EndOffscreenDrawing();
    DisposeOffscreen(&buffer);
}
