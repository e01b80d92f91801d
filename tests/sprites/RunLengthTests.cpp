/*
 * Checks the run-length encoder and its walkers from both ends: short rows must encode to exact
 * 32-bit tokens, and walking an encoded frame must redraw its opaque pixels and leave the rest
 * alone. Images are generated from text masks, encoded into a handle, copied out and walked with a
 * painting callback, and the canvas is compared with a picture built without the encoder. A stream
 * holds a row token per row, followed by that row's runs, then an end token, with lengths in
 * bytes. A walk returns the stream's size on success and 0 for a damaged or shortened stream.
 */
#include "sprites/RunLength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MMMemoryManager.h"
#include "sprites/EngineErrors.h"

namespace {

class RunLengthTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before its first test, so the tests share one memory manager
    // and each disposes the handles it gets. The budget is set before the manager starts.
    static void SetUpTestSuite()
    {
        MM_SetBudget(16u << 20);
        MM_Start();
    }
};

// Copies the block, so the result stays valid after the handle is disposed; the walking tests
// depend on that.
std::vector<uint8_t> HandleBytes(Handle h)
{
    const auto* data = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(data, data + GetHandleSize(h));
}

// Copies with memcpy because a byte buffer may not be read through a uint32_t pointer. Bytes after
// the last whole word are dropped: 10 bytes give 2 words.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

uint32_t Token(RLEOpcode op, uint32_t count) { return MakeRLEToken(op, count); }

// Builds the word that holds these bytes in memory order, so the comparison does not depend on the
// machine's byte order. Missing bytes become 0: {7, 8, 9} is stored as 7, 8, 9, 0, the padding the
// encoder must write.
uint32_t DataWord(std::vector<uint8_t> bytes)
{
    bytes.resize(4, 0);
    uint32_t word;
    std::memcpy(&word, bytes.data(), 4);
    return word;
}

// A picture drawn by the walker: every reported byte lands in the canvas.
struct Canvas {
    int32_t widthBytes;
    std::vector<uint8_t> bytes;
};

// Writes without any bounds check, so it relies on the walker to report only bytes inside the
// frame and the clip. Any opcode other than copy is painted as a fill; a skip that was reported
// would therefore spoil the expected picture.
void Paint(const RLERun& run, void* context)
{
    auto* canvas = static_cast<Canvas*>(context);
    uint8_t* row = canvas->bytes.data() + run.row * canvas->widthBytes;
    for (int32_t i = 0; i < run.count; ++i) {
        const int32_t x = run.x + i;
        // Copy data is indexed from the start of the reported run, fill data from the byte's place
        // in the row. A fill clipped at its left thus keeps its pattern in step: a run starting at
        // x = 6 begins with byte 2 of the word.
        row[x] = run.opcode == kRLECopy ? run.data[i] : run.data[x & 3];
    }
}

