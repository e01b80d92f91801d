// The shared trading grid: where its cells lie, which cell a point hits, how
// the arrow and page keys move over a list, and how a drawing pass spreads
// picture reads over several passes.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/InterfaceColors.h"
#include "game/screens/PictureCache.h"
#include "game/screens/TradeGrid.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/Ports.h"

#include "platform/Forbidden.h"

namespace {

constexpr Rect kGrid{100, 50, 372, 383};  // top, left, bottom, right

TEST(TradeGridLayoutTest, CellsShareTheirBordersAndIconsSitAboveTheCentre)
{
    LayoutTradeGrid(kGrid);
    EXPECT_EQ(TradeGridCells[0].left, 50);
    EXPECT_EQ(TradeGridCells[0].top, 100);
    EXPECT_EQ(TradeGridCells[0].right, 134);
    EXPECT_EQ(TradeGridCells[0].bottom, 155);
    // The neighbour to the right starts on the last column of cell 0, the one
    // below on its last row.
    EXPECT_EQ(TradeGridCells[1].left, 133);
    EXPECT_EQ(TradeGridCells[4].top, 154);
    const Rect& last = TradeGridCells[19];
    EXPECT_EQ(last.left, 50 + 3 * 83);
    EXPECT_EQ(last.top, 100 + 4 * 54);
    EXPECT_EQ(last.right, 50 + 4 * 83 + 1);
    EXPECT_EQ(last.bottom, 100 + 5 * 54 + 1);
    // Centre (92, 127): 16 either side, 24 above and 8 below.
    const Rect& icon = TradeGridIcons[0];
    EXPECT_EQ(icon.left, 76);
    EXPECT_EQ(icon.right, 108);
    EXPECT_EQ(icon.top, 103);
    EXPECT_EQ(icon.bottom, 135);
    EXPECT_EQ(TradeGridIcons[5].left - TradeGridIcons[4].left, 83);
    EXPECT_EQ(TradeGridIcons[4].top - TradeGridIcons[0].top, 54);
}

TEST(TradeGridLayoutTest, APointHitsTheCellItLiesInAtEveryBorder)
{
    LayoutTradeGrid(kGrid);
    struct Case {
        int16_t h, v, cell;
    };
    const Case cases[] = {
        {50, 100, 0},                  // the first pixel
        {132, 100, 0},                 // just left of the shared column
        {133, 100, 1},                 // the shared column belongs to the cell starting on it
        {299, 100, 3},                 // column 3 starts at 50 + 3 x 83; dividing by 84 said 2
        {382, 100, 3},                 // the last column of the grid
        {383, 100, -1},                // past it
        {50, 153, 0},   {50, 154, 4},  // the shared row
        {50, 316, 16},                 // row 4 starts at 100 + 4 x 54; dividing by 55 said 3
        {382, 370, 19},                // the last pixel
        {382, 371, -1}, {49, 120, -1}, {60, 99, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TradeGridCellAt(Point{c.v, c.h}), c.cell) << c.h << ", " << c.v;
    }
}

constexpr uint8_t kDown = 10, kUp = 11, kRight = 21, kLeft = 150, kPageUp = 146, kPageDown = 148;

TEST(TradeGridKeysTest, ArrowsAndPagesMoveAndScrollWithinTheList)
{
    struct Case {
        uint8_t key;
        int16_t listed, scroll, cell;
        int16_t wantScroll, wantCell;
    };
    const Case cases[] = {
        // Without a selection: down and right start at the first cell, up and
        // left at the last.
        {kDown, 30, 0, -1, 0, 0},
        {kRight, 30, 4, -1, 4, 0},
        {kUp, 30, 0, -1, 0, 19},
        {kLeft, 30, 0, -1, 0, 19},
        {kPageDown, 30, 0, -1, 0, 0},
        {kPageUp, 30, 0, -1, 0, 19},
        // A row down when that entry exists.
        {kDown, 30, 0, 5, 0, 9},
        {kDown, 9, 0, 5, 0, 5},
        // On the bottom row the grid scrolls and the cell stays, while an
        // entry follows a row on.
        {kPageDown, 30, 0, 17, 4, 17},
        {kDown, 21, 0, 17, 0, 17},
        {kDown, 21, 0, 16, 4, 16},
        // Up a row, and on the top row a scroll back while there is one.
        {kUp, 30, 4, 9, 4, 5},
        {kPageUp, 30, 4, 2, 0, 2},
        {kUp, 30, 0, 2, 0, 2},
        // Right onto an entry only; from the last cell a scroll to the start
        // of the bottom row.
        {kRight, 30, 0, 6, 0, 7},
        {kRight, 7, 0, 6, 0, 6},
        {kRight, 30, 0, 19, 4, 16},
        {kRight, 20, 0, 19, 0, 19},
        // Left, and from the first cell a scroll back to the end of the top
        // row.
        {kLeft, 30, 0, 6, 0, 5},
        {kLeft, 30, 8, 0, 4, 3},
        {kLeft, 30, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t scroll = c.scroll;
        int16_t cell = c.cell;
        EXPECT_TRUE(MoveTradeGridSelection(c.key, c.listed, &scroll, &cell));
        EXPECT_EQ(scroll, c.wantScroll) << int{c.key} << " from " << c.scroll << "/" << c.cell;
        EXPECT_EQ(cell, c.wantCell) << int{c.key} << " from " << c.scroll << "/" << c.cell;
    }
    int16_t scroll = 4;
    int16_t cell = 3;
    EXPECT_FALSE(MoveTradeGridSelection('b', 30, &scroll, &cell));
    EXPECT_EQ(scroll, 4);
    EXPECT_EQ(cell, 3);
}

// A dialog of one user item holding the grid, and six solid pictures.
constexpr int16_t kGridDialog = 1002;
constexpr int16_t kGridItem = 1;
constexpr int16_t kFirstIcon = 6000;
constexpr int kIcons = 6;

uint16_t IconColour(int i) { return static_cast<uint16_t>(0x0421 * (i + 1)); }

TradeGridEntry IconEntry(int16_t listIndex)
{
    static const uint8_t kLabel[] = "\x05One\rA";
    return TradeGridEntry{static_cast<int16_t>(kFirstIcon + listIndex), listIndex, kLabel};
}

class TradeGridDrawingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ResourceWriter writer;
        AddDialog(&writer, kGridDialog, {0, 0, 400, 420}, {{kUserItem, kGrid, ""}});
        for (int i = 0; i < kIcons; ++i) {
            Add(&writer, kResTypePict, static_cast<int16_t>(kFirstIcon + i),
                PictOf(32, 32, std::vector<uint16_t>(32 * 32, IconColour(i))));
        }
        OpenResources(writer);
        ResetPictureCache();
        dialog_ = GetNewDialog(kGridDialog, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        LayoutTradeGrid(kGrid);
        InterfaceColors.colors[4] = RecordColor{0xF800, 0, 0};
        InterfaceColors.colors[6] = RecordColor{0, 0xF800, 0};
    }
    void TearDown() override
    {
        DisposeDialog(dialog_);
        DisposePictureCache();
        ScreenTest::TearDown();
    }
    bool Pass(int16_t selected)
    {
        dialog_->redraw = false;
        SetPortDialogPort(dialog_);
        PaintPort(dialog_->buffer.port, 0);
        return DrawTradeGrid(dialog_, kGridItem, kIcons, 0, selected, IconEntry);
    }
    uint16_t IconPixel(int cell)
    {
        return PortPixel(dialog_->buffer.port, TradeGridIcons[cell].left + 16, TradeGridIcons[cell].top + 16);
    }
    DialogRecord* dialog_ = nullptr;
};

TEST_F(TradeGridDrawingTest, APassReadsAtMostThreePicturesAndTheNextOnesContinue)
{
    EXPECT_FALSE(Pass(-1));
    EXPECT_TRUE(dialog_->redraw) << "the grid is due again";
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(IconPixel(cell), IconColour(cell)) << cell;
    EXPECT_EQ(IconPixel(3), 0) << "the fourth cell waits for the next pass";

    // The cached three cost nothing; the other three are read.
    EXPECT_TRUE(Pass(-1));
    EXPECT_FALSE(dialog_->redraw);
    for (int cell = 0; cell < kIcons; ++cell) EXPECT_EQ(IconPixel(cell), IconColour(cell)) << cell;

    EXPECT_TRUE(Pass(-1));
}

TEST_F(TradeGridDrawingTest, CellsAreFramedAndTheSelectedOneHighlightedOverItsNeighbours)
{
    const RGBColor frame{0xF800, 0, 0};
    const RGBColor highlight{0, 0xF800, 0};
    Pass(1);
    ASSERT_TRUE(Pass(1));
    GrafPort* port = dialog_->buffer.port;
    const Rect& selected = TradeGridCells[1];
    // Both shared borders of the selected cell show the highlight.
    EXPECT_EQ(PortPixel(port, selected.left, selected.top + 20), RGBTo555(&highlight));
    EXPECT_EQ(PortPixel(port, selected.right - 1, selected.top + 20), RGBTo555(&highlight));
    EXPECT_EQ(PortPixel(port, TradeGridCells[0].left, TradeGridCells[0].top + 20), RGBTo555(&frame));
    EXPECT_EQ(PortPixel(port, TradeGridCells[5].left + 20, TradeGridCells[5].bottom - 1), RGBTo555(&frame));
    // Past the list no cell is framed.
    EXPECT_EQ(PortPixel(port, TradeGridCells[6].left + 20, TradeGridCells[6].bottom - 1), 0);
}

}  // namespace
