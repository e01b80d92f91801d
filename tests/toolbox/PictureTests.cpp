/*
 * Builds small images in memory, encodes them as picture, icon and pattern data, decodes them
 * again and compares the result with the pixels that went in. MakeImage supplies repeatable
 * pixels, the PictWriter calls assemble the bytes, and Decoded holds a decoder's output until the
 * end of its scope. Failure tests change or cut the encoded bytes and expect the result 1 with no
 * pixels left behind. The drawing tests at the end need a Canvas first, since it makes its own
 * port the current one and the drawing calls take no port argument.
 */
#include "toolbox/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostJpeg.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Gamma.h"
#include "toolbox/Ports.h"
#include "tools/shared/PictWriter.h"

namespace {

using Data = std::vector<uint8_t>;

// Owns what a decoder put into the record.
struct Decoded {
    // Value-initialised, so the destructor has a cleared record to work on even when no decoder
    // has filled it. The implicit copy would share the pointers and clear them twice, so hand this
    // struct around by pointer or reference.
    DecodedImage image{};
    ~Decoded() { ClearDecodedImage(&image); }
};

// Pixels with runs and noise, so that both kinds of PackBits run occur.
PictImage MakeImage(int32_t width, int32_t height, int32_t pixelSize, bool noise = false)
{
    PictImage image;
    image.width = width;
    image.height = height;
    image.pixelSize = pixelSize;
    // The seed depends only on the arguments, so equal calls give equal pixels: size 8 and width
    // 61 start from 63413. The height plays no part in it.
    uint32_t seed = static_cast<uint32_t>(pixelSize * 7919 + width);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // In each group of nine pixels the first four get new values and the other five repeat the
        // fourth, which makes a run of six. Index 0 takes a new value, so the initial 0 is not
        // used. The shift drops the generator's low bits, which repeat after very few steps.
        if (noise || i % 9 < 4) value = seed >> 8;
        if (pixelSize <= 8) image.indexes.push_back(static_cast<uint8_t>(value & ((1u << pixelSize) - 1)));
        // Bit 15 stays clear, as the pixel is 5:5:5 and the comparison after decoding is exact.
        if (pixelSize == 16) image.pixels16.push_back(static_cast<uint16_t>(value & 0x7FFF));
        // Sizes 24 and 32 share this form: three bytes for a pixel, with no fourth byte kept in
        // the image.
        if (pixelSize >= 24) {
            image.rgb.push_back(static_cast<uint8_t>(value));
            image.rgb.push_back(static_cast<uint8_t>(value >> 8));
            image.rgb.push_back(static_cast<uint8_t>(value >> 16));
        }
    }
    if (pixelSize <= 8) {
        // One entry for each index the pixel size can hold. Both bytes of a component are equal,
        // so its high byte alone gives the 8-bit level: entry 5 becomes 5, 185, 250. The three
        // channels follow different rules, so swapped channels show up in a comparison.
        for (uint32_t k = 0; k < (1u << pixelSize); ++k) {
            image.colors.push_back(PictColor{static_cast<uint16_t>(k * 0x0101),
                                             static_cast<uint16_t>((k * 37 % 256) * 0x0101),
                                             static_cast<uint16_t>(0xFFFF - k * 0x0101)});
        }
    }
    return image;
}

// The colour the decoded table must hold for an index of the image.
void ExpectedColour(const PictImage& image, int index, uint8_t* rgb)
{
    // A bitmap has no table of its own: index 0 is white and index 1 black, whatever the image's
    // colors hold.
    if (image.bitmap) {
        const uint8_t level = index == 0 ? 255 : 0;
        rgb[0] = rgb[1] = rgb[2] = level;
        return;
    }
    const PictColor& c = image.colors[static_cast<size_t>(index)];
    // The decoded table keeps 8 bits for a channel, the high byte of the 16-bit component.
    rgb[0] = static_cast<uint8_t>(c.red >> 8);
    rgb[1] = static_cast<uint8_t>(c.green >> 8);
    rgb[2] = static_cast<uint8_t>(c.blue >> 8);
}

