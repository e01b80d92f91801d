// The star map's government overlay on hand-made systems: where a position
// falls on the grid, the discs of influence at the quick and the fine step,
// how influences share the four slots of a cell, the passes, and painting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/Preferences.h"
#include "game/screens/GovernmentOverlay.h"
#include "game/screens/OverlayGrid.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapState.h"
#include "tests/game/UniverseFixture.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

// 512 x 512 pixels: the grid exactly, its centre cell 128.
constexpr Rect kArea{0, 0, 512, 512};
constexpr int kCentre = 128;
constexpr double kScale = 0.5625;

constexpr int16_t kPlanet = 0;
constexpr int16_t kGate = 1;

}  // namespace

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
        Stellars[kPlanet].exists = Stellars[kPlanet].active = 1;
        Stellars[kGate].exists = Stellars[kGate].active = 1;
        Stellars[kGate].flags2 = 0x1000;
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
        StarSystem& s = Systems[systemIndex];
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

TEST_F(GovernmentOverlayTest, PositionsFallOnTheirCell)
{
    const struct {
        double scale;
        int16_t scrollX, scrollY;
        int32_t x, y;
        Rect area;
        int16_t column, row;
    } cases[] = {
        {1.0, 0, 0, 0, 0, kArea, 128, 128},
        {1.0, 0, 0, -3, 3, kArea, 127, 129},        // truncation toward zero, both ways
        {0.5625, 0, 0, 100, -100, kArea, 216, 40},  // 177.7 pixels, 88 cells
        {1.0, 10, -20, -20, 10, kArea, 113, 143},
        {1.0, 0, 0, 0, 0, {0, 0, 201, 301}, 75, 50},  // odd sizes halve twice, truncated
        // Far positions saturate instead of wrapping back onto the grid.
        {0.421875, -32768, 32767, 32767, -32768, kArea, 32767, -32768},
    };
    for (const auto& c : cases) {
        MapScale = c.scale;
        StarMapCenter = Point{c.scrollY, c.scrollX};
        const Point cell = GetOverlayCell(c.x, c.y, c.area);
        EXPECT_EQ(cell.h, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.v, c.row) << c.x << "," << c.y;
    }
}

// The disc's reach along a row from the system's cell, and the strength at
// its centre, at kScale.
TEST_F(GovernmentOverlayTest, DiscRadiusAndStrengthFollowStepAndSize)
{
    const struct {
        uint16_t flags2;
        int16_t step;
        int radius;
        int centreStrength;
    } cases[] = {
        {0x0, 1, 54, 255},  // 2916 x 0.2 x 0.5625 = 328, kept to 255
        {0x0, 8, 48, 255},
        {0x2, 1, 27, 164},  // 729 x 0.4 x 0.5625
        {0x2, 8, 24, 129},  // 576 x 0.4 x 0.5625
    };
    for (const auto& c : cases) {
        ClearOverlayGrid();
        Governments[3].flags2 = c.flags2;
        OverlayStep = c.step;
        MakeSystem(5, 3, kCentre, kCentre);
        ASSERT_TRUE(AddSystemInfluence(5, kArea));
        EXPECT_EQ(Systems[5].overlayCellX, kCentre);
        EXPECT_EQ(Systems[5].overlayCellY, kCentre);
        EXPECT_EQ(Strength(kCentre, kCentre), c.centreStrength) << c.flags2 << " step " << c.step;
        // The rim is at strength 0, kept to 1; one step beyond, nothing.
        EXPECT_EQ(Strength(kCentre + c.radius, kCentre), 1) << c.flags2 << " step " << c.step;
        EXPECT_EQ(Strength(kCentre, kCentre - c.radius), 1) << c.flags2 << " step " << c.step;
        EXPECT_EQ(Strength(kCentre + c.radius + c.step, kCentre), 0) << c.flags2 << " step " << c.step;
        // The quick pass writes its lattice only.
        if (c.step > 1) {
            EXPECT_EQ(Strength(kCentre + 1, kCentre), 0);
        }
    }
}

// At the quick step the system's cell moves to the lattice toward zero, the
// stored cell does not.
TEST_F(GovernmentOverlayTest, QuickStepTakesTheLatticeCellTowardZero)
{
    OverlayStep = 8;
    MakeSystem(5, 3, 131, 13);
    ASSERT_TRUE(AddSystemInfluence(5, kArea));
    EXPECT_EQ(Systems[5].overlayCellX, 131);
    EXPECT_EQ(Systems[5].overlayCellY, 13);
    EXPECT_EQ(Strength(128, 8), 255);
    EXPECT_EQ(Strength(128 + 48, 8), 1);
    EXPECT_EQ(Strength(128 + 56, 8), 0);
    // A disc reaching over the top edge is clipped, not wrapped.
    EXPECT_EQ(Strength(128, 248), 0);
}

