// CopyBits and CopyMask against a per-pixel model computed here: for each
// destination pixel, which source pixel it takes and how the mode combines it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Display.h"
#include "toolbox/PixelCopy.h"

namespace {

// A pixel view over its own buffer, filled with a deterministic pattern.
struct View {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> table;  // 768 bytes when the view has a colour table
    // baseAddr and colorTable point into the two vectors above, so resizing either one means
    // setting its pointer again.
    PixMap pixmap{};

    View(int32_t depth, int16_t width, int16_t height, int16_t top = 0, int16_t left = 0)
    {
        pixmap.bounds = Rect{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)};
        pixmap.depth = depth;
        pixmap.width = width;
        pixmap.height = height;
        // Rounded up to a multiple of four: 53 pixels of 24 bits need 159 bytes and get 160. The
        // padding belongs to bytes, so whole-buffer comparisons also notice writes into it.
        pixmap.rowBytes = (width * depth / 8 + 3) / 4 * 4;
        // Starts as zeros. The mask tests and the stretched clipping test rely on that for views
        // they do not fill.
        bytes.assign(static_cast<size_t>(pixmap.rowBytes) * height, 0);
        pixmap.baseAddr = bytes.data();
    }
    // A copy views its own bytes.
    View(const View& other) : bytes(other.bytes), table(other.table), pixmap(other.pixmap)
    {
        // The copied pixmap still points into the other view's storage; both pointers are moved to
        // this view's own vectors.
        pixmap.baseAddr = bytes.data();
        if (other.pixmap.colorTable != nullptr) pixmap.colorTable = table.data();
    }
    // Member-wise assignment would bring the other view's pointers along, so only construction can
    // copy a view.
    View& operator=(const View&) = delete;
    void Fill(uint32_t seed)
    {
        for (auto& byte : bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        if (pixmap.depth == 16) {
            // Odd bytes are the high halves of the pixels on a little-endian host.
            for (size_t i = 1; i < bytes.size(); i += 2) bytes[i] &= 0x7F;  // 5:5:5, bit 15 clear
        }
    }
    void UseTable(uint32_t seed)
    {
        table.resize(768);
        for (auto& byte : table) {
            seed = seed * 22695477u + 1u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        // Set after the resize, which may move the storage.
        pixmap.colorTable = table.data();
    }
    const uint8_t* At(int32_t h, int32_t v) const
    {
        // Coordinates are those of bounds and not of the buffer: in a view whose bounds start at
        // top 10 and left 20, pixel (20, 10) is the first byte.
        return bytes.data() + (v - pixmap.bounds.top) * pixmap.rowBytes + (h - pixmap.bounds.left) * pixmap.depth / 8;
    }
    uint16_t Pixel16(int32_t h, int32_t v) const
    {
        uint16_t pixel;
        std::memcpy(&pixel, At(h, v), 2);
        return pixel;
    }
    void SetPixel16(int32_t h, int32_t v, uint16_t pixel)
    {
        // At returns a pointer to const, so only its offset is used, applied to the writable
        // buffer.
        std::memcpy(bytes.data() + (At(h, v) - bytes.data()), &pixel, 2);
    }
};

uint16_t Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

// The colour of source pixel (h, v) as a 5:5:5 pixel.
uint16_t SourceColour(const View& source, int32_t h, int32_t v)
{
    const uint8_t* pixel = source.At(h, v);
    switch (source.pixmap.depth) {
        case 8: {
            // Without a table of its own, an 8-bit view takes its colours from the display
            // palette. Both are read as three consecutive bytes for each index.
            const uint8_t* table = source.pixmap.colorTable ? source.pixmap.colorTable : &gDisplay.palette[0][0];
            return Rgb(table[*pixel * 3], table[*pixel * 3 + 1], table[*pixel * 3 + 2]);
        }
        case 16: return source.Pixel16(h, v);
        default: return Rgb(pixel[0], pixel[1], pixel[2]);
    }
}

uint16_t Field(uint16_t pixel, int shift) { return (pixel >> shift) & 0x1F; }

uint16_t Combine(int16_t mode, uint16_t source, uint16_t destination)
{
    uint16_t result = 0;
    // Works on each 5-bit field by itself, so a sum cannot carry into the next channel: 30 and 5
    // give 3 when wrapping and 30 as the maximum. Other modes, the transparent one included, take
    // the source field.
    for (int shift : {0, 5, 10}) {
        const uint16_t s = Field(source, shift), d = Field(destination, shift);
        const uint16_t f = mode == kModeAddWrap ? (s + d) % 32 : mode == kModeAddMax ? std::max(s, d) : s;
        result |= static_cast<uint16_t>(f << shift);
    }
    return result;
}

// The model of an unclipped copy: destination (m, n) takes source column
// left + ((step / 2 + m * step) >> 16), or left + m when the sizes agree.
std::vector<uint8_t> Expected(const View& source, const View& destination, Rect from, Rect to, int16_t mode)
{
    // Starts as a copy, so pixels outside the rectangle and skipped transparent ones keep their
    // old values in the result.
    View result = destination;
    const int32_t sw = from.right - from.left, sh = from.bottom - from.top;
    const int32_t dw = to.right - to.left, dh = to.bottom - to.top;
    // Source pixels for each destination pixel, in 16.16 fixed point. The division needs a
    // destination that is not empty. The half step added below samples the middle of each
    // interval: going from 3 columns to 7 the step is 28086, and column 2 gives 70215 >> 16 = 1.
    const int64_t stepH = (int64_t{sw} << 16) / dw, stepV = (int64_t{sh} << 16) / dh;
    for (int32_t n = 0; n < dh; ++n) {
        for (int32_t m = 0; m < dw; ++m) {
            const int32_t h = from.left + (sw == dw ? m : static_cast<int32_t>((stepH / 2 + m * stepH) >> 16));
            const int32_t v = from.top + (sh == dh ? n : static_cast<int32_t>((stepV / 2 + n * stepV) >> 16));
            // Transparency depends on the raw index 0 and not on the colour the table gives it.
            if (mode == kModeTransparent && *source.At(h, v) == 0) continue;
            const uint16_t old = destination.Pixel16(to.left + m, to.top + n);
            result.SetPixel16(to.left + m, to.top + n, Combine(mode, SourceColour(source, h, v), old));
        }
    }
    return result.bytes;
}

struct CopyCase {
    const char* name;
    int32_t sourceDepth;
    bool colourTable;
    int16_t mode;
    Rect from;
    Rect to;
};

class CopyBitsModes : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyBitsModes, MatchesThePerPixelModel)
{
    const CopyCase& c = GetParam();
    // Gives the display palette known colours, for the cases whose 8-bit source has no table. Red
    // alone already tells every index apart before the reduction to 5 bits.
    for (int i = 0; i < 256; ++i) {
        gDisplay.palette[i][0] = static_cast<uint8_t>(i);
        gDisplay.palette[i][1] = static_cast<uint8_t>(255 - i);
        gDisplay.palette[i][2] = static_cast<uint8_t>(i * 7);
    }
    View source(c.sourceDepth, 120, 110);
    source.Fill(7);
    if (c.colourTable) source.UseTable(3);
    View destination(16, 130, 120);
    destination.Fill(11);
    // Must be worked out before the copy, as the model reads the destination's original pixels.
    const std::vector<uint8_t> expected = Expected(source, destination, c.from, c.to, c.mode);
    CopyBits(&source.pixmap, &destination.pixmap, &c.from, &c.to, c.mode);
    // Compares the whole buffer, so a write outside the rectangle fails as well.
    EXPECT_EQ(destination.bytes, expected);
}

// Rectangles are top, left, bottom, right. The scaled cases differ in direction: Shrink16 halves
// both sides, Grow8 turns 2 rows by 3 columns into 5 by 7, and Stretch24 grows from 37 to 100 rows
// while shrinking from 53 to 21 columns.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyBitsModes,
    ::testing::Values(CopyCase{"Straight16", 16, false, kModeCopy, {3, 5, 40, 70}, {10, 2, 47, 67}},
                      CopyCase{"ColourTable8", 8, true, kModeCopy, {0, 0, 33, 31}, {50, 60, 83, 91}},
                      CopyCase{"NoTableUsesDisplayPalette", 8, false, kModeCopy, {1, 2, 20, 30}, {0, 0, 19, 28}},
                      CopyCase{"Rgb24", 24, false, kModeCopy, {4, 4, 24, 44}, {7, 9, 27, 49}},
                      CopyCase{"Shrink16", 16, false, kModeCopy, {0, 0, 100, 100}, {5, 5, 55, 55}},
                      CopyCase{"Grow8", 8, true, kModeCopy, {2, 3, 4, 6}, {10, 10, 15, 17}},
                      CopyCase{"Stretch24", 24, false, kModeCopy, {0, 0, 37, 53}, {1, 2, 101, 23}},
                      CopyCase{"StretchNoTable8", 8, false, kModeCopy, {0, 0, 9, 9}, {0, 0, 40, 20}},
                      CopyCase{"Transparent8", 8, true, kModeTransparent, {0, 0, 60, 60}, {30, 40, 90, 100}},
                      CopyCase{"AddWrap16", 16, false, kModeAddWrap, {0, 0, 50, 50}, {60, 60, 110, 110}},
                      CopyCase{"AddMax16", 16, false, kModeAddMax, {9, 9, 59, 59}, {0, 0, 50, 50}}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(CopyBits, ShrinkingByTwoSamplesEveryOtherColumnFromTheSecond)
{
    View source(16, 100, 1);
    // Each pixel holds its own column number, so the copy shows directly which column was sampled.
    // The step is 2 and its half 1, which gives 1, 3, 5 and so on.
    for (int h = 0; h < 100; ++h) source.SetPixel16(h, 0, static_cast<uint16_t>(h));
    View destination(16, 50, 1);
    const Rect from{0, 0, 1, 100}, to{0, 0, 1, 50};
    CopyBits(&source.pixmap, &destination.pixmap, &from, &to, kModeCopy);
    for (int m = 0; m < 50; ++m) EXPECT_EQ(destination.Pixel16(m, 0), 2 * m + 1) << m;
}

TEST(CopyBits, ChannelModesWorkPerField)
{
    View source(16, 1, 1), destination(16, 1, 1);
    const Rect one{0, 0, 1, 1};
    source.SetPixel16(0, 0, 20 << 10 | 3 << 5 | 31);
    destination.SetPixel16(0, 0, 20 << 10 | 9 << 5 | 1);
    CopyBits(&source.pixmap, &destination.pixmap, &one, &one, kModeAddWrap);
    EXPECT_EQ(destination.Pixel16(0, 0), 8 << 10 | 12 << 5 | 0);  // red 40 mod 32, blue 32 mod 32 with no carry
    // Restored because the first copy has overwritten it; the maximum must be taken against the
    // original fields.
    destination.SetPixel16(0, 0, 20 << 10 | 9 << 5 | 1);
    CopyBits(&source.pixmap, &destination.pixmap, &one, &one, kModeAddMax);
    EXPECT_EQ(destination.Pixel16(0, 0), 20 << 10 | 9 << 5 | 31);
}

struct NothingCase {
    const char* name;
    int32_t sourceDepth;
    int32_t destinationDepth;
    int16_t mode;
    Rect from;
    Rect to;
};

class CopyBitsCopiesNothing : public ::testing::TestWithParam<NothingCase> {};

TEST_P(CopyBitsCopiesNothing, LeavesTheDestination)
{
    const NothingCase& c = GetParam();
    View source(c.sourceDepth, 40, 40);
    source.Fill(5);
    // Every source gets a table, so an 8-bit case cannot come out unchanged merely for lack of
    // colours.
    source.UseTable(1);
    View destination(c.destinationDepth, 40, 40);
    destination.Fill(9);
    const std::vector<uint8_t> before = destination.bytes;
    CopyBits(&source.pixmap, &destination.pixmap, &c.from, &c.to, c.mode);
    EXPECT_EQ(destination.bytes, before);
}

// Each case breaks one condition for copying: a supported pair of depths, a known mode, equal
// sizes for the adding mode, an 8-bit source and 16-bit destination for the transparent one, and
// rectangles that are neither empty nor inverted nor wholly outside their view.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyBitsCopiesNothing,
    ::testing::Values(NothingCase{"Source32", 32, 16, kModeCopy, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"SixteenTo8", 16, 8, kModeCopy, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"EightTo8", 8, 8, kModeCopy, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"UnknownMode", 16, 16, 5, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"StretchedAdd", 16, 16, kModeAddWrap, {0, 0, 10, 10}, {0, 0, 20, 20}},
                      NothingCase{"TransparentFrom16", 16, 16, kModeTransparent, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"TransparentTo8", 8, 8, kModeTransparent, {0, 0, 10, 10}, {0, 0, 10, 10}},
                      NothingCase{"EmptyDestinationOtherSize", 16, 16, kModeCopy, {0, 0, 10, 10}, {5, 5, 5, 9}},
                      NothingCase{"EmptySource", 16, 16, kModeCopy, {3, 3, 3, 8}, {0, 0, 10, 10}},
                      NothingCase{"InvertedDestination", 8, 16, kModeCopy, {0, 0, 10, 10}, {9, 9, 2, 2}},
                      NothingCase{"WhollyOutsideSource", 16, 16, kModeCopy, {50, 50, 60, 60}, {0, 0, 10, 10}},
                      NothingCase{"WhollyOutsideDestination", 16, 16, kModeCopy, {0, 0, 10, 10}, {-30, 0, -20, 10}}),
    [](const ::testing::TestParamInfo<NothingCase>& info) { return std::string(info.param.name); });

TEST(CopyBits, NullArgumentsCopyNothing)
{
    View view(16, 4, 4);
    const Rect r{0, 0, 4, 4};
    // Each call leaves out one of the four pointers; what matters is that all of them return.
    CopyBits(nullptr, &view.pixmap, &r, &r, kModeCopy);
    CopyBits(&view.pixmap, nullptr, &r, &r, kModeCopy);
    CopyBits(&view.pixmap, &view.pixmap, nullptr, &r, kModeCopy);
    CopyBits(&view.pixmap, &view.pixmap, &r, nullptr, kModeCopy);
}

// Same-size copies are clipped exactly: what lies outside either view is cut
// from both rectangles, so the model holds for the overlapping part.
struct ClipCase {
    const char* name;
    Rect from;
    Rect to;
};

class CopyBitsClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CopyBitsClipping, CopiesOnlyWhatLiesInBothViews)
{
    const ClipCase& c = GetParam();
    View source(16, 30, 20, 10, 20);  // bounds (10, 20, 30, 50)
    source.Fill(2);
    View destination(16, 40, 30);
    destination.Fill(4);
    View expected = destination;
    for (int32_t n = 0; n < c.to.bottom - c.to.top; ++n) {
        for (int32_t m = 0; m < c.to.right - c.to.left; ++m) {
            const int32_t h = c.from.left + m, v = c.from.top + n, dh = c.to.left + m, dv = c.to.top + n;
            // A pixel is dropped if either end lies outside its view, and the others keep their
            // pairing. In SourceTenRowsOverTheTop the source begins at row 10, so steps 0 to 9 are
            // dropped and the first row written is 5 + 10 = 15, not 5.
            if (h < 20 || h >= 50 || v < 10 || v >= 30 || dh < 0 || dh >= 40 || dv < 0 || dv >= 30) continue;
            expected.SetPixel16(dh, dv, source.Pixel16(h, v));
        }
    }
    CopyBits(&source.pixmap, &destination.pixmap, &c.from, &c.to, kModeCopy);
    EXPECT_EQ(destination.bytes, expected.bytes);
}