// Compares the decoded image with the pixels written, pixel for pixel.
void ExpectSamePixels(const PictImage& source, const DecodedImage& out)
{
    // A failing ASSERT returns from this helper only; the calling test goes on with its next
    // statement. Within the helper it keeps the code below from reading through a null pointer.
    ASSERT_EQ(out.width, source.width);
    ASSERT_EQ(out.height, source.height);
    ASSERT_NE(out.pixels, nullptr);
    const size_t count = static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
    for (size_t i = 0; i < count; ++i) {
        const size_t x = i % static_cast<size_t>(source.width);
        // Rows are found through rowBytes and not through the width. With a width of 61, pixel 130
        // is column 8 of row 2.
        const uint8_t* row = out.pixels + i / static_cast<size_t>(source.width) * static_cast<size_t>(out.rowBytes);
        if (source.pixelSize <= 8) {
            ASSERT_EQ(out.depth, kDepthIndexed);
            // Decoded indexes take one byte each whatever the encoded size was, and rows have no
            // padding, so a 1-bit image 61 wide has rows of 61 bytes.
            ASSERT_EQ(out.rowBytes, source.width);
            ASSERT_EQ(row[x], source.indexes[i]) << "pixel " << i;
        } else if (source.pixelSize == 16) {
            ASSERT_EQ(out.depth, kDepth555);
            ASSERT_EQ(out.rowBytes, source.width * 2);
            uint16_t pixel;
            // The decoder leaves 16-bit pixels in the host's byte order; memcpy reads them without
            // asking for an aligned address.
            std::memcpy(&pixel, row + 2 * x, 2);
            ASSERT_EQ(pixel, source.pixels16[i]) << "pixel " << i;
        } else {
            ASSERT_EQ(out.depth, kDepthRGB);
            ASSERT_EQ(out.rowBytes, source.width * 3);
            ASSERT_EQ(0, std::memcmp(row + 3 * x, &source.rgb[i * 3], 3)) << "pixel " << i;
        }
    }
    // Direct pixels carry their own colours, so a table here would be an error. Indexed images go
    // on to the table check.
    if (source.pixelSize > 8) {
        EXPECT_EQ(out.colorTable, nullptr);
        return;
    }
    ASSERT_NE(out.colorTable, nullptr);
    // Only the entries that the pixel size can address are compared: 2 for 1-bit images, 16 for
    // 4-bit ones. What the table holds after them is left open.
    for (int index = 0; index < (1 << source.pixelSize); ++index) {
        uint8_t rgb[3];
        ExpectedColour(source, index, rgb);
        EXPECT_EQ(0, std::memcmp(out.colorTable + index * 3, rgb, 3)) << "colour " << index;
    }
}

// Passes on the decoder's result: 0 for success, and 1 in the failures these tests provoke.
int32_t Decode(const Data& data, Decoded* out) { return DecodePICT(&out->image, data.data(), data.size()); }

class Pictures : public ResourceTest {};

struct DepthCase {
    int32_t pixelSize;
    bool bitmap;
    int32_t width;  // 3: rows under 8 bytes are stored plainly; 300: byte counts are words
    int32_t version;
};

TEST_F(Pictures, EveryDepthDecodesBackPixelForPixel)
{
    // Ten combinations for each of the three widths, 30 in all. Version 1 is tried with a bitmap
    // and with 8-bit pixels only.
    std::vector<DepthCase> cases;
    for (int32_t width : {3, 61, 300}) {
        for (int32_t size : {1, 2, 4, 8, 16, 24, 32}) cases.push_back({size, false, width, 2});
        cases.push_back({1, true, width, 2});
        cases.push_back({1, true, width, 1});
        cases.push_back({8, false, width, 1});
    }
    for (const DepthCase& c : cases) {
        SCOPED_TRACE("pixel size " + std::to_string(c.pixelSize) + (c.bitmap ? " bitmap" : "") + " width " +
                     std::to_string(c.width) + " version " + std::to_string(c.version));
        PictImage image = MakeImage(c.width, 7, c.pixelSize);
        // Set after the pixels are made, so the indexes are the same as in the plain 1-bit case
        // and only the expected colours change to white and black.
        image.bitmap = c.bitmap;
        Decoded out;
        ASSERT_EQ(Decode(EncodePict(image, c.version), &out), 0);
        ExpectSamePixels(image, out.image);
    }
}