TEST_F(GovernmentOverlayTest, OnlyExploredShownPlanetSystemsOfAShownGovernmentSpread)
{
    const struct {
        const char* what;
        void (*spoil)(StarSystem&);
    } cases[] = {
        {"inactive", [](StarSystem& s) { s.active = 0; }},
        {"not shown", [](StarSystem& s) { s.mapShown = 0; }},
        {"unexplored", [](StarSystem& s) { s.explored = 0; }},
        {"no government", [](StarSystem& s) { s.government = -1; }},
        {"government past the table", [](StarSystem& s) { s.government = 300; }},
        {"government off the overlay", [](StarSystem& s) { Governments[s.government].flags2 = 0x4 | 0x2; }},
        {"no stellar", [](StarSystem& s) { s.stellars[0] = -1; }},
        {"stellar past the table", [](StarSystem& s) { s.stellars[0] = 4000; }},
        {"only a gate", [](StarSystem& s) { s.stellars[0] = kGate; }},
    };
    for (const auto& c : cases) {
        Governments[3].flags2 = 0;
        MakeSystem(5, 3, kCentre, kCentre);
        Systems[5].overlayCellX = Systems[5].overlayCellY = -7;
        c.spoil(Systems[5]);
        EXPECT_FALSE(AddSystemInfluence(5, kArea)) << c.what;
        EXPECT_TRUE(GridEmpty()) << c.what;
        EXPECT_EQ(Systems[5].overlayCellX, -7) << c.what;
    }
    for (int16_t systemIndex : {-1, 2048, 32767}) EXPECT_FALSE(AddSystemInfluence(systemIndex, kArea)) << systemIndex;
}

// Slots as {government, strength}; a strength of 0 is an empty slot.
TEST_F(GovernmentOverlayTest, InfluenceTakesAlliedElseEmptyElseWeakestSlot)
{
    Ally(1, 2);  // 1 and 2 are allied; 3 to 7 stand alone
    using Slots = std::vector<OverlaySlot>;
    const struct {
        const char* what;
        Slots before;
        OverlaySlot added;
        Slots after;
    } cases[] = {
        {"empty cell", {}, {3, 40}, {{3, 40}}},
        {"stronger ally takes the slot", {{1, 100}}, {2, 150}, {{2, 150}}},
        {"weaker ally leaves it", {{1, 100}}, {2, 50}, {{1, 100}}},
        {"same government is its own ally", {{3, 20}, {1, 30}}, {3, 25}, {{3, 25}, {1, 30}}},
        {"ally found past unallied slots", {{3, 20}, {4, 30}, {1, 10}}, {2, 90}, {{3, 20}, {4, 30}, {2, 90}}},
        {"unallied takes the first empty slot", {{1, 100}, {3, 5}}, {4, 50}, {{1, 100}, {3, 5}, {4, 50}}},
        {"a fifth replaces the first weakest, even stronger ones",
         {{3, 90}, {4, 30}, {5, 60}, {6, 30}},
         {7, 10},
         {{3, 90}, {7, 10}, {5, 60}, {6, 30}}},
    };
    for (const auto& c : cases) {
        OverlayCell cell{};
        std::copy(c.before.begin(), c.before.end(), cell.slots);
        MergeInfluence(cell, c.added.government, c.added.strength);
        for (size_t i = 0; i < kOverlaySlots; ++i) {
            const OverlaySlot expected = i < c.after.size() ? c.after[i] : OverlaySlot{};
            EXPECT_EQ(cell.slots[i].government, expected.government) << c.what << " slot " << i;
            EXPECT_EQ(cell.slots[i].strength, expected.strength) << c.what << " slot " << i;
        }
    }
}

// Two overlapping discs on the grid: allies share a slot, strangers keep two.
TEST_F(GovernmentOverlayTest, OverlappingDiscsOfAlliesShareOneSlot)
{
    for (bool allied : {true, false}) {
        ClearOverlayGrid();
        Governments[1].allyClasses[0] = allied ? Governments[2].classes[0] : int16_t{-1};
        MakeSystem(5, 1, kCentre, kCentre);
        MakeSystem(6, 2, kCentre + 20, kCentre);
        ASSERT_TRUE(AddSystemInfluence(5, kArea));
        ASSERT_TRUE(AddSystemInfluence(6, kArea));
        // 30 cells from 1's system, 10 from 2's: (2916 - 100) x 0.1125 passes 255.
        const OverlayCell& cell = Cell(kCentre + 30, kCentre);
        EXPECT_EQ(cell.slots[0].government, allied ? 2 : 1) << allied;
        EXPECT_EQ(cell.slots[0].strength, allied ? 255 : 226) << allied;
        EXPECT_EQ(cell.slots[1].strength, allied ? 0 : 255) << allied;
    }
}

TEST_F(GovernmentOverlayTest, QuickPassFillsBlocksAndSpreadsEachChainOnce)
{
    Governments[1].flags2 = 0x2;
    // A chain 10 -> 11 -> 12 at three places; only 11 is active.
    for (int16_t s : {10, 11, 12}) {
        MakeSystem(s, 1, 40 + (s - 10) * 80, 40);
        Systems[s].baseSystem = 10;
        Systems[s].nextEquivalent = static_cast<int16_t>(s == 12 ? -1 : s + 1);
    }
    Systems[10].active = Systems[12].active = 0;
    // A system whose base is bad data spreads as a system of its own.
    MakeSystem(20, 2, 40, 200);
    Systems[20].baseSystem = 9999;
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
    Systems[8].explored = 0;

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