TEST_F(RunLengthTest, EncodesRowsAsExactTokenStreams)
{
    struct Case {
        const char* name;
        int16_t depth;
        std::vector<uint8_t> pixels;
        // Zero means opaque. Any nonzero byte within a pixel makes the whole pixel transparent.
        std::vector<uint8_t> mask;  // one row
        std::vector<uint32_t> expected;
    };
    // A row token counts the bytes that follow it in its row. In the first case that is 4 for the
    // skip, 4 for the copy and 4 for its data, so 12. Skip and copy counts are in bytes too, so
    // one 16-bit pixel is 2. A copy keeps its true count of 3 even when its data is padded to 4,
    // and transparent pixels at the end of a row get no token.
    const std::vector<Case> cases = {
        {"16-bit transparent, opaque, opaque, transparent",
         16,
         {1, 1, 0xAA, 0xBB, 0xCC, 0xDD, 2, 2},
         {9, 9, 0, 0, 0, 0, 9, 9},
         {Token(kRLERow, 12), Token(kRLESkip, 2), Token(kRLECopy, 4), DataWord({0xAA, 0xBB, 0xCC, 0xDD}),
          Token(kRLEEnd, 0)}},
        {"8-bit three opaque pixels get one padding byte",
         8,
         {7, 8, 9},
         {0, 0, 0},
         {Token(kRLERow, 8), Token(kRLECopy, 3), DataWord({7, 8, 9}), Token(kRLEEnd, 0)}},
        {"a 16-bit pixel with only its low mask byte set is transparent",
         16,
         {5, 5, 6, 6},
         {0, 1, 0, 0},
         {Token(kRLERow, 12), Token(kRLESkip, 2), Token(kRLECopy, 2), DataWord({6, 6}), Token(kRLEEnd, 0)}},
        {"32-bit copy, skip, copy",
         32,
         {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8},
         {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         {Token(kRLERow, 20), Token(kRLECopy, 4), DataWord({1, 2, 3, 4}), Token(kRLESkip, 4), Token(kRLECopy, 4),
          DataWord({5, 6, 7, 8}), Token(kRLEEnd, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle h = nullptr;
        // Each case is a single row without padding, so one number serves as both the row stride
        // and the width.
        const auto width = static_cast<int32_t>(c.pixels.size());
        ASSERT_EQ(EncodeRLE(c.pixels.data(), c.mask.data(), width, width, 1, c.depth, &h), kSpriteNoError);
        EXPECT_EQ(Words(HandleBytes(h)), c.expected);
        DisposeHandle(h);
    }
}

TEST_F(RunLengthTest, TransparentFrameIsEmptyRowsAndAnEnd)
{
    const uint8_t pixels[4] = {1, 2, 3, 4};
    const uint8_t mask[4] = {1, 1, 1, 1};
    Handle h = nullptr;
    ASSERT_EQ(EncodeRLE(pixels, mask, 2, 2, 2, 8, &h), kSpriteNoError);
    // A fully transparent row is a row token of length 0 with no skip after it, so this 2 by 2
    // frame takes three words.
    EXPECT_EQ(Words(HandleBytes(h)), (std::vector<uint32_t>{Token(kRLERow, 0), Token(kRLERow, 0), Token(kRLEEnd, 0)}));
    DisposeHandle(h);
}

TEST_F(RunLengthTest, RejectsBadArguments)
{
    const uint8_t bytes[8] = {};
    struct Case {
        int32_t width;
        int32_t rows;
        int16_t depth;
    };
    // Three cases have a depth other than 8, 16 or 32, and three have an empty or negative size.
    // In each the other values are acceptable, so the refusal has a single cause.
    for (const Case& c :
         {Case{4, 1, 12}, Case{4, 1, 0}, Case{4, 1, 24}, Case{0, 1, 8}, Case{4, 0, 8}, Case{-4, 1, 8}}) {
        Handle h = nullptr;
        EXPECT_EQ(EncodeRLE(bytes, bytes, 8, c.width, c.rows, c.depth, &h), kSpriteBadArgument)
            << c.width << "x" << c.rows << " depth " << c.depth;
        // A refused call must leave the handle null, so the caller has nothing to dispose.
        EXPECT_EQ(h, nullptr);
    }
}

// Masks drawn as text: '#' opaque, '.' transparent, one string per row.
struct MaskCase {
    const char* name;
    std::vector<std::string> rows;
};

// The strings of one mask must have equal length, because the image width is taken from the first.
// The truncation test picks "holes" by its index, 2, so the order matters.
const std::vector<MaskCase> kMasks = {
    {"empty", {".....", ".....", "....."}}, {"full", {"#####", "#####", "#####"}},
    {"holes", {"#.#.#", "##.##", ".###."}}, {"single pixel", {".....", "..#..", "....."}},
    {"edges", {"#...#", "#...#", "#####"}}, {"one column", {"#", ".", "#"}},
};

struct Image {
    int32_t widthBytes;
    int32_t rows;
    int32_t rowBytes;  // wider than the row, so that the encoder must honour it
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;
};

Image MakeImage(const MaskCase& mc, int32_t pixelBytes)
{
    Image image;
    image.rows = static_cast<int32_t>(mc.rows.size());
    image.widthBytes = static_cast<int32_t>(mc.rows[0].size()) * pixelBytes;
    // The 4 extra bytes per row keep a mask of 0, which means opaque. An encoder that ran on past
    // the row's width would emit them as pixels and fail the comparison.
    image.rowBytes = image.widthBytes + 4;
    image.pixels.assign(static_cast<size_t>(image.rowBytes * image.rows), 0);
    image.mask.assign(image.pixels.size(), 0);
    for (int32_t y = 0; y < image.rows; ++y) {
        for (int32_t b = 0; b < image.widthBytes; ++b) {
            const size_t at = static_cast<size_t>(y * image.rowBytes + b);
            // Distinct for each byte of the image: with at most 20 bytes per row, the rows hold 1
            // to 20, 32 to 51 and 63 to 82. A byte from the wrong place is noticed, and none
            // equals the canvas filler 0xEE.
            image.pixels[at] = static_cast<uint8_t>(1 + y * 31 + b);
            // Transparency set in only one byte of a pixel must still count.
            const bool opaque = mc.rows[y][b / pixelBytes] == '#';
            // At depth 32 a transparent pixel gets the mask bytes 0, 0, 0, 0x80, and at depth 8
            // its single byte is 0x80.
            image.mask[at] = (!opaque && b % pixelBytes == pixelBytes - 1) ? 0x80 : 0;
        }
    }
    return image;
}

// What a blit of the image clipped to the rectangle must leave on a canvas
// filled with 0xEE: drawn pixel by pixel from the image and its mask.
std::vector<uint8_t> Reference(const Image& image, const MaskCase& mc, int32_t pixelBytes, int32_t top, int32_t left,
                               int32_t bottom, int32_t right)
{
    std::vector<uint8_t> canvas(static_cast<size_t>(image.widthBytes * image.rows), 0xEE);
    // The clip is cut to the image first. For top -5 and bottom 1 this leaves row 0, and a clip
    // with equal top and bottom leaves nothing.
    for (int32_t y = std::max(top, 0); y < std::min(bottom, image.rows); ++y) {
        for (int32_t b = std::max(left, 0); b < std::min(right, image.widthBytes); ++b) {
            if (mc.rows[y][b / pixelBytes] == '#') {
                // The canvas rows are packed while the image rows carry padding, so the two sides
                // use different strides.
                canvas[static_cast<size_t>(y * image.widthBytes + b)] =
                    image.pixels[static_cast<size_t>(y * image.rowBytes + b)];
            }
        }
    }
    return canvas;
}

TEST_F(RunLengthTest, WalkingAnEncodedFrameRedrawsItsOpaquePixels)
{
    struct Clip {
        int32_t top, left, bottom, right;  // left and right in pixels
    };
    const std::vector<Clip> clips = {
        {0, 0, 99, 99},  // unclipped extent
        {1, 1, 2, 4},    // inside
        {-5, -5, 1, 2},  // off the top left
        {2, 3, 9, 9},    // off the bottom right
        {1, 0, 1, 5},    // no rows
        {0, 2, 3, 2},    // no columns
    };
    for (const int16_t depth : {8, 16, 32}) {
        const int32_t pixelBytes = depth / 8;
        for (const MaskCase& mc : kMasks) {
            SCOPED_TRACE(std::string(mc.name) + " at depth " + std::to_string(depth));
            const Image image = MakeImage(mc, pixelBytes);
            Handle h = nullptr;
            ASSERT_EQ(EncodeRLE(image.pixels.data(), image.mask.data(), image.rowBytes, image.widthBytes, image.rows,
                                depth, &h),
                      kSpriteNoError);
            // The bytes are copied out first, so the handle can be released before any walk.
            const std::vector<uint8_t> stream = HandleBytes(h);
            DisposeHandle(h);

            Canvas whole{image.widthBytes,
                         std::vector<uint8_t>(static_cast<size_t>(image.widthBytes * image.rows), 0xEE)};
            // Returning the full size shows that the walk went through the rows and the end token,
            // not merely that it painted the right bytes.
            EXPECT_EQ(WalkRLEFrame(stream.data(), stream.size(), image.widthBytes, image.rows, Paint, &whole),
                      stream.size());
            EXPECT_EQ(whole.bytes, Reference(image, mc, pixelBytes, 0, 0, image.rows, image.widthBytes));

            for (const Clip& clip : clips) {
                SCOPED_TRACE("clip " + std::to_string(clip.top) + "," + std::to_string(clip.left) + "," +
                             std::to_string(clip.bottom) + "," + std::to_string(clip.right));
                Canvas part{image.widthBytes,
                            std::vector<uint8_t>(static_cast<size_t>(image.widthBytes * image.rows), 0xEE)};
                // The walker clips in bytes, while the table is in pixels so that it serves all
                // three depths. Pixels 1 to 4 become bytes 2 to 8 at depth 16.
                const int32_t left = clip.left * pixelBytes;
                const int32_t right = clip.right * pixelBytes;
                // The full size is expected even from clips that paint nothing: clipping limits
                // what is reported, not how much of the stream is read and checked.
                EXPECT_EQ(WalkRLEFrameClipped(stream.data(), stream.size(), image.widthBytes, image.rows, clip.top,
                                              left, clip.bottom, right, Paint, &part),
                          stream.size());
                EXPECT_EQ(part.bytes, Reference(image, mc, pixelBytes, clip.top, left, clip.bottom, right));
            }
        }
    }
}

TEST_F(RunLengthTest, FillRunsRepeatTheirWordAndClipOnByteOffsets)
{
    // 8 bytes wide, one row: skip 1, fill 6 with 16-bit pixel 0x1234 twice.
    uint32_t fillWord;
    const uint8_t pattern[4] = {0x34, 0x12, 0x34, 0x12};
    std::memcpy(&fillWord, pattern, 4);
    // The row token's 12 covers the skip token, the fill token and its word. Skip 2 and fill 6
    // together make the 8 bytes of the row.
    const std::vector<uint32_t> words = {Token(kRLERow, 12), Token(kRLESkip, 2), Token(kRLEFill, 6), fillWord,
                                         Token(kRLEEnd, 0)};
    std::vector<uint8_t> stream(words.size() * 4);
    std::memcpy(stream.data(), words.data(), stream.size());

    Canvas canvas{8, std::vector<uint8_t>(8, 0)};
    // The clip starts at byte 4, inside the fill that covers bytes 2 to 7. Bytes 2 and 3 must stay
    // 0, and byte 4 must start with 0x34, the first byte of a pixel.
    EXPECT_EQ(WalkRLEFrameClipped(stream.data(), stream.size(), 8, 1, 0, 4, 1, 8, Paint, &canvas), stream.size());
    EXPECT_EQ(canvas.bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0x34, 0x12, 0x34, 0x12}));
}

TEST_F(RunLengthTest, MalformedStreamsStopInsideTheirBlock)
{
    const uint32_t pad = DataWord({1, 2, 3});
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
    };
    // Each stream breaks a rule against a frame 8 bytes wide and 2 rows high. Skips of 6 and 3
    // reach byte 9, past the edge. A row length of 4 covers just the copy token, so its data lies
    // outside the row even though it is still inside the block. A third row token is refused
    // although it is empty.
    const std::vector<Case> cases = {
        {"no end token", {Token(kRLERow, 0)}},
        {"empty", {}},
        {"run token where a row token belongs", {Token(kRLECopy, 3), pad, Token(kRLEEnd, 0)}},
        {"invalid opcode in a row", {Token(kRLERow, 4), Token(static_cast<RLEOpcode>(5), 1), Token(kRLEEnd, 0)}},
        {"row longer than the block", {Token(kRLERow, 400), Token(kRLESkip, 1)}},
        {"row length not whole words", {Token(kRLERow, 6), Token(kRLESkip, 1), Token(kRLEEnd, 0)}},
        {"copy data past the row", {Token(kRLERow, 4), Token(kRLECopy, 3), pad, Token(kRLEEnd, 0)}},
        {"fill word past the block", {Token(kRLERow, 8), Token(kRLEFill, 2)}},
        {"run past the right edge", {Token(kRLERow, 8), Token(kRLESkip, 6), Token(kRLESkip, 3), Token(kRLEEnd, 0)}},
        {"huge copy count", {Token(kRLERow, 8), Token(kRLECopy, 0xFFFFFF), pad, Token(kRLEEnd, 0)}},
        {"more rows than the frame", {Token(kRLERow, 0), Token(kRLERow, 0), Token(kRLERow, 0), Token(kRLEEnd, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly sized so that the sanitizer sees any read past the end.
        std::vector<uint8_t> stream(c.words.size() * 4);
        // An empty vector may return a null pointer, which memcpy does not accept even for a size
        // of 0.
        if (!stream.empty()) std::memcpy(stream.data(), c.words.data(), stream.size());
        Canvas canvas{8, std::vector<uint8_t>(16, 0)};
        // Zero is the sign of refusal. The canvas is not compared, so these cases say nothing
        // about runs painted before the fault was found.
        EXPECT_EQ(WalkRLEFrame(stream.data(), stream.size(), 8, 2, Paint, &canvas), 0u);
    }
}

TEST_F(RunLengthTest, EveryTruncationOfAValidStreamIsRefused)
{
    const Image image = MakeImage(kMasks[2], 2);
    Handle h = nullptr;
    ASSERT_EQ(EncodeRLE(image.pixels.data(), image.mask.data(), image.rowBytes, image.widthBytes, image.rows, 16, &h),
              kSpriteNoError);
    const std::vector<uint8_t> stream = HandleBytes(h);
    DisposeHandle(h);
    // Covers each shorter length from 0 up, including those that split a token or its data. The
    // full length is left out because that stream is valid.
    for (size_t size = 0; size < stream.size(); ++size) {
        // A separate vector of the exact size, so a read past the cut leaves the vector instead of
        // finding the rest of the valid stream.
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(size));
        Canvas canvas{image.widthBytes, std::vector<uint8_t>(static_cast<size_t>(image.widthBytes * image.rows), 0)};
        EXPECT_EQ(WalkRLEFrame(cut.data(), cut.size(), image.widthBytes, image.rows, Paint, &canvas), 0u)
            << "size " << size;
    }
}

}  // namespace
