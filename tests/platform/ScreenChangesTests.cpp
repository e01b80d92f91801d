/*
 * Checks that pixels changed in a frame come back as the right rectangles, one block wide and one
 * row high at the least. Each test fills a frame, takes prints of it as the starting point,
 * changes bytes in place and then asks for the changed rectangles. The prints live beside the
 * frame and carry over from one search to the next, so a search reports only what changed since
 * the one before. The tests cover the merging of rectangles, changes that a weak print would miss,
 * and random noise.
 */
#include "platform/ScreenChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 300;  // fingerprinted in blocks of 64 pixels, the last of 44
constexpr int32_t kHeight = 60;

struct Change {
    int32_t x, y, byte;  // the byte of the pixel that changes
};

struct Found {
    int32_t x, y, width, height;
};

// Rows wider than the picture, as a port's may be: what lies past the
// picture's width is never looked at.
struct Frames {
    int32_t bytesPerPixel;
    int32_t rowBytes;
    // Sized from rowBytes, so it must stay declared after it: members are initialized in the order
    // of declaration.
    std::vector<uint8_t> frame;
    ScreenPrints prints;

    explicit Frames(int32_t bytes)
        : bytesPerPixel(bytes), rowBytes(kWidth * bytes + 6), frame(static_cast<size_t>(rowBytes) * kHeight, 0x11)
    {
    }

    // Coordinates aren't checked: an x past the width lands in the row's spare bytes or in the
    // next row.
    uint8_t& At(int32_t x, int32_t y, int32_t byte)
    {
        return frame[static_cast<size_t>(y * rowBytes + x * bytesPerPixel + byte)];
    }

    // Sets the prints that the next Find compares with, so it has to run before the first Find.
    void Show() { TakeScreenPrints(frame.data(), rowBytes, kWidth, kHeight, bytesPerPixel, prints); }

    std::vector<Found> Find(int32_t capacity)
    {
        std::vector<HostRect> rects(static_cast<size_t>(capacity));
        const int32_t count = FindChangedRects(frame.data(), rowBytes, prints, rects.data(), capacity);
        std::vector<Found> found;
        for (int32_t i = 0; i < count; ++i) {
            const HostRect& r = rects[static_cast<size_t>(i)];
            found.push_back({r.x, r.y, r.width, r.height});
        }
        return found;
    }
};

bool operator==(const Found& a, const Found& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// Found. A failure then shows a rectangle as "0,9 64x1".
void PrintTo(const Found& f, std::ostream* out) { *out << f.x << "," << f.y << " " << f.width << "x" << f.height; }

TEST(FindChangedRects, CoversTheBlocksOfEveryChangedPixelOnce)
{
    struct Case {
        const char* what;
        int32_t bytesPerPixel;
        int32_t capacity;
        std::vector<Change> changes;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"nothing changed", 2, 4, {}, {}},
        {"one pixel, its block", 2, 4, {{7, 9, 0}}, {{0, 9, 64, 1}}},
        {"the last byte of a pixel", 4, 4, {{70, 3, 3}}, {{64, 3, 64, 1}}},
        {"the last pixel of a row, in the short last block", 1, 4, {{299, 12, 0}}, {{256, 12, 44, 1}}},
        {"the last pixel of the last row", 2, 4, {{299, 59, 1}}, {{256, 59, 44, 1}}},
        {"blocks a block apart are one piece", 1, 4, {{40, 0, 0}, {140, 0, 0}}, {{0, 0, 192, 1}}},
        {"blocks further apart are not", 1, 4, {{40, 0, 0}, {200, 0, 0}}, {{0, 0, 64, 1}, {192, 0, 64, 1}}},
        {"rows a few apart share a rectangle", 2, 4, {{10, 20, 0}, {70, 28, 1}}, {{0, 20, 128, 9}}},
        {"rows far apart do not", 2, 4, {{10, 20, 0}, {70, 30, 1}}, {{0, 20, 64, 1}, {64, 30, 64, 1}}},
        {"past the capacity a change goes where it adds least",
         2,
         2,
         {{1, 0, 0}, {2, 20, 0}, {290, 40, 0}, {130, 59, 0}},
         {{0, 0, 64, 1}, {0, 20, 300, 40}}},
    };
    // The case with capacity 2 shows the merging: rows 0 and 20 take both rectangles. Row 40 would
    // stretch the first to 300x41 but the second only to 300x21, so it joins the second, and row
    // 59 then grows that one to 300x40.
    for (const Case& c : cases) {
        Frames f(c.bytesPerPixel);
        f.Show();
        // Beyond the picture's width the rows differ, and that is no change.
        for (int32_t y = 0; y < kHeight; ++y) f.frame[static_cast<size_t>(y * f.rowBytes + f.rowBytes - 1)] = 0x99;
        for (const Change& change : c.changes) f.At(change.x, change.y, change.byte) = 0x42;
        EXPECT_EQ(f.Find(c.capacity), c.expected) << c.what;
        // The first search has brought the prints up to date, so the same frame now holds no
        // change.
        EXPECT_TRUE(f.Find(c.capacity).empty()) << c.what << ": found again";
    }
}

