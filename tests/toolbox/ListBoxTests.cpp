// The list box: scrolling limits, row rectangles, row bytes replaced in the
// middle of the data, clicks on the scroll bar and the rows, and drawing
// through the caller's routine with the red scroll bar.
#include "toolbox/ListBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "toolbox/Ports.h"

namespace {

// Five rows of 20 pixels are visible; the scroll bar takes columns 110-124.
constexpr Rect kView{10, 10, 110, 110};
// Point takes v before h: a row is 20 high and 100 wide, so rows end at column 110, where the
// scroll bar begins.
constexpr Point kCell{20, 100};

struct DrawCall {
    int16_t row;
    bool selected;
    Rect rect;
    std::string bytes;
};
// The draw routine is a plain function without a context of its own, so it records here. TearDown
// empties the list, or calls would carry over into the next test.
std::vector<DrawCall> gCalls;

// Stands in for a caller's draw routine. The row's bytes are found through rowData at the moment
// of the call and copied, so a record stays valid when the list changes later. A list without row
// data gives an empty text, which holds only with a length of 0.
void RecordRow(int16_t message, bool selected, const Rect* cellRect, Point cell, int32_t dataOffset, int32_t dataLength,
               ListRecord* list)
{
    EXPECT_EQ(message, kListDrawMessage);
    EXPECT_EQ(cell.h, 0);
    const char* data = list->rowData != nullptr ? *list->rowData + dataOffset : "";
    gCalls.push_back({cell.v, selected, *cellRect, std::string(data, static_cast<size_t>(dataLength))});
}

class ListBox : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(32u << 20);
        MM_Start();
    }
    void TearDown() override
    {
        // Lists and port belong to the fixture. The port is taken out of use before it is disposed
        // of, and only drawing tests have one.
        for (ListRecord* list : lists_) LDispose(list);
        SetPort(nullptr);
        if (port_ != nullptr) DisposeGWorld(port_);
        gCalls.clear();
    }
    ListRecord* Make(int16_t rows, bool scrollBar = true)
    {
        // One column and the given number of rows.
        const Rect bounds{0, 0, rows, 1};
        ListRecord* list = LNew(&kView, &bounds, kCell, RecordRow, nullptr, scrollBar);
        EXPECT_NE(list, nullptr);
        lists_.push_back(list);
        return list;
    }
    // Row r lies between offsets[r] and offsets[r + 1], so there is one more offset than rows. The
    // list must already hold row data.
    static std::string Row(const ListRecord* list, int32_t row)
    {
        return std::string(*list->rowData + list->offsets[row],
                           static_cast<size_t>(list->offsets[row + 1] - list->offsets[row]));
    }
    void MakePort()
    {
        const Rect rect{0, 0, 200, 200};
        ASSERT_EQ(NewGWorld(&port_, 16, &rect), kNoErr);
        SetPort(port_);
    }
    uint16_t PixelAt(int32_t h, int32_t v) const
    {
        uint16_t pixel = 0;
        // Two bytes per pixel, which fits only the 16-bit port that MakePort creates.
        std::memcpy(&pixel, port_->pixMap.baseAddr + v * port_->pixMap.rowBytes + h * 2, 2);
        return pixel;
    }

    std::vector<ListRecord*> lists_;
    GrafPort* port_ = nullptr;
};