TEST_F(Pictures, ClipRectangleGivesTheSize)
{
    const PictImage image = MakeImage(61, 7, 8);
    struct Case {
        const char* what;
        // Starts with a big-endian word that counts the whole region, itself included, followed by
        // top, left, bottom and right. A plain rectangle therefore says 10; a larger count means
        // that outline data follows.
        std::vector<uint8_t> region;  // after the opcode
        Rect frame;
    };
    // Larger than the 61 by 7 image, so a decoder that ignored the clip rectangle would report 90
    // by 20 and fail the comparison. The other two cases use a frame of the right size, since
    // there the clip must not count.
    const Rect big{0, 0, 20, 90};
    const Rect exact{0, 0, 7, 61};
    const Case cases[] = {
        {"a plain rectangle replaces the frame's size", {0, 10, 0, 0, 0, 0, 0, 7, 0, 61}, big},
        {"a rectangle above the top is not used", {0, 10, 0xFF, 0xFE, 0, 0, 0, 5, 0, 61}, exact},
        {"a real region is skipped", {0, 12, 0, 0, 0, 0, 0, 3, 0, 3, 0xAB, 0xCD}, exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictWriter writer = PictWriter_Begin(2, c.frame);
        // Has to come before the pixels, as the decoder must know the size by the time it reaches
        // them.
        PictWriter_Opcode(&writer, 0x0001, c.region);
        PictWriter_Pixels(&writer, image);
        Decoded out;
        ASSERT_EQ(Decode(PictWriter_End(&writer), &out), 0);
        ExpectSamePixels(image, out.image);
    }
}

TEST_F(Pictures, OpcodesBeforeThePixelsAreSkippedByTheirLengths)
{
    const PictImage image = MakeImage(20, 4, 4);
    // Opcodes take one byte in version 1 and a word in version 2, where data of odd length is also
    // followed by a pad byte. Running both covers the two ways of stepping from one opcode to the
    // next.
    for (int32_t version : {1, 2}) {
        PictWriter writer = PictWriter_Begin(version, Rect{0, 0, 4, 20});
        PictWriter_Opcode(&writer, 0x0003, {0, 3});                            // text font
        PictWriter_Opcode(&writer, 0x001A, {1, 2, 3, 4, 5, 6});                // foreground colour
        // The count sits in the fifth byte, after the four position bytes: 3, then three
        // characters.
        PictWriter_Opcode(&writer, 0x0028, {0, 1, 0, 2, 3, 'a', 'b', 'c'});    // long text
        // The word 3 is the length of the comment. Its contents are themselves opcode values, so a
        // skip that stops too early would run into them as if they were opcodes. The seven bytes
        // also make version 2 skip a pad byte.
        PictWriter_Opcode(&writer, 0x00A1, {0, 100, 0, 3, 0xFF, 0x11, 0x98});  // long comment
        PictWriter_Opcode(&writer, 0x0031, {0, 0, 0, 0, 0, 1, 0, 1});          // paint rectangle
        // Like a region, a polygon starts with a word that counts itself: 2 bytes plus a rectangle
        // of 8.
        PictWriter_Opcode(&writer, 0x0070, {0, 10, 0, 0, 0, 0, 0, 1, 0, 1});   // polygon
        if (version == 2) {
            // Word-sized opcodes exist only in version 2. This one has a four-byte length, here 3,
            // and seven data bytes in all, so a pad byte follows.
            PictWriter_Opcode(&writer, 0x8201, {0, 0, 0, 3, 9, 9, 9});
            // No length is stored here: it comes from the opcode's high byte, two data bytes for
            // each unit, so 0x02 gives 4.
            PictWriter_Opcode(&writer, 0x0200, {0, 0, 0, 0});
        }
        PictWriter_Pixels(&writer, image);
        Decoded out;
        ASSERT_EQ(Decode(PictWriter_End(&writer), &out), 0) << "version " << version;
        ExpectSamePixels(image, out.image);
    }
}

// The pixels behind the opcode are valid, so a decoder that merely skipped it would succeed and
// the case would fail.
Data WithPatternOpcode()
{
    PictWriter writer = PictWriter_Begin(2, Rect{0, 0, 2, 2});
    PictWriter_Opcode(&writer, 0x0012, {0, 1});
    PictWriter_Pixels(&writer, MakeImage(2, 2, 8));
    return PictWriter_End(&writer);
}

// Header and end opcode only: well formed as a stream of opcodes, but with nothing to decode.
Data EndsBeforeThePixels()
{
    PictWriter writer = PictWriter_Begin(2, Rect{0, 0, 2, 2});
    return PictWriter_End(&writer);
}

// The 8 by 2 pixels are the same for every frame, which leaves the frame as the only reason for a
// refusal.
Data WithFrame(const Rect& frame)
{
    PictWriter writer = PictWriter_Begin(2, frame);
    PictWriter_Pixels(&writer, MakeImage(8, 2, 8));
    return PictWriter_End(&writer);
}

// Takes the data by value, so the caller's bytes stay intact for the next case. An offset past the
// end throws from at() and writes nothing.
Data Patched(Data data, size_t at, uint8_t value)
{
    data.at(at) = value;
    return data;
}

// A one-row picture of 16 equal bytes (packed as 0x02 0xF1 value) whose row
// byte count says count, with count bytes of data behind it.
Data RowCountSaying(uint8_t count)
{
    PictImage image = MakeImage(16, 1, 8);
    // Equal indexes make the row pack into a single run. Its code byte 0xF1 is -15 as a signed
    // number, which stands for 1 + 15 = 16 copies of the byte after it.
    std::fill(image.indexes.begin(), image.indexes.end(), 7);
    Data data = EncodePict(image);
    const uint8_t row[] = {2, 0xF1, 7};
    // Relies on the encoder writing exactly these three bytes for the row; the first of them is
    // the byte count to be replaced.
    const auto at = std::search(data.begin(), data.end(), std::begin(row), std::end(row));
    *at = count;
    data.insert(data.end(), 80, 0);
    return data;
}

TEST_F(Pictures, DamagedPicturesAreMissing)
{
    const Data good = EncodePict(MakeImage(8, 2, 8));
    // The cases below patch by offset. After a 2-byte size and an 8-byte frame, the version opcode
    // stands at 10 and 11, the version number at 12 and 0xFF at 13; these two checks stop the test
    // if that layout moves.
    ASSERT_EQ(good[10], 0x00);
    ASSERT_EQ(good[11], 0x11);
    struct Case {
        const char* what;
        Data data;
    };
    const Case cases[] = {
        {"no version opcode", Patched(good, 11, 0x12)},
        {"version 3", Patched(good, 12, 0x03)},
        {"version 2 without 0xFF", Patched(good, 13, 0xFE)},
        {"a pattern opcode before the pixels", WithPatternOpcode()},
        {"the end before any pixels", EndsBeforeThePixels()},
        {"a frame with right before left", WithFrame(Rect{0, 8, 2, 0})},
        {"a frame wider than any screen", WithFrame(Rect{0, 0, 2, 30000})},
        {"a row count above the packed worst case", RowCountSaying(200)},
        {"nothing at all", Data{}},
    };
    // The control case: with the true count of 2 the same fixture must decode, otherwise its
    // failure with another count would prove nothing.
    Decoded fine;
    ASSERT_EQ(Decode(RowCountSaying(2), &fine), 0) << "the row-count fixture itself decodes";
    for (const Case& c : cases) {
        Decoded out;
        EXPECT_EQ(Decode(c.data, &out), 1) << c.what;
        // A failed decode must leave no buffers in the record, even if it had got as far as the
        // pixels or the table.
        EXPECT_EQ(out.image.pixels, nullptr) << c.what;
        EXPECT_EQ(out.image.colorTable, nullptr) << c.what;
    }
}

TEST_F(Pictures, EveryTruncationFailsCleanly)
{
    PictImage image = MakeImage(13, 5, 8);
    const Data pictures[] = {EncodePict(image), EncodePict(MakeImage(13, 5, 32)), EncodePict(MakeImage(9, 5, 16), 2)};
    for (const Data& data : pictures) {
        // Only the end opcode (and the pad byte before it) may be missing.
        size_t complete = 0;
        // Looks for the shortest prefix that decodes. If none does, complete stays 0 and the check
        // after the loop fails.
        for (size_t size = 0; size <= data.size() && complete == 0; ++size) {
            Decoded out;
            // A copy of exactly this many bytes, so a read past the cut leaves the vector's
            // contents instead of finding the rest of the picture.
            const Data cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
            if (Decode(cut, &out) == 0) complete = size;
        }
        // Three bytes of slack: two for the end opcode and one for the pad byte.
        EXPECT_GE(complete + 3, data.size());
    }
    const Data icon = EncodeCIcon(MakeImage(10, 6, 4), {});
    const Data pattern = EncodePixPat(MakeImage(6, 4, 8));
    // No slack here: every proper prefix of an icon or a pattern must be refused, since these
    // formats have no closing opcode that could be spared.
    for (size_t size = 0; size < icon.size(); ++size) {
        Decoded out;
        ASSERT_EQ(DecodeCIcon(&out.image, icon.data(), size), 1) << "icon cut at " << size;
    }
    for (size_t size = 0; size < pattern.size(); ++size) {
        Decoded out;
        ASSERT_EQ(DecodePixPat(&out.image, pattern.data(), size), 1) << "pattern cut at " << size;
    }
}

// A gradient that survives JPEG compression almost unchanged.
Data GradientRGB(int32_t width, int32_t height)
{
    Data rgb;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Stays within a byte for widths up to 32 (31 * 8 = 248) and, on the next line,
            // heights up to 22 (21 * 12 = 252). Larger images would wrap and get hard edges, which
            // JPEG reproduces badly.
            rgb.push_back(static_cast<uint8_t>(x * 8));
            rgb.push_back(static_cast<uint8_t>(y * 12));
            rgb.push_back(128);
        }
    }
    return rgb;
}

