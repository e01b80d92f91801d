// Ports, offscreen buffers and the drawing primitives: creation and its
// failures, rectangle arithmetic, exact pixels of lines and frames, and a
// clipping table that draws every primitive across each edge of a port that
// sits inside a larger canvas, so that any write past the port shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "platform/MMMemoryManager.h"
#include "toolbox/Gamma.h"
#include "toolbox/Ports.h"

namespace ports {

// The tests share one heap and one global current port. Each test therefore disposes of the ports
// it allocates, and the fixture clears the current port between tests so that none starts with a
// port left by another.
class Ports : public ::testing::Test {
protected:
    // googletest runs this once, before the first test of the suite, so the heap is not emptied
    // between tests. The 32 MB budget is set before the start, and the out-of-memory cases below
    // depend on its size.
    static void SetUpTestSuite()
    {
        MM_SetBudget(32u << 20);
        MM_Start();
    }
    // Some tests make a port inside a local Canvas current. That object is gone when the test body
    // returns, so the global pointer must be cleared before anything draws again.
    void TearDown() override { SetPort(nullptr); }
};

// Takes port coordinates, not buffer offsets, and subtracts the origin of the bounds. In a port
// whose top left is row 10, column 20, the point (51,33) is read from row 23, column 31 of the
// buffer. It is for 16-bit ports only and checks no bounds, so the caller must pass a point inside
// the port.
uint16_t PixelAt(const GrafPort* port, int h, int v)
{
    uint16_t pixel;
    // The base address is a byte pointer, so the two bytes are copied rather than read through a
    // cast pointer.
    std::memcpy(&pixel,
                port->pixMap.baseAddr + (v - port->pixMap.bounds.top) * port->pixMap.rowBytes +
                    (h - port->pixMap.bounds.left) * 2,
                2);
    return pixel;
}

// The set pixels (non-zero) of a 16-bit port.
std::set<std::pair<int, int>> SetPixels(const GrafPort* port)
{
    // Pairs are (h, v), column first. Because a set is ordered, comparing two of them ignores the
    // order in which the pixels were drawn. Black counts as unset, so tests that use this draw in
    // white over zeroed pixels.
    std::set<std::pair<int, int>> set;
    const Rect& b = port->pixMap.bounds;
    for (int v = b.top; v < b.bottom; ++v) {
        for (int h = b.left; h < b.right; ++h) {
            if (PixelAt(port, h, v) != 0) set.insert({h, v});
        }
    }
    return set;
}

// Expected layout for one depth and width. Rows are padded to a multiple of four bytes: 301 pixels
// at 16 bits need 602 bytes and get 604, and 301 at 8 bits get 304. A 16-bit port reports format
// code 15, while the other depths report their own number.
struct RowBytesCase {
    int32_t depth;
    int16_t width;
    int32_t rowBytes;
    int32_t formatCode;
};

TEST_F(Ports, NewGWorldMakesAZeroedPortWithDefaults)
{
    for (const RowBytesCase c : {RowBytesCase{16, 301, 604, 15}, RowBytesCase{8, 301, 304, 8}, RowBytesCase{8, 4, 4, 8},
                                 RowBytesCase{32, 3, 12, 32}}) {
        GrafPort* port = nullptr;
        // Rect fields run top, left, bottom, right. The origin is not zero, so a width or height
        // taken from the right or bottom edge alone would fail: the height must come out as 25 - 5
        // = 20.
        const Rect rect{5, 7, 25, static_cast<int16_t>(7 + c.width)};
        ASSERT_EQ(NewGWorld(&port, c.depth, &rect), kNoErr);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->pixMap.rowBytes, c.rowBytes) << c.width;
        EXPECT_EQ(port->pixMap.formatCode, c.formatCode);
        EXPECT_EQ(port->pixMap.width, c.width);
        EXPECT_EQ(port->pixMap.height, 20);
        // The block must hold at least 21 rows for a port 20 rows high, one more than the visible
        // pixels need.
        EXPECT_GE(GetPtrSize(reinterpret_cast<Ptr>(port->pixMap.baseAddr)), static_cast<size_t>(c.rowBytes) * 21);
        EXPECT_EQ(port->ownsBitmap, 1);
        EXPECT_EQ(port->foreColor.red, 0);
        EXPECT_EQ(port->backColor.blue, 65535);
        EXPECT_EQ(port->penSize.h, 1);
        EXPECT_EQ(port->penSize.v, 1);
        EXPECT_EQ(port->textSize, 9);
        EXPECT_EQ(port->pixMap.colorTable, nullptr);
        GrafPort* current = nullptr;
        GetPort(&current);
        // Creating a port does not make it current; a caller has to use SetPort before drawing.
        EXPECT_EQ(current, nullptr);
        DisposeGWorld(port);
    }
}

