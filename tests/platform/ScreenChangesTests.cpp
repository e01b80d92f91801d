#include "platform/ScreenChanges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 300;  // compared in blocks of 64 pixels, the last of 44
constexpr int32_t kHeight = 60;

struct Change {
    int32_t x, y, byte;  // the byte of the pixel that changes
};

struct Found {
    int32_t x, y, width, height;
};

// Rows wider than the picture, as a port's may be: what lies past the
// picture's width is never compared.
struct Frames {
    int32_t bytesPerPixel;
    int32_t rowBytes;
    std::vector<uint8_t> frame;
    std::vector<uint8_t> shown;

    explicit Frames(int32_t bytes)
        : bytesPerPixel(bytes), rowBytes(kWidth * bytes + 6),
          frame(static_cast<size_t>(rowBytes) * kHeight, 0x11), shown(frame)
    {
    }

    uint8_t& At(const Change& c) { return frame[static_cast<size_t>(c.y * rowBytes + c.x * bytesPerPixel + c.byte)]; }

    std::vector<Found> Find(int32_t capacity)
    {
        std::vector<HostRect> rects(static_cast<size_t>(capacity));
        const int32_t count = FindChangedRects(frame.data(), shown.data(), rowBytes, kWidth, kHeight, bytesPerPixel,
                                               rects.data(), capacity);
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

void PrintTo(const Found& f, std::ostream* out) { *out << f.x << "," << f.y << " " << f.width << "x" << f.height; }

TEST(FindChangedRects, CoversEveryChangedPixelAndLeavesShownEqualToTheFrame)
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
        {"one pixel, itself", 2, 4, {{7, 9, 0}}, {{7, 9, 1, 1}}},
        {"the last byte of a pixel", 4, 4, {{70, 3, 3}}, {{70, 3, 1, 1}}},
        {"the first and last pixels of a block", 2, 4, {{64, 5, 1}, {127, 5, 0}}, {{64, 5, 64, 1}}},
        {"changes a block apart are one piece", 1, 4, {{40, 0, 0}, {105, 0, 0}}, {{40, 0, 66, 1}}},
        {"changes further apart are not", 1, 4, {{40, 0, 0}, {106, 0, 0}}, {{40, 0, 1, 1}, {106, 0, 1, 1}}},
        {"pieces far apart in a row are not", 2, 4, {{0, 59, 1}, {299, 59, 0}}, {{0, 59, 1, 1}, {299, 59, 1, 1}}},
        {"rows a few apart share a rectangle", 2, 4, {{10, 20, 0}, {70, 28, 1}}, {{10, 20, 61, 9}}},
        {"rows far apart do not", 2, 4, {{10, 20, 0}, {70, 30, 1}}, {{10, 20, 1, 1}, {70, 30, 1, 1}}},
        {"past the capacity a change goes where it adds least",
         2,
         2,
         {{1, 0, 0}, {2, 20, 0}, {290, 40, 0}, {130, 59, 0}},
         {{1, 0, 1, 1}, {2, 20, 289, 40}}},
    };
    for (const Case& c : cases) {
        Frames f(c.bytesPerPixel);
        // Beyond the picture's width the rows differ, and that is no change.
        for (int32_t y = 0; y < kHeight; ++y) f.frame[static_cast<size_t>(y * f.rowBytes + f.rowBytes - 1)] = 0x99;
        for (const Change& change : c.changes) f.At(change) = 0x42;
        EXPECT_EQ(f.Find(c.capacity), c.expected) << c.what;
        for (int32_t y = 0; y < kHeight; ++y) {
            const size_t row = static_cast<size_t>(y * f.rowBytes);
            EXPECT_EQ(std::memcmp(f.frame.data() + row, f.shown.data() + row, size_t(kWidth) * c.bytesPerPixel), 0)
                << c.what << ", row " << y;
        }
        EXPECT_TRUE(f.Find(c.capacity).empty()) << c.what << ": found again";
    }
}

}  // namespace