// Wraps a JPEG stream in a picture whose frame and description both use the given size, which need
// not be the stream's own. If after is given, ordinary pixels follow the compressed ones.
Data JpegPicture(const Data& jpeg, int32_t width, int32_t height, const PictImage* after = nullptr)
{
    PictWriter writer = PictWriter_Begin(2, Rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)});
    PictWriter_Jpeg(&writer, width, height, jpeg);
    if (after != nullptr) PictWriter_Pixels(&writer, *after);
    return PictWriter_End(&writer);
}

// Offset of the first match, or data.size() if there is none. The callers index with the result,
// so the text has to be present.
size_t Find(const Data& data, const std::string& text)
{
    return static_cast<size_t>(std::search(data.begin(), data.end(), text.begin(), text.end()) - data.begin());
}

TEST_F(Pictures, CompressedPicturesDecodeTo24BitPixels)
{
    const Data rgb = GradientRGB(24, 16);
    Data jpeg;
    ASSERT_TRUE(HostJpeg_Encode(rgb.data(), 24, 16, 100, &jpeg));
    Decoded out;
    ASSERT_EQ(Decode(JpegPicture(jpeg, 24, 16), &out), 0);
    ASSERT_EQ(out.image.depth, kDepthRGB);
    ASSERT_EQ(out.image.width, 24);
    ASSERT_EQ(out.image.height, 16);
    ASSERT_EQ(out.image.rowBytes, 72);
    EXPECT_EQ(out.image.colorTable, nullptr);
    int worst = 0;
    // The bytes are promoted to int before the subtraction, so a difference below zero does not
    // wrap. The largest error over all channels counts, as JPEG is lossy and an exact match cannot
    // be asked for.
    for (size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(out.image.pixels[i] - rgb[i]));
    EXPECT_LE(worst, 8);

    Data otherCodec = JpegPicture(jpeg, 24, 16);
    const size_t codec = Find(otherCodec, "jpeg");
    // The replacement is also four bytes long, so nothing behind it moves and the codec name is
    // the only difference.
    std::memcpy(&otherCodec[codec], "rle ", 4);
    Decoded failed;
    EXPECT_EQ(Decode(otherCodec, &failed), 1) << "only JPEG data can be decompressed";

    // Cut before the picture is built, so the picture's own lengths agree with the shorter stream
    // and only the JPEG data is incomplete.
    const Data half(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    Decoded damaged;
    EXPECT_EQ(Decode(JpegPicture(half, 24, 16), &damaged), 1) << "a damaged stream";
    Decoded wrongSize;
    EXPECT_EQ(Decode(JpegPicture(jpeg, 20, 16), &wrongSize), 1) << "a stream of another size";
}

TEST_F(Pictures, AnImageDescriptionOfAnotherSizeIsSkipped)
{
    const Data rgb = GradientRGB(8, 8);
    Data jpeg;
    ASSERT_TRUE(HostJpeg_Encode(rgb.data(), 8, 8, 90, &jpeg));
    // Same 8 by 8 size as the JPEG image but indexed, so the depth of the result tells which of
    // the two was decoded.
    const PictImage image = MakeImage(8, 8, 8);
    Data data = JpegPicture(jpeg, 8, 8, &image);
    const size_t codec = Find(data, "jpeg");
    // The byte before the codec name is the low byte of the description's size field, which comes
    // first in the description. Lowering it to 80 leaves the data where it is and changes only the
    // claimed size.
    ASSERT_EQ(data[codec - 1], 86);
    data[codec - 1] = 80;
    Decoded out;
    ASSERT_EQ(Decode(data, &out), 0);
    ExpectSamePixels(image, out.image);
}

// A cicn of 4-bit pixels whose table names indexes 0-3 (0 white) and whose
// pixels also use index 5, which the table does not name.
struct IconFixture {
    PictImage image;
    std::vector<uint8_t> mask;
    IconFixture()
    {
        image.width = 6;
        image.height = 2;
        image.pixelSize = 4;
        image.indexes = {0, 1, 2, 3, 5, 0,  //
                         3, 2, 1, 0, 0, 1};
        image.colors = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFF00, 0, 0}, {0, 0xFF00, 0}, {0, 0, 0xFF00}};
        // One byte for each pixel, 1 for visible. Only the last pixel, which has index 1, is
        // masked out.
        mask.assign(12, 1);
        mask[11] = 0;
    }
};