TEST_F(Ports, NewGWorldReportsFailures)
{
    // A non-null dummy value goes in so that the checks prove each failure writes null to the
    // caller's pointer, instead of leaving it as it was.
    GrafPort* port = reinterpret_cast<GrafPort*>(1);
    // Top equals bottom, so this rectangle is 30 columns wide but has no rows.
    const Rect empty{10, 10, 10, 40};
    EXPECT_EQ(NewGWorld(&port, 16, &empty), kParamErr);
    EXPECT_EQ(port, nullptr);
    const Rect rect{0, 0, 10, 10};
    EXPECT_EQ(NewGWorld(&port, 12, &rect), kParamErr);
    EXPECT_EQ(port, nullptr);
    // 4000 x 4000 at 32 bits does not fit the 32 MB heap.
    const Rect huge{0, 0, 4000, 4000};
    // The pixels alone need 4000 * 4000 * 4 = 64,000,000 bytes, against a budget of 33,554,432.
    EXPECT_EQ(NewGWorld(&port, 32, &huge), kMemFullErr);
    EXPECT_EQ(port, nullptr);

    OffscreenBuffer buffer{reinterpret_cast<GrafPort*>(1), {}};
    EXPECT_EQ(NewOffscreen(&buffer, 0, 32, &huge), kMemFullErr);
    EXPECT_EQ(buffer.port, nullptr);
    EXPECT_EQ(GetOffscreenPixMap(&buffer), nullptr);

    OffscreenBuffer fromPicture{reinterpret_cast<GrafPort*>(1), {}};
    // A picture that cannot be found is not reported as an error. Callers have to look at the port
    // as well as the result code before they draw.
    EXPECT_EQ(NewOffscreenFromPicture(&fromPicture, 0, 16, 128), kNoErr);  // no such picture
    EXPECT_EQ(fromPicture.port, nullptr);
}

TEST_F(Ports, NewOffscreenDepthsAndState)
{
    // NewOffscreen copies these globals into the text settings of the new port. They are set to
    // values other than zero so that the copy can be seen, and put back at the end because
    // TearDown does not touch them.
    DefaultFontNumber = 3;
    DefaultTextSize = 12;
    GrafPort* previous = nullptr;
    const Rect small{0, 0, 4, 4};
    ASSERT_EQ(NewGWorld(&previous, 16, &small), kNoErr);
    SetPort(previous);
    // Depths 0 and 4 both yield a 16-bit buffer, while 8 and 16 are kept as asked.
    for (const auto& [asked, made] : {std::pair{0, 16}, std::pair{4, 16}, std::pair{8, 8}, std::pair{16, 16}}) {
        OffscreenBuffer buffer{};
        const Rect rect{0, 0, 30, 40};
        ASSERT_EQ(NewOffscreen(&buffer, 0, asked, &rect), kNoErr);
        EXPECT_EQ(GetPixDepth(GetOffscreenPixMap(&buffer)), made) << asked;
        EXPECT_EQ(buffer.rect.right, 40);
        EXPECT_EQ(buffer.port->textFont, 3);
        EXPECT_EQ(buffer.port->textSize, 12);
        EXPECT_EQ(buffer.port->backColor.green, 65535);
        GrafPort* current = nullptr;
        GetPort(&current);
        // Making the buffer must leave the caller's port current, although a new port was set up
        // along the way.
        EXPECT_EQ(current, previous);
        DisposeOffscreen(&buffer);
        EXPECT_EQ(buffer.port, nullptr);
    }
    DefaultFontNumber = 0;
    DefaultTextSize = 0;
    DisposeGWorld(previous);
}

