// The star map's government overlay on hand-made systems: where a position
// falls on the grid, the discs of influence at the quick and the fine step,
// and how influences share the four slots of a cell.

#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/OverlayFixture.h"

#include "platform/Forbidden.h"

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
        EXPECT_EQ(SystemAt(5).overlayCellX, kCentre);
        EXPECT_EQ(SystemAt(5).overlayCellY, kCentre);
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
    EXPECT_EQ(SystemAt(5).overlayCellX, 131);
    EXPECT_EQ(SystemAt(5).overlayCellY, 13);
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
        SystemAt(5).overlayCellX = SystemAt(5).overlayCellY = -7;
        c.spoil(SystemAt(5));
        EXPECT_FALSE(AddSystemInfluence(5, kArea)) << c.what;
        EXPECT_TRUE(GridEmpty()) << c.what;
        EXPECT_EQ(SystemAt(5).overlayCellX, -7) << c.what;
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