TEST_F(Pictures, IconsMoveIndexZeroAndMakeItTransparent)
{
    IconFixture fixture;
    const Data data = EncodeCIcon(fixture.image, fixture.mask);
    Decoded out;
    ASSERT_EQ(DecodeCIcon(&out.image, data.data(), data.size()), 0);
    ASSERT_EQ(out.image.depth, kDepthIndexed);
    ASSERT_EQ(out.image.rowBytes, 6);
    // Index 0 is kept for transparent pixels, so the white pixels move to 4, an index the table
    // leaves free. Index 5 has no colour and becomes 0, as does the masked last pixel.
    const std::vector<uint8_t> expected = {4, 1, 2, 3, 0, 4,  //
                                           3, 2, 1, 4, 4, 0};
    EXPECT_EQ(std::vector<uint8_t>(out.image.pixels, out.image.pixels + 12), expected);
    const uint8_t* table = out.image.colorTable;
    EXPECT_EQ(std::vector<uint8_t>(table, table + 3), (std::vector<uint8_t>{0, 0, 0}));
    // White has moved along with its pixels to entry 4, bytes 12 to 14, while entry 0 is now
    // black. Entry 1, checked next, stays red.
    EXPECT_EQ(std::vector<uint8_t>(table + 12, table + 15), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(table + 3, table + 6), (std::vector<uint8_t>{255, 0, 0}));
    Rect frame;
    GetCIconFrame(&out.image, &frame);
    EXPECT_EQ(frame.bottom, 2);
    EXPECT_EQ(frame.right, 6);
}