// Disposing of a buffer in the middle of a drawing bracket must clear the current port, or the
// calls that follow would write to freed pixels. With no current port, PaintRect and LineTo do
// nothing, and the closing call can still be made.
TEST_F(Ports, DisposingTheCurrentPortLeavesNoPortToDrawThrough)
{
    OffscreenBuffer buffer{};
    const Rect rect{0, 0, 8, 8};
    ASSERT_EQ(NewOffscreen(&buffer, 0, 16, &rect), kNoErr);
    BeginOffscreenDrawing(&buffer);
    DisposeOffscreen(&buffer);
    GrafPort* current = reinterpret_cast<GrafPort*>(1);
    GetPort(&current);
    EXPECT_EQ(current, nullptr);
    PaintRect(&rect);
    LineTo(5, 5);
    EndOffscreenDrawing();
}

TEST_F(Ports, OffscreenDrawingBracketsRestoreTheSavedPort)
{
    OffscreenBuffer a{}, b{};
    const Rect rect{0, 0, 8, 8};
    ASSERT_EQ(NewOffscreen(&a, 0, 16, &rect), kNoErr);
    ASSERT_EQ(NewOffscreen(&b, 0, 16, &rect), kNoErr);
    SetPort(a.port);
    // Begin remembers port a and makes b current; End brings a back.
    BeginOffscreenDrawing(&b);
    GrafPort* current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, b.port);
    EndOffscreenDrawing();
    GetPort(&current);
    EXPECT_EQ(current, a.port);
    OffscreenBuffer none{};
    // A buffer without a port, such as one left by a failed creation, does not change the current
    // port.
    BeginOffscreenDrawing(&none);
    GetPort(&current);
    EXPECT_EQ(current, a.port);
    DisposeOffscreen(&a);
    DisposeOffscreen(&b);
}

// The window port borrows the display's frame; a window rectangle larger than
// the frame is cut to it, so no primitive can reach past the frame.
TEST_F(Ports, WindowPortOverTheDisplayFrame)
{
    // A small 16-bit frame is built by hand: 32 columns at 2 bytes give 64 bytes a row, for 24
    // rows. No real display is opened here.
    gDisplay.width = 32;
    gDisplay.height = 24;
    gDisplay.reportedDepth = 15;
    gDisplay.rowBytes = 64;
    gDisplay.buffer.assign(64 * 24, 0);
    gDisplay.locked = false;
    // Asks for 50 rows by 80 columns, more than the frame has. The origin is kept and the far
    // edges are cut: right becomes 20 + 32 = 52 and bottom 10 + 24 = 34.
    const Rect rect{10, 20, 60, 100};
    GrafPort* window = NewCWindow(&rect);
    ASSERT_EQ(window, &GameWindowPort);
    GrafPort* current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, window);
    EXPECT_EQ(window->pixMap.depth, 16);
    EXPECT_EQ(window->pixMap.formatCode, 15);
    EXPECT_EQ(window->pixMap.baseAddr, gDisplay.buffer.data());
    EXPECT_EQ(window->ownsBitmap, 0);
    const Rect bounds = GetPortBounds(window);
    EXPECT_EQ(bounds.right, 52);
    EXPECT_EQ(bounds.bottom, 34);
    const RGBColor white{65535, 65535, 65535};
    RGBForeColor(&white);
    // The uncut rectangle is painted on purpose, so the clipping to the port's bounds is what
    // keeps the fill within the frame. The pixel read next is the last one of the frame.
    PaintRect(&rect);
    EXPECT_EQ(PixelAt(window, 51, 33), 0x7FFF);
    DisposeGWorld(window);  // borrowed pixels: nothing to free
    // This resets the shared display state and replaces the buffer the window's base address
    // points into, so it has to follow the last read through the window.
    gDisplay = DisplayState{};
}