// BothEveryside is cut on both views at once: the source loses 5 rows and 5 columns at the top
// left, the destination only 3 and 2. The larger cut decides, so the first pixel written is at row
// 2, column 3.
INSTANTIATE_TEST_SUITE_P(Table, CopyBitsClipping,
                         ::testing::Values(ClipCase{"SourceTenRowsOverTheTop", {0, 20, 20, 50}, {5, 0, 25, 30}},
                                           ClipCase{"SourceLeft", {12, 10, 22, 30}, {0, 0, 10, 20}},
                                           ClipCase{"SourceBottomRight", {25, 40, 35, 60}, {0, 0, 10, 20}},
                                           ClipCase{"DestinationTopLeft", {10, 20, 30, 50}, {-5, -7, 15, 23}},
                                           ClipCase{"DestinationBottomRight", {10, 20, 30, 50}, {20, 25, 40, 55}},
                                           ClipCase{"BothEveryside", {5, 15, 35, 55}, {-3, -2, 27, 38}}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Stretched copies clipped on every side stay inside both views (the
// sanitizers watch the reads) and write only inside the destination rectangle.
// Clipping moves the sides by rounded proportions, so the last sample can fall
// one past the clipped source: it is held at the source's last row or column.
TEST(CopyBits, StretchedClippedCopiesStayInsideBothViews)
{
    // Pairs of source and destination rectangles. They reach over the edges of a 40 by 30 source,
    // of a 60 by 50 destination, or of both, with growing as well as shrinking copies.
    const Rect cases[][2] = {{{-7, -3, 23, 33}, {-11, -13, 50, 61}}, {{5, 5, 40, 44}, {-9, 2, 33, 70}},
                             {{-1, -1, 3, 41}, {0, 0, 29, 39}},      {{0, 0, 30, 40}, {-20, -20, 100, 100}},
                             {{-2, -2, 41, 41}, {3, 3, 7, 9}},       {{-1, -1, 30, 40}, {0, 0, 20, 20}}};
    for (const auto& c : cases) {
        View source(8, 40, 30);
        source.Fill(1);
        View destination(16, 60, 50);
        CopyBits(&source.pixmap, &destination.pixmap, &c[0], &c[1], kModeCopy);
        for (int v = 0; v < 50; ++v) {
            for (int h = 0; h < 60; ++h) {
                const bool inside = h >= c[1].left && h < c[1].right && v >= c[1].top && v < c[1].bottom;
                if (!inside) {
                    // The destination starts as zeros, so a value other than 0 outside the
                    // rectangle is a stray write. Sampled values inside are not compared here.
                    ASSERT_EQ(destination.Pixel16(h, v), 0) << h << "," << v;
                }
            }
        }
    }
}

// A scroll within one view reads every row before it is overwritten.
TEST(CopyBits, OverlappingCopyWithinOneView)
{
    // Both directions matter. Moving down by 3, source rows 5-14 go to 8-17, so copying from the
    // top would overwrite row 8 before it is read; moving up needs the opposite order. The copy
    // also shifts one column to the right.
    for (const int shift : {3, -3}) {
        View view(16, 20, 20);
        view.Fill(8);
        const View before = view;
        const Rect from{5, 2, 15, 18};
        const Rect to{static_cast<int16_t>(5 + shift), 3, static_cast<int16_t>(15 + shift), 19};
        CopyBits(&view.pixmap, &view.pixmap, &from, &to, kModeCopy);
        for (int n = 0; n < 10; ++n) {
            for (int m = 0; m < 16; ++m) ASSERT_EQ(view.Pixel16(3 + m, to.top + n), before.Pixel16(2 + m, 5 + n));
        }
    }
}

struct MaskViews {
    View source{16, 24, 20};
    // Stays zero unless a test writes to it, which lets every pixel through.
    View mask{16, 24, 20};
    View destination{16, 24, 20};
    MaskViews()
    {
        source.Fill(6);
        destination.Fill(10);
    }
};

TEST(CopyMask, ZeroMaskCopiesAndNonZeroKeeps)
{
    MaskViews all;
    const Rect r{2, 3, 18, 21};
    // Taken before CopyMask runs, so the plain copy starts from the same destination pixels.
    View copied = all.destination;
    CopyBits(&all.source.pixmap, &copied.pixmap, &r, &r, kModeCopy);
    CopyMask(&all.source.pixmap, &all.mask.pixmap, &all.destination.pixmap, &r, &r, &r);
    EXPECT_EQ(all.destination.bytes, copied.bytes);

    MaskViews none;
    std::fill(none.mask.bytes.begin(), none.mask.bytes.end(), 0xFF);
    const std::vector<uint8_t> before = none.destination.bytes;
    CopyMask(&none.source.pixmap, &none.mask.pixmap, &none.destination.pixmap, &r, &r, &r);
    EXPECT_EQ(none.destination.bytes, before);
}

TEST(CopyMask, MaskPixelDecidesEachPixelAtItsOwnPlace)
{
    MaskViews views;
    for (int v = 0; v < 20; ++v) {
        // Non-zero only in the high byte, so a mask test that looked at the low byte alone would
        // take these pixels for zero. One pixel in three is let through.
        for (int h = 0; h < 24; ++h) views.mask.SetPixel16(h, v, (h + v) % 3 == 0 ? 0 : 0x0400);
    }
    const View before = views.destination;
    // Three rectangles of equal size at different places. A destination pixel finds its source 8
    // columns and 7 rows back and its mask 4 columns and 3 rows back, so using the wrong offset
    // for either gives a mismatch.
    const Rect from{1, 2, 11, 12}, maskRect{5, 6, 15, 16}, to{8, 10, 18, 20};
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &from, &maskRect, &to);
    for (int v = 0; v < 20; ++v) {
        for (int h = 0; h < 24; ++h) {
            const bool inside = h >= 10 && h < 20 && v >= 8 && v < 18;
            const bool take = inside && views.mask.Pixel16(h - 4, v - 3) == 0;
            ASSERT_EQ(views.destination.Pixel16(h, v), take ? views.source.Pixel16(h - 8, v - 7) : before.Pixel16(h, v))
                << h << "," << v;
        }
    }
}

TEST(CopyMask, ClippedTopLeftMovesSourceAndMaskByTheSameCount)
{
    MaskViews views;
    const View before = views.destination;
    // Three rows and two columns lie above and to the left of the view. Destination pixel (0, 0)
    // therefore takes source column 6 + 2 = 8 and row 4 + 3 = 7.
    const Rect from{4, 6, 14, 16}, to{-3, -2, 7, 8};
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &from, &from, &to);
    for (int v = 0; v < 20; ++v) {
        for (int h = 0; h < 24; ++h) {
            const bool inside = h < 8 && v < 7;
            ASSERT_EQ(views.destination.Pixel16(h, v),
                      inside ? views.source.Pixel16(h + 8, v + 7) : before.Pixel16(h, v));
        }
    }
}

TEST(CopyMask, StretchedCopiesWhereTheSampledMaskIsZero)
{
    MaskViews views;
    const Rect from{0, 0, 10, 12}, to{0, 0, 20, 24};
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &from, &from, &to);
    for (int v = 0; v < 20; ++v) {
        // Doubling gives a step of one half and a starting offset of one quarter, so columns 0 to
        // 3 sample at 0.25, 0.75, 1.25 and 1.75. Rounded down, that is h / 2.
        for (int h = 0; h < 24; ++h) ASSERT_EQ(views.destination.Pixel16(h, v), views.source.Pixel16(h / 2, v / 2));
    }
}

TEST(CopyMask, CopiesNothingForAnEightBitMaskOrEmptyRectangles)
{
    MaskViews views;
    // Its bytes are zero, which would let every pixel through if the mask were read; an unchanged
    // destination shows that the depth was refused.
    View mask8(8, 24, 20);
    const std::vector<uint8_t> before = views.destination.bytes;
    const Rect r{0, 0, 10, 10}, empty{4, 4, 4, 9}, other{0, 0, 5, 5};
    CopyMask(&views.source.pixmap, &mask8.pixmap, &views.destination.pixmap, &r, &r, &r);
    // Empty destination, source and mask rectangles in turn, then a null source. One comparison at
    // the end covers all five calls, since none of them may write.
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &other, &r, &empty);
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &empty, &r, &r);
    CopyMask(&views.source.pixmap, &views.mask.pixmap, &views.destination.pixmap, &r, &empty, &r);
    CopyMask(nullptr, &views.mask.pixmap, &views.destination.pixmap, &r, &r, &r);
    EXPECT_EQ(views.destination.bytes, before);
}

}  // namespace