TEST_F(Pictures, AnIconUsingEveryIndexMapsIndexZeroToTheNearestColour)
{
    PictImage image;
    image.width = 4;
    image.height = 1;
    image.pixelSize = 8;
    image.indexes = {0, 77, 78, 255};
    for (int k = 0; k < 256; ++k) {
        const uint16_t level = static_cast<uint16_t>(k * 0x0101);
        image.colors.push_back(PictColor{level, level, level});
    }
    // All 256 indexes are named, so index 0 has no free place to go. This colour differs from grey
    // 77 by one step in blue, but from grey 78 by one step in both red and green, so 77 is the
    // nearest.
    image.colors[0] = PictColor{77 * 0x0101, 77 * 0x0101, 78 * 0x0101};
    const Data data = EncodeCIcon(image, {});
    Decoded out;
    ASSERT_EQ(DecodeCIcon(&out.image, data.data(), data.size()), 0);
    EXPECT_EQ(std::vector<uint8_t>(out.image.pixels, out.image.pixels + 4), (std::vector<uint8_t>{77, 77, 78, 255}));
}

TEST_F(Pictures, IconsOfEveryIndexedSizeKeepTheirNamedIndexes)
{
    for (int32_t size : {1, 2, 4, 8}) {
        PictImage image = MakeImage(19, 3, size);
        // The table starts at index 1, so no pixel moves.
        image.colors.erase(image.colors.begin());
        // Names the remaining colours 1, 2, 3 and so on, matching the values the pixels already
        // hold. Pixels of index 0 are now without a colour and stay 0.
        for (size_t i = 0; i < image.colors.size(); ++i) image.colors[i].index = static_cast<int32_t>(i + 1);
        const Data data = EncodeCIcon(image, {});
        Decoded out;
        ASSERT_EQ(DecodeCIcon(&out.image, data.data(), data.size()), 0) << size;
        EXPECT_EQ(std::vector<uint8_t>(out.image.pixels, out.image.pixels + image.indexes.size()), image.indexes)
            << size;
    }
}

TEST_F(Pictures, DamagedIconsAndPatternsAreMissing)
{
    IconFixture fixture;
    const Data icon = EncodeCIcon(fixture.image, fixture.mask);
    const Data pattern = EncodePixPat(MakeImage(5, 3, 8));
    // Offsets: the icon's pixel map starts at 0 (row bytes at 4, bounds at 6,
    // pack type at 16, pixel size at 32, table at 42); the pattern's at 32.
    struct Case {
        const char* what;
        Data data;
        bool isIcon;
    };
    PictImage fourBitPattern = MakeImage(5, 3, 4);
    // The colour-table case adds up from the start of the icon: 82 bytes of headers, 4 of mask and
    // 4 of bitmap (two rows of two bytes each), then the entry count 6 bytes into the table. 0xFF
    // in its high byte claims far more entries than there is data.
    const Case cases[] = {
        {"icon row bytes without the pixel-map bit", Patched(icon, 4, 0x00), true},
        {"icon row bytes with bit 13", Patched(icon, 4, 0xA0), true},
        {"icon pack type 1", Patched(icon, 17, 1), true},
        {"icon of 16-bit pixels", Patched(icon, 33, 16), true},
        {"icon of zero width", Patched(icon, 13, 0), true},
        {"icon of zero height", Patched(icon, 11, 0), true},
        {"icon whose colour table counts past the end", Patched(icon, 82 + 4 + 4 + 6, 0xFF), true},
        {"pattern of type 2", Patched(pattern, 1, 2), false},
        {"pattern map before 32", Patched(pattern, 7, 16), false},
        {"pattern data before 84", Patched(pattern, 11, 80), false},
        {"pattern map past the end", Patched(pattern, 5, 0x7F), false},
        {"pattern of 4-bit pixels", EncodePixPat(fourBitPattern), false},
        {"pattern without a colour table", Patched(pattern, 32 + 45, 0), false},  // its offset is below 256
    };
    for (const Case& c : cases) {
        Decoded out;
        const int32_t result = c.isIcon ? DecodeCIcon(&out.image, c.data.data(), c.data.size())
                                        : DecodePixPat(&out.image, c.data.data(), c.data.size());
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(out.image.pixels, nullptr) << c.what;
    }
}