// Rectangles are half-open: left and top belong to them, right and bottom do not. These functions
// need neither heap nor port, so the test does without the fixture.
TEST(Rects, Arithmetic)
{
    Rect r{};
    SetRect(&r, 1, 2, 11, 12);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 11);
    EXPECT_EQ(r.bottom, 12);
    OffsetRect(&r, 5, -2);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 0);
    // A negative inset widens and a positive one shrinks. Columns 6..16 become 5..17, and rows
    // 0..10 become 3..7.
    InsetRect(&r, -1, 3);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 17);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.bottom, 7);
    SetRect(nullptr, 0, 0, 1, 1);
    OffsetRect(nullptr, 1, 1);
    InsetRect(nullptr, 1, 1);

    // The second rectangle starts at column 10, where the first one ends, so they share an edge
    // but no pixel.
    const Rect a{0, 0, 10, 10}, touching{0, 10, 10, 20}, overlapping{5, 5, 15, 15};
    Rect out{1, 1, 1, 1};
    EXPECT_FALSE(SectRect(&a, &touching, &out));
    // The result starts as all ones, and the OR of the four fields is zero only if each of them
    // was cleared.
    EXPECT_EQ(out.top | out.left | out.bottom | out.right, 0);
    EXPECT_TRUE(SectRect(&a, &overlapping, &out));
    EXPECT_EQ(out.top, 5);
    EXPECT_EQ(out.right, 10);
    // The output may be null when only the yes or no answer is wanted.
    EXPECT_TRUE(SectRect(&a, &overlapping, nullptr));

    EXPECT_TRUE(PtInRect(0, 0, &a));
    EXPECT_TRUE(PtInRect(9, 9, &a));
    EXPECT_FALSE(PtInRect(10, 5, &a));
    EXPECT_FALSE(PtInRect(5, 10, &a));
    EXPECT_FALSE(PtInRect(-1, 5, &a));
}

TEST_F(Ports, ColoursPassThroughTheGammaTable)
{
    const RGBColor colour{65535, 32768, 2047};
    // Each 16-bit component keeps its top five bits: 65535 gives 31, 32768 gives 16 and 2047 gives
    // 0. Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4.
    EXPECT_EQ(RGBTo555(&colour), 31 << 10 | 16 << 5 | 0);
    EXPECT_EQ(RGBToPixel(&colour), 31 << 10 | 16 << 5 | 0);
    const uint8_t saved = GammaTable[31];
    // Changing one entry tells the two conversions apart. RGBToPixel looks each five-bit component
    // up in the table, so red 31 becomes 20, while RGBTo555 ignores the table. The table is
    // global, so the old entry is put back before the test ends.
    GammaTable[31] = 20;
    EXPECT_EQ(RGBToPixel(&colour), 20 << 10 | 16 << 5 | 0);
    EXPECT_EQ(RGBTo555(&colour), 31 << 10 | 16 << 5 | 0);

    GrafPort* port = nullptr;
    const Rect rect{0, 0, 2, 2};
    ASSERT_EQ(NewGWorld(&port, 16, &rect), kNoErr);
    SetPort(port);
    FillRectRGB(&rect, &colour);
    EXPECT_EQ(PixelAt(port, 1, 1), 20 << 10 | 16 << 5 | 0);
    GammaTable[31] = saved;
    DisposeGWorld(port);
}

TEST_F(Ports, DepthRulesOfTheRectanglePrimitives)
{
    GrafPort* port8 = nullptr;
    const Rect rect{0, 0, 6, 7};
    ASSERT_EQ(NewGWorld(&port8, 8, &rect), kNoErr);
    // Gives each of the 48 bytes, row padding included, a different value, so a byte that was
    // moved shows as well as one that was overwritten.
    for (int i = 0; i < port8->pixMap.rowBytes * 6; ++i) port8->pixMap.baseAddr[i] = static_cast<uint8_t>(i * 37);
    const std::vector<uint8_t> before(port8->pixMap.baseAddr, port8->pixMap.baseAddr + port8->pixMap.rowBytes * 6);
    SetPort(port8);
    PaintRect(&rect);
    FrameRect(&rect);
    PaintOval(&rect);
    MoveTo(0, 0);
    LineTo(6, 5);
    // At 8 bits, painting, framing, ovals and lines must leave the buffer exactly as it was.
    // InvertRect is the exception and works at this depth too.
    EXPECT_EQ(std::vector<uint8_t>(port8->pixMap.baseAddr, port8->pixMap.baseAddr + before.size()), before);
    const Rect part{1, 1, 4, 5};
    InvertRect(&part);
    // Row 1, column 1 is the first pixel of the inverted part. It is byte 9 of the buffer, so 9 *
    // 37 wraps to 77 and its complement is 178.
    EXPECT_EQ(port8->pixMap.baseAddr[port8->pixMap.rowBytes + 1],
              static_cast<uint8_t>(~before[port8->pixMap.rowBytes + 1]));
    InvertRect(&part);
    EXPECT_EQ(std::vector<uint8_t>(port8->pixMap.baseAddr, port8->pixMap.baseAddr + before.size()), before);
    DisposeGWorld(port8);

    GrafPort* port16 = nullptr;
    ASSERT_EQ(NewGWorld(&port16, 16, &rect), kNoErr);
    SetPort(port16);
    const RGBColor colour{40000, 1000, 65535};
    FillRectRGB(&rect, &colour);
    const uint16_t painted = PixelAt(port16, 3, 3);
    InvertRect(&part);
    // At 16 bits only the 15 colour bits flip and the top bit stays clear, so a second inversion
    // restores the pixel exactly.
    EXPECT_EQ(PixelAt(port16, 1, 1), static_cast<uint16_t>(~painted & 0x7FFF));
    InvertRect(&part);
    EXPECT_EQ(PixelAt(port16, 1, 1), painted);
    DisposeGWorld(port16);
}