TEST_F(ListBox, ScrollingStaysWithinTheRows)
{
    enum Op { kScroll, kAutoScroll };
    struct Case {
        int16_t rows;
        bool scrollBar;
        int32_t scrollRow;
        int16_t selected;
        Op op;
        int16_t by;
        int32_t scrollAfter;
        int32_t result;
    };
    // The top row can be at most rows less visible rows, 20 - 5 = 15, and LScroll returns this
    // limit, not the distance moved: from 10 by -100 it stops at 0 and still returns 15. It
    // returns 0 when the list cannot scroll. LAutoScroll leaves a visible selection alone and
    // otherwise brings it to the top within the limit: row 2 gives 2, but row 17 gives 15. A
    // selection of -1 changes nothing.
    const Case cases[] = {
        {3, true, 0, 0, kScroll, 1, 0, 0},  // fewer rows than visible never scroll
        {5, true, 0, 0, kScroll, 1, 0, 0},        {20, true, 0, 0, kScroll, 3, 3, 15},
        {20, true, 10, 0, kScroll, 100, 15, 15},  {20, true, 10, 0, kScroll, -100, 0, 15},
        {20, false, 0, 0, kScroll, 3, 0, 0},  // no scroll bar: no scrolling
        {20, true, 0, 17, kAutoScroll, 0, 15, 0}, {20, true, 0, 3, kAutoScroll, 0, 0, 0},
        {20, true, 10, 2, kAutoScroll, 0, 2, 0},  {20, true, 0, -1, kAutoScroll, 0, 0, 0},
        {3, true, 0, 2, kAutoScroll, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ListRecord* list = Make(c.rows, c.scrollBar);
        list->scrollRow = c.scrollRow;
        list->selected = Point{c.selected, 0};
        int32_t result = 0;
        if (c.op == kScroll)
            result = LScroll(0, c.by, list);
        else
            LAutoScroll(list);
        EXPECT_EQ(list->scrollRow, c.scrollAfter) << c.rows << " rows, scroll " << c.scrollRow << " by " << c.by;
        EXPECT_EQ(result, c.result) << c.rows << " rows, scroll " << c.scrollRow << " by " << c.by;
    }
}

TEST_F(ListBox, RowRectsFollowTheScroll)
{
    ListRecord* list = Make(20);
    list->scrollRow = 10;
    Rect rect{};
    // Row 12 is the third visible row when row 10 is on top, so it runs from 10 + 2 * 20 = 50 to
    // 70.
    LRect(&rect, 12, list);
    EXPECT_EQ(rect.top, kView.top + 2 * kCell.v);
    EXPECT_EQ(rect.bottom, kView.top + 3 * kCell.v);
    EXPECT_EQ(rect.left, kView.left);
    EXPECT_EQ(rect.right, kView.left + kCell.h);
}

TEST_F(ListBox, CellBytesMoveTheRowsAfterThem)
{
    ListRecord* list = Make(3);
    LSetCell("alpha", 5, 0, list);
    LSetCell("beta", 4, 1, list);
    LSetCell("gamma", 5, 2, list);
    struct Step {
        const char* bytes;
        int16_t row;
        std::vector<std::string> rows;
    };
    // The steps run in order on the same list, so each one starts from the rows the step before
    // left. The first makes the middle row longer and the second shorter, and "gamma" has to move
    // both ways unharmed. Rows 3 and -1 do not exist and must change nothing.
    const Step steps[] = {
        {"BETA-LONGER", 1, {"alpha", "BETA-LONGER", "gamma"}},
        {"b", 1, {"alpha", "b", "gamma"}},
        {"G", 1, {"alpha", "G", "gamma"}},  // same length: in place
        {"", 0, {"", "G", "gamma"}},
        {"zz", 2, {"", "G", "zz"}},
        {"ignored", 3, {"", "G", "zz"}},
        {"ignored", -1, {"", "G", "zz"}},
    };
    for (const Step& step : steps) {
        LSetCell(step.bytes, static_cast<int32_t>(std::strlen(step.bytes)), step.row, list);
        for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(Row(list, r), step.rows[r]) << step.bytes << " row " << r;
    }
    // The rows end with 0, 1 and 2 bytes.
    EXPECT_EQ(list->totalLength, 3);
}

// Row data past 32 KB keep their places: the offsets do not wrap.
TEST_F(ListBox, LargeRowsKeepTheirOffsets)
{
    ListRecord* list = Make(3);
    const std::string big(20000, 'a');
    const std::string other(20000, 'b');
    LSetCell(big.data(), 20000, 0, list);
    LSetCell(other.data(), 20000, 1, list);
    // This row starts at offset 40000. A signed 16-bit offset, which ends at 32767, would turn it
    // into -25536.
    LSetCell("end", 3, 2, list);
    EXPECT_EQ(Row(list, 1), other);
    EXPECT_EQ(Row(list, 2), "end");
    EXPECT_EQ(list->totalLength, 40003);
}

TEST_F(ListBox, ClicksScrollOrSelect)
{
    struct Case {
        int16_t h;
        int16_t v;
        int32_t scrollBefore;
        int32_t scrollAfter;
        int16_t selected;  // -2: unchanged
    };
    // 20 rows, 5 visible: the thumb of scroll row 5 lies at 25 + round(5 * 55 / 15) = 43.
    const Case cases[] = {
        {115, 12, 5, 4, -2},     // up arrow
        {115, 108, 5, 6, -2},    // down arrow
        {115, 30, 5, 0, -2},     // track above the thumb: a page up
        {115, 70, 5, 10, -2},    // track more than 15 below the thumb's top: a page down
        {115, 50, 5, 5, -2},     // on the thumb
        {115, 12, 0, 0, -2},     // at the top already
        {115, 108, 15, 15, -2},  // at the bottom already
        {50, 55, 5, 5, 7},       // a row
        {50, 10, 0, 0, 0},      {50, 109, 15, 15, 19},
    };
    for (const Case& c : cases) {
        ListRecord* list = Make(20);
        list->scrollRow = c.scrollBefore;
        // No click can produce -2, so a value still at -2 shows that the scroll bar left the
        // selection alone.
        list->selected = Point{-2, -2};
        EXPECT_FALSE(LClick(Point{c.v, c.h}, 0, list));
        EXPECT_EQ(list->scrollRow, c.scrollAfter) << c.h << "," << c.v;
        EXPECT_EQ(list->selected.v, c.selected) << c.h << "," << c.v;
    }
    // A click below the last row selects a row that holds nothing.
    ListRecord* shortList = Make(2);
    // (95 - 10) / 20 = 4, although the list has only rows 0 and 1.
    LClick(Point{95, 50}, 0, shortList);
    EXPECT_EQ(shortList->selected.v, 4);
}

TEST_F(ListBox, DrawsVisibleRowsThroughTheRoutine)
{
    MakePort();
    ListRecord* list = Make(8);
    // Each number is a single digit, so the length is 1.
    for (int16_t r = 0; r < 8; ++r) LSetCell(std::to_string(r).c_str(), 1, r, list);
    LDraw(list);
    EXPECT_TRUE(gCalls.empty()) << "drawing is off";

    LSetDrawingMode(true, list);
    list->scrollRow = 2;
    // Exactly five calls follow: turning the drawing on draws nothing by itself, and changing the
    // selection redraws all visible rows, 2 to 6, not just row 3.
    LSetSelect(true, Point{3, 0}, list);
    ASSERT_EQ(gCalls.size(), 5u);
    for (size_t i = 0; i < gCalls.size(); ++i) {
        const DrawCall& call = gCalls[i];
        EXPECT_EQ(call.row, static_cast<int16_t>(i + 2));
        EXPECT_EQ(call.bytes, std::to_string(i + 2));
        EXPECT_EQ(call.selected, call.row == 3);
        EXPECT_EQ(call.rect.top, kView.top + static_cast<int16_t>(i) * kCell.v);
    }
    Point cell{3, 0};
    EXPECT_TRUE(LGetSelect(false, &cell, list));

    gCalls.clear();
    LSetSelect(false, Point{3, 0}, list);
    EXPECT_FALSE(LGetSelect(false, &cell, list));
    for (const DrawCall& call : gCalls) EXPECT_FALSE(call.selected);

    gCalls.clear();
    // Set directly, past the limit of 8 - 5 = 3 that LScroll keeps to. Only rows 6 and 7 are left
    // to draw.
    list->scrollRow = 6;
    LDraw(list);
    EXPECT_EQ(gCalls.size(), 2u) << "only rows that exist";
}

// The scroll bar in pure red: its outline, and the thumb at the top of the
// track whenever the list cannot scroll (no division by a zero or negative
// row range), else moved along the track.
TEST_F(ListBox, ScrollBarAndThumb)
{
    MakePort();
    const RGBColor red{65535, 0, 0};
    const uint16_t redPixel = RGBTo555(&red);
    struct Case {
        int16_t rows;
        int32_t scrollRow;
        int32_t thumbTop;
    };
    // Lists of 5, 3 and 0 rows have nothing to scroll and keep the thumb at 25. With 20 rows the
    // 15 scroll steps share 55 pixels, so row 15 gives 25 + 55 = 80.
    const Case cases[] = {{5, 0, 25}, {3, 0, 25}, {0, 0, 25}, {20, 0, 25}, {20, 15, 80}, {20, 5, 43}};
    for (const Case& c : cases) {
        const Rect all{0, 0, 200, 200};
        const RGBColor white{65535, 65535, 65535};
        // All cases draw into one port, so it is whitened each time, or red pixels of the thumb
        // before would pass for the new one.
        FillRectRGB(&all, &white);
        ListRecord* list = Make(c.rows);
        LSetDrawingMode(true, list);
        list->scrollRow = c.scrollRow;
        EXPECT_EQ(ListThumbTop(list), c.thumbTop) << c.rows;
        LDraw(list);
        EXPECT_EQ(PixelAt(110, 60), redPixel) << "the bar's left edge";
        EXPECT_EQ(PixelAt(124, 60), redPixel) << "the bar's right edge";
        EXPECT_EQ(PixelAt(111, c.thumbTop + 1), redPixel) << c.rows << ": the thumb's frame, one pixel in";
        EXPECT_EQ(PixelAt(114, c.thumbTop + 4), redPixel) << c.rows << ": the first grip line, 3 pixels inside";
        EXPECT_EQ(PixelAt(120, c.thumbTop + 4), redPixel) << c.rows << ": 7 pixels long";
        // The grip line covers columns 114 to 120, so 121 must be free.
        EXPECT_NE(PixelAt(121, c.thumbTop + 4), redPixel) << c.rows;
        // Drawing the bar must leave the port's pen one pixel wide for whatever the caller draws
        // next.
        EXPECT_EQ(port_->penSize.h, 1);
    }
}

}  // namespace