TEST_F(Pictures, PatternsDecodeTheirIndexesAndTable)
{
    const PictImage image = MakeImage(5, 3, 8);
    const Data data = EncodePixPat(image);
    Decoded out;
    ASSERT_EQ(DecodePixPat(&out.image, data.data(), data.size()), 0);
    ExpectSamePixels(image, out.image);
}

TEST_F(Pictures, GetPictureAppliesTheGammaTableOnceAndRawLeavesThePixels)
{
    const PictImage direct = MakeImage(9, 3, 16);
    const PictImage indexed = MakeImage(9, 3, 8);
    const PictImage triples = MakeImage(9, 3, 24);
    ResourceWriter writer;
    const Data directData = EncodePict(direct);
    // Built from iterators and not from a C string, so zero bytes in the picture do not end it.
    Add(&writer, kResTypePict, 128, std::string(directData.begin(), directData.end()));
    const Data indexedData = EncodePict(indexed);
    const Data triplesData = EncodePict(triples);
    Add(&writer, kResTypePict, 129, std::string(indexedData.begin(), indexedData.end()));
    Add(&writer, kResTypePict, 130, std::string(triplesData.begin(), triplesData.end()));
    Add(&writer, kResTypePict, 131, "damaged");
    OpenResources(writer);

    uint8_t saved[kGammaLevels];
    // GammaTable is global, so its contents are put back once the expectations that use the
    // altered table are done.
    std::memcpy(saved, GammaTable, sizeof saved);
    // Neither the identity nor stable when repeated: level 20 becomes 13, and a second pass would
    // make it 9. That is how a table applied twice would be noticed.
    for (int i = 0; i < kGammaLevels; ++i) GammaTable[i] = static_cast<uint8_t>(i / 2 + 3);

    DecodedImage* raw = GetPictureRaw(128);
    DecodedImage* converted = GetPicture(128);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(converted, nullptr);
    // Checked after GetPicture has converted the same resource, so it also shows that the two
    // calls do not share pixels.
    ExpectSamePixels(direct, *raw);
    for (size_t i = 0; i < direct.pixels16.size(); ++i) {
        uint16_t pixel;
        std::memcpy(&pixel, converted->pixels + 2 * i, 2);
        ASSERT_EQ(pixel, GammaMapPixel(direct.pixels16[i])) << i;
    }
    DecodedImage* table = GetPicture(129);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < kColorTableSize; ++i) {
        uint8_t rgb[3];
        ExpectedColour(indexed, i / 3, rgb);
        // Entry i / 3, channel i % 3. An 8-bit level is cut to 5 bits, mapped and scaled back: 100
        // gives level 12, the table turns that into 9, and the result is 72.
        ASSERT_EQ(table->colorTable[i], GammaTable[rgb[i % 3] / 8] * 8) << i;
    }
    DecodedImage* rgb = GetPicture(130);
    ASSERT_NE(rgb, nullptr);
    for (size_t i = 0; i < triples.rgb.size(); ++i) ASSERT_EQ(rgb->pixels[i], GammaTable[triples.rgb[i] / 8] * 8) << i;
    std::memcpy(GammaTable, saved, sizeof saved);

    EXPECT_EQ(GetPicture(131), nullptr) << "damaged";
    EXPECT_EQ(GetPicture(132), nullptr) << "missing";
    KillPicture(raw);
    KillPicture(converted);
    KillPicture(table);
    KillPicture(rgb);
    // Null has to be accepted, since GetPicture returns it for damaged and missing pictures.
    KillPicture(nullptr);
}

// A 16-bit port that a test draws into, filled with one pixel value.
struct Canvas {
    GrafPort* port = nullptr;
    Canvas(int16_t width, int16_t height, int32_t depth, uint16_t fill)
    {
        const Rect rect{0, 0, height, width};
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(NewGWorld(&port, depth, &rect), 0);
        // The fill is a 16-bit value, so ports of another depth skip the loop and keep what
        // NewGWorld put there.
        for (int16_t v = 0; v < height && depth == 16; ++v) {
            for (int16_t h = 0; h < width; ++h) std::memcpy(At(h, v), &fill, 2);
        }
        SetPort(port);
    }
    ~Canvas()
    {
        // Detached first, so the current port does not refer to one that has been disposed of.
        SetPort(nullptr);
        DisposeGWorld(port);
    }
    uint8_t* At(int32_t h, int32_t v) const
    {
        return port->pixMap.baseAddr + v * port->pixMap.rowBytes + h * (port->pixMap.depth / 8);
    }
    uint16_t Pixel(int32_t h, int32_t v) const
    {
        uint16_t pixel;
        std::memcpy(&pixel, At(h, v), 2);
        return pixel;
    }
};