// Changes that a print blind to where a word sits, or that adds words up
// plainly, would miss: each is found in its block, and the block shown before
// is found again when it comes back.
TEST(FindChangedRects, FindsChangesThatKeepTheBlocksWordsOrTheirSum)
{
    struct Case {
        const char* what;
        void (*draw)(Frames& f, int32_t step);  // the frame at step 1, 2, 3, over step 0's
    };
    const Case cases[] = {
        {"a word of sprite moved by two words over a plain background, and back",
         [](Frames& f, int32_t step) {
             // Clears the whole block first, so that the sprite's old place is wiped. At 2 bytes a
             // pixel the 4 pixels fill 8 bytes, and the step of 8 pixels moves them by 16.
             for (int32_t x = 64; x < 128; ++x) f.At(x, 5, 0) = f.At(x, 5, 1) = 0x11;
             for (int32_t i = 0; i < 4; ++i) f.At(72 + (step % 2) * 8 + i, 5, 0) = static_cast<uint8_t>(0x30 + i);
         }},
        {"one pixel up and one down at the same place of another word",
         [](Frames& f, int32_t step) {
             // Bytes 8 and 24 of the block go to 0x12 and 0x10 on odd steps, so a plain sum of its
             // words stays the same.
             f.At(68, 5, 0) = static_cast<uint8_t>(0x11 + step % 2);
             f.At(76, 5, 0) = static_cast<uint8_t>(0x11 - step % 2);
         }},
        {"the spare top bit of two pixels",
         [](Frames& f, int32_t step) {
             // These are bytes 7 and 15 of the block, the top bytes of two little-endian 64-bit
             // words. Flipping bit 63 in both adds 2^63 twice, which wraps to 0 in a 64-bit sum.
             const uint8_t top = step % 2 == 1 ? 0x91 : 0x11;
             f.At(67, 5, 1) = f.At(71, 5, 1) = top;
         }},
        {"a row changed back to what was shown two frames ago",
         [](Frames& f, int32_t step) {
             // The values 64 to 127 never equal 0x11, so every pixel of the block differs between
             // odd and even steps.
             for (int32_t x = 64; x < 128; ++x) f.At(x, 5, 0) = static_cast<uint8_t>(step % 2 == 1 ? x : 0x11);
         }},
    };
    for (const Case& c : cases) {
        Frames f(2);
        c.draw(f, 0);
        f.Show();
        // Step 2 draws the frame of step 0 again, which counts as a change only if the search at
        // step 1 replaced the prints.
        for (int32_t step = 1; step <= 3; ++step) {
            c.draw(f, step);
            EXPECT_EQ(f.Find(4), (std::vector<Found>{{64, 5, 64, 1}})) << c.what << ", step " << step;
        }
    }
}

// Changes of one or two pixels anywhere in frames of noise, at every depth:
// none goes unseen.
TEST(FindChangedRects, NoChangeOfRandomFramesGoesUnseen)
{
    // The fixed seed makes a failing trial come up again on the next run.
    std::mt19937 random(7);
    for (const int32_t bytes : {1, 2, 4}) {
        Frames f(bytes);
        for (uint8_t& byte : f.frame) byte = static_cast<uint8_t>(random());
        f.Show();
        for (int32_t trial = 0; trial < 2000; ++trial) {
            const int32_t x = static_cast<int32_t>(random() % kWidth);
            const int32_t y = static_cast<int32_t>(random() % kHeight);
            // The mask is 1 to 255, never 0, so the byte is sure to change.
            f.At(x, y, static_cast<int32_t>(random() % bytes)) ^= static_cast<uint8_t>(1 + random() % 255);
            // And maybe another pixel of the same block.
            const int32_t block = x / kScreenBlockPixels * kScreenBlockPixels;
            // The last block starts at 256 and has 44 pixels, so a pick such as 310 is pulled back
            // to 299.
            const int32_t other = std::min(block + static_cast<int32_t>(random() % kScreenBlockPixels), kWidth - 1);
            // Skipped for the same pixel, where the addition could undo the change just made.
            // Adding 0 leaves a single changed pixel.
            if (other != x) f.At(other, y, 0) += static_cast<uint8_t>(random() % 3);
            const std::vector<Found> found = f.Find(kMaxChangedRects);
            // Stops the test here on a wrong count, as front() below needs an element.
            ASSERT_EQ(found.size(), 1u) << bytes << " bytes, trial " << trial;
            EXPECT_EQ(found.front(), (Found{block, y, std::min(kScreenBlockPixels, kWidth - block), 1}))
                << bytes << " bytes, trial " << trial;
        }
    }
}

}  // namespace
