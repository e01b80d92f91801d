// The block row copier: every row length takes a different mix of moves, so
// each length must copy exactly its bytes and touch nothing beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolbox/RowCopy.h"

namespace {

constexpr ptrdiff_t kStride = 1100;
constexpr int32_t kRows = 3;

std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

TEST(CopyRowBlock, CopiesEveryRowLengthExactly)
{
    const std::vector<uint8_t> source = Pattern(kStride * kRows, 1);
    // Lengths around each change of move size, odd starts, and a long row.
    for (size_t bytes :
         {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{15}, size_t{16},
          size_t{17}, size_t{31}, size_t{32}, size_t{33}, size_t{84}, size_t{512}, size_t{513}, size_t{1000}}) {
        for (size_t start : {size_t{0}, size_t{3}}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes from " << start);
            std::vector<uint8_t> destination = Pattern(kStride * kRows, 2);
            std::vector<uint8_t> expected = destination;
            for (int32_t row = 0; row < kRows; ++row) {
                for (size_t i = 0; i < bytes; ++i) {
                    expected[row * kStride + start + i] = source[row * kStride + 1 + i];
                }
            }
            CopyRowBlock(destination.data() + start, kStride, RowBlock{source.data() + 1, kStride}, kRows, bytes);
            EXPECT_EQ(destination, expected);
        }
    }
}

TEST(RowBlocksMeet, SpansThatShareAByteMeet)
{
    std::vector<uint8_t> buffer(4000);
    const uint8_t* base = buffer.data();
    struct Case {
        ptrdiff_t a;
        ptrdiff_t b;
        bool meet;
    };
    // Two rows of 100 bytes, 1000 apart: the spans are [a, a + 1100).
    for (const Case c : {Case{0, 1100, false}, Case{0, 1099, true}, Case{1100, 0, false}, Case{0, 0, true},
                         Case{0, 200, true}, Case{2000, 50, false}}) {
        EXPECT_EQ(RowBlocksMeet(RowBlock{base + c.a, 1000}, RowBlock{base + c.b, 1000}, 2, 100), c.meet)
            << c.a << " and " << c.b;
    }
    EXPECT_FALSE(RowBlocksMeet(RowBlock{base, 1000}, RowBlock{base, 1000}, 0, 100));
}

}  // namespace