uint16_t To555(const uint8_t* rgb)
{
    // Red goes to bits 10-14, green to 5-9 and blue to 0-4, each losing its low three bits: 255,
    // 0, 0 becomes 0x7C00.
    return static_cast<uint16_t>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3);
}

// The 5:5:5 pixel a decoded image holds at (x, y).
uint16_t ImagePixel(const DecodedImage& image, int32_t x, int32_t y)
{
    const uint8_t* row = image.pixels + y * image.rowBytes;
    if (image.depth == kDepthIndexed) return To555(image.colorTable + row[x] * 3);
    if (image.depth == kDepthRGB) return To555(row + x * 3);
    uint16_t pixel;
    std::memcpy(&pixel, row + x * 2, 2);
    return pixel;
}

TEST_F(Pictures, DrawPictureCopiesEveryDepthIntoA16BitPort)
{
    constexpr uint16_t kFill = 0x1234;
    for (int32_t size : {1, 2, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(size);
        Decoded out;
        ASSERT_EQ(Decode(EncodePict(MakeImage(11, 5, size)), &out), 0);
        Canvas canvas(20, 10, 16, kFill);
        // Same size as the image, 11 by 5, so nothing is scaled and port pixel (h, v) takes image
        // pixel (h - 2, v - 3). The loop visits the whole port to catch writes outside the
        // rectangle.
        const Rect destination{3, 2, 8, 13};
        DrawPicture(&out.image, &destination);
        for (int32_t v = 0; v < 10; ++v) {
            for (int32_t h = 0; h < 20; ++h) {
                const bool inside = v >= 3 && v < 8 && h >= 2 && h < 13;
                ASSERT_EQ(canvas.Pixel(h, v), inside ? ImagePixel(out.image, h - 2, v - 3) : kFill) << h << "," << v;
            }
        }
    }
    // Every copier writes 16-bit pixels: an 8-bit port is left as it was.
    Decoded out;
    ASSERT_EQ(Decode(EncodePict(MakeImage(4, 4, 8)), &out), 0);
    Canvas indexed(8, 8, 8, 0);
    const Rect destination{0, 0, 4, 4};
    DrawPicture(&out.image, &destination);
    for (int32_t v = 0; v < 8; ++v) {
        for (int32_t h = 0; h < 8; ++h) ASSERT_EQ(*indexed.At(h, v), 0);
    }
}

TEST_F(Pictures, PlotCIconLeavesTransparentPixels)
{
    // One step in each channel, not quite black. The table's entry 0 is black, so a transparent
    // pixel drawn by mistake would differ from the fill.
    constexpr uint16_t kFill = 0x0421;
    IconFixture fixture;
    const Data data = EncodeCIcon(fixture.image, fixture.mask);
    Decoded icon;
    ASSERT_EQ(DecodeCIcon(&icon.image, data.data(), data.size()), 0);
    Canvas canvas(6, 2, 16, kFill);
    const Rect destination{0, 0, 2, 6};
    PlotCIcon(&destination, &icon.image);
    for (int32_t v = 0; v < 2; ++v) {
        for (int32_t h = 0; h < 6; ++h) {
            const uint8_t index = icon.image.pixels[v * 6 + h];
            EXPECT_EQ(canvas.Pixel(h, v), index == 0 ? kFill : ImagePixel(icon.image, h, v)) << h << "," << v;
        }
    }
}

TEST_F(Pictures, FillCRectTilesAndCutsTheLastColumnAndRow)
{
    constexpr uint16_t kFill = 0x7FFF;
    const Data data = EncodePixPat(MakeImage(32, 32, 8));
    Decoded pattern;
    ASSERT_EQ(DecodePixPat(&pattern.image, data.data(), data.size()), 0);
    Canvas canvas(120, 60, 16, kFill);
    const Rect rect{5, 7, 55, 107};  // 100 x 50: 4 x 2 tiles, the last 4 wide and 18 high
    FillCRect(&rect, &pattern.image);
    for (int32_t v = 0; v < 60; ++v) {
        for (int32_t h = 0; h < 120; ++h) {
            const bool inside = v >= 5 && v < 55 && h >= 7 && h < 107;
            // Tiling starts at the rectangle's corner and not at the port's origin: column 7 shows
            // pattern column 0, and so does column 39.
            const uint16_t expected = inside ? ImagePixel(pattern.image, (h - 7) % 32, (v - 5) % 32) : kFill;
            ASSERT_EQ(canvas.Pixel(h, v), expected) << h << "," << v;
        }
    }
    // An empty rectangle, and on the line after it a null pattern, are accepted as calls with
    // nothing to draw.
    const Rect empty{5, 7, 5, 107};
    FillCRect(&empty, &pattern.image);
    FillCRect(&rect, nullptr);
}

}  // namespace