struct LineCase {
    const char* name;
    Point penSize;  // v height, h width
    int16_t fromH, fromV, toH, toV;
    std::set<std::pair<int, int>> pixels;
};

TEST_F(Ports, LinePixels)
{
    // A line leaves out its larger end in either direction: from column 1 to 6, or from 6 to 1, it
    // covers 1..5. Equal ends still give one pixel. A wide pen stamps a block right of and below
    // each step, so widePen steps at columns 1 and 2 and fills 1..3. In widePenAtEdge the steps
    // are 5 and 6, because a block at 7 would need column 8 of a port that ends at 7.
    const LineCase cases[] = {
        {"horizontal", {1, 1}, 1, 2, 6, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"leftwards", {1, 1}, 6, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"vertical", {1, 1}, 3, 1, 3, 5, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"upwards", {1, 1}, 3, 5, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"diagonal", {1, 1}, 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"shallow", {1, 1}, 0, 0, 7, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {"point", {1, 1}, 4, 4, 4, 4, {{4, 4}}},
        {"widePen", {2, 2}, 1, 1, 3, 1, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        // The steps stop where the block would leave the port.
        {"widePenAtEdge", {2, 2}, 5, 6, 9, 6, {{5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}},
        {"wholyLeft", {1, 1}, -9, 0, -2, 7, {}},
        {"acrossTheTop", {1, 1}, 2, -4, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
    };
    for (const LineCase& c : cases) {
        GrafPort* port = nullptr;
        const Rect rect{0, 0, 8, 8};
        ASSERT_EQ(NewGWorld(&port, 16, &rect), kNoErr);
        SetPort(port);
        const RGBColor white{65535, 65535, 65535};
        RGBForeColor(&white);
        // PenSize takes width then height, while Point stores v before h, so the fields are passed
        // by name.
        PenSize(c.penSize.h, c.penSize.v);
        MoveTo(c.fromH, c.fromV);
        LineTo(c.toH, c.toV);
        EXPECT_EQ(SetPixels(port), c.pixels) << c.name;
        // The pen moves to the requested end even if the line was clipped or lay wholly outside
        // the port, so that a following relative line starts from the right place.
        EXPECT_EQ(port->penLocation.h, c.toH) << c.name;
        EXPECT_EQ(port->penLocation.v, c.toV) << c.name;
        // Line counts from the pen location. It draws too, so it comes after the pixels have been
        // compared.
        Line(-1, 1);
        EXPECT_EQ(port->penLocation.h, c.toH - 1);
        EXPECT_EQ(port->penLocation.v, c.toV + 1);
        DisposeGWorld(port);
    }
    MoveTo(1, 1);
    LineTo(5, 5);  // no current port: nothing at all
}

TEST_F(Ports, FrameRectOutlinesTheClippedRectangle)
{
    GrafPort* port = nullptr;
    const Rect rect{0, 0, 6, 6};
    ASSERT_EQ(NewGWorld(&port, 16, &rect), kNoErr);
    SetPort(port);
    const RGBColor white{65535, 65535, 65535};
    RGBForeColor(&white);
    const Rect oneHigh{2, 1, 3, 4};
    FrameRect(&oneHigh);
    EXPECT_EQ(SetPixels(port), (std::set<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
    // The background starts out white, which SetPixels would count as set. Erasing with black
    // returns the port to all zeros before the second shape.
    const RGBColor black{0, 0, 0};
    RGBBackColor(&black);
    EraseRect(&rect);
    const Rect pastLeft{1, -5, 4, 3};
    FrameRect(&pastLeft);
    // The rectangle is clipped first and outlined afterwards. Columns -5..2 are cut to 0..2, so a
    // left side appears at column 0 and only (1,2) stays empty.
    EXPECT_EQ(SetPixels(port),
              (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}));
    DisposeGWorld(port);
}

// A port whose pixels lie inside a larger canvas: a write anywhere outside
// the port's rectangle of the canvas is a fault.
struct Canvas {
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 50;
    // Differs from the green drawn by default (0x03E0) and from its own inverse, so a fill and an
    // inversion both show.
    static constexpr uint16_t kSentinel = 0x1234;
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kWidth * kHeight, kSentinel);
    // The port points into the pixels of the same object. A copied Canvas would still draw into
    // the original's pixels, so use each one in place.
    GrafPort port{};

    // The inner rectangle must lie within the canvas, as nothing here checks it.
    explicit Canvas(Rect inner)
    {
        port.pixMap.bounds = inner;
        port.pixMap.depth = 16;
        // The row step is that of the canvas, 120 bytes, not of the port, so moving down a row
        // keeps the column and a write past the right edge lands on canvas pixels that can be
        // checked.
        port.pixMap.rowBytes = kWidth * 2;
        port.pixMap.width = inner.right - inner.left;
        port.pixMap.height = inner.bottom - inner.top;
        // Points at the port's top left pixel within the canvas. For row 15, column 20 that is
        // element 15 * 60 + 20 = 920.
        port.pixMap.baseAddr = reinterpret_cast<uint8_t*>(pixels.data() + inner.top * kWidth + inner.left);
        port.foreColor = RGBColor{0, 65535, 0};
        port.penSize = Point{1, 1};
    }
    bool Inside(int h, int v) const
    {
        const Rect& b = port.pixMap.bounds;
        return h >= b.left && h < b.right && v >= b.top && v < b.bottom;
    }
};

// One primitive to be drawn into a given rectangle. The pen size is height then width, so {6, 2}
// is six rows high and two columns wide.
struct ClipCase {
    const char* name;
    std::function<void(const Rect&)> draw;
    Point penSize;
};

TEST_F(Ports, EveryPrimitiveStaysInsideThePortAtEachEdge)
{
    const Rect inner{15, 20, 35, 40};  // the port: rows 15..34, columns 20..39
    const ClipCase primitives[] = {
        {"PaintRect", [](const Rect& r) { PaintRect(&r); }, {1, 1}},
        {"InvertRect", [](const Rect& r) { InvertRect(&r); }, {1, 1}},
        {"FrameRect", [](const Rect& r) { FrameRect(&r); }, {1, 1}},
        {"PaintOval", [](const Rect& r) { PaintOval(&r); }, {1, 1}},
        {"FrameOval", [](const Rect& r) { FrameOval(&r); }, {1, 1}},
        {"FrameOvalWidePen", [](const Rect& r) { FrameOval(&r); }, {4, 5}},
        {"Diagonal",
         [](const Rect& r) {
             MoveTo(r.left, r.top);
             LineTo(r.right, r.bottom);
         },
         {1, 1}},
        {"DiagonalWidePen",
         [](const Rect& r) {
             MoveTo(r.left, r.bottom);
             LineTo(r.right, r.top);
         },
         {3, 4}},
        {"RowWidePen",
         [](const Rect& r) {
             // The line runs along the last row of the rectangle, so the tall pen hangs below it.
             // For a bottom of 32 the pen would cover rows 31..36, past the port's last row 34.
             MoveTo(r.left, r.bottom - 1);
             LineTo(r.right, r.bottom - 1);
         },
         {6, 2}},
    };
    // Shapes across the top, left, bottom and right edges, over all four, and
    // wholly outside.
    const Rect places[] = {{5, 24, 25, 36},  {19, 10, 31, 30}, {28, 22, 45, 38}, {18, 32, 32, 52}, {5, 10, 45, 55},
                           {25, 25, 55, 55}, {0, 0, 30, 28},   {1, 1, 10, 10},   {20, 41, 30, 50}, {14, 19, 36, 41}};
    for (const ClipCase& primitive : primitives) {
        for (const Rect& place : places) {
            // A fresh canvas for each shape, so that a stray write is reported against the shape
            // that made it.
            Canvas canvas(inner);
            // The constructor sets a one-pixel pen, so the size for this case has to come after
            // it.
            canvas.port.penSize = primitive.penSize;
            SetPort(&canvas.port);
            primitive.draw(place);
            for (int v = 0; v < Canvas::kHeight; ++v) {
                for (int h = 0; h < Canvas::kWidth; ++h) {
                    if (!canvas.Inside(h, v)) {
                        ASSERT_EQ(canvas.pixels[v * Canvas::kWidth + h], Canvas::kSentinel)
                            << primitive.name << " at (" << place.top << "," << place.left << "," << place.bottom << ","
                            << place.right << ") wrote (" << h << "," << v << ")";
                    }
                }
            }
        }
    }
}

// Fills and one-pixel lines are plain cuts: inside the port they draw exactly
// what they draw on a port that holds the whole shape.
TEST_F(Ports, FillsAndThinLinesAreCutExactly)
{
    const Rect inner{15, 20, 35, 40};
    const Rect whole{0, 0, Canvas::kHeight, Canvas::kWidth};
    // Only shapes whose clipping does not change their form belong here. FrameRect outlines the
    // clipped rectangle, and wide-pen lines stop early at an edge, so both would differ from the
    // reference.
    const std::function<void(const Rect&)> draws[] = {
        [](const Rect& r) { PaintRect(&r); },
        [](const Rect& r) { InvertRect(&r); },
        [](const Rect& r) {
            MoveTo(r.left, r.top);
            LineTo(r.right, r.bottom);
        },
        [](const Rect& r) {
            MoveTo(r.right, r.top + 3);
            LineTo(r.left, r.bottom);
        },
        [](const Rect& r) { FrameOval(&r); },
    };
    const Rect places[] = {{5, 24, 25, 36}, {19, 10, 31, 30}, {28, 22, 45, 38}, {18, 12, 32, 52}, {5, 10, 45, 55}};
    for (const auto& draw : draws) {
        for (const Rect& place : places) {
            // Both canvases use the same coordinates and layout, so one index addresses the same
            // point in each. The shapes fit inside the whole canvas, so the reference drawing is
            // not cut.
            Canvas clipped(inner), reference(whole);
            SetPort(&clipped.port);
            draw(place);
            SetPort(&reference.port);
            draw(place);
            // Only the port's own area is compared, since outside it the reference may hold drawn
            // pixels and the clipped canvas may not.
            for (int v = inner.top; v < inner.bottom; ++v) {
                for (int h = inner.left; h < inner.right; ++h) {
                    ASSERT_EQ(clipped.pixels[v * Canvas::kWidth + h], reference.pixels[v * Canvas::kWidth + h])
                        << "(" << h << "," << v << ")";
                }
            }
        }
    }
}

TEST_F(Ports, EmptyRectanglesDrawNothing)
{
    Canvas canvas(Rect{15, 20, 35, 40});
    SetPort(&canvas.port);
    // No height, no width, and both pairs of edges reversed. All of them lie inside the port, so
    // it is their emptiness that must stop the drawing, not the clipping.
    const Rect empties[] = {{20, 25, 20, 30}, {20, 25, 30, 25}, {30, 30, 20, 20}};
    for (const Rect& r : empties) {
        PaintRect(&r);
        EraseRect(&r);
        InvertRect(&r);
        FrameRect(&r);
        PaintOval(&r);
        FrameOval(&r);
    }
    PaintRect(nullptr);
    FrameOval(nullptr);
    // The whole canvas is checked, the inside of the port included.
    for (uint16_t pixel : canvas.pixels) ASSERT_EQ(pixel, Canvas::kSentinel);
}

}  // namespace ports
