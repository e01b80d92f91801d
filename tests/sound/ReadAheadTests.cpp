#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "sound/ReadAhead.h"
#include "tests/sound/TrackFolder.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kSlot = 20;

class ReadAheadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MM_Start(); }
    TrackFolder folder{"readahead", kSlot};

    // Takes spans of at most max until length bytes are had or time runs out,
    // checking that each lies inside the ring.
    static std::vector<uint8_t> Drain(ReadAheadStream* stream, size_t length, uint32_t max)
    {
        std::vector<uint8_t> got;
        for (int wait = 0; got.size() < length && wait < 5000;) {
            uint32_t n = 0;
            const uint8_t* span = ReadAhead_GetSpan(stream, &n, max);
            if (span == nullptr) {
                EXPECT_EQ(n, 0u);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++wait;
                continue;
            }
            EXPECT_LE(n, max);
            EXPECT_GE(span, stream->ring);
            EXPECT_LE(span + n, stream->ring + stream->ringSize) << "a span runs past the ring's end";
            got.insert(got.end(), span, span + n);
        }
        return got;
    }
};

TEST(ReadAheadPowers, RoundUpPow2)
{
    const uint32_t powers[][2] = {{0, 0},
                                  {1, 1},
                                  {2, 2},
                                  {3, 4},
                                  {4096, 4096},
                                  {4097, 8192},
                                  {0x40000000, 0x40000000},
                                  {0x40000001, 0x80000000},
                                  {0xFFFFFFFF, 0x80000000}};
    for (const auto& p : powers) EXPECT_EQ(RoundUpPow2(p[0]), p[1]) << p[0];
}

TEST_F(ReadAheadTest, AFileReadThroughSpansComesBackWhole)
{
    // Many times round a small ring, ending inside a block; odd maximums make
    // spans that stop inside blocks.
    const std::vector<uint8_t> file = Noise(37 * 256 + 100, 1);
    folder.Write("data.bin", file);
    for (const uint32_t max : {256u, 100u, 5000u}) {
        ReadAheadStream* stream = ReadAhead_Open("20:data.bin", 3, 200);  // 4 blocks of 256
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->blockCount, 4u);
        EXPECT_EQ(stream->blockSize, 256u);
        EXPECT_EQ(stream->fileSize, file.size());
        ReadAhead_Reset(stream, 0);
        EXPECT_EQ(Drain(stream, file.size(), max), file) << "max " << max;

        // At the end: nothing more, and the reader has stopped asking.
        EXPECT_EQ(ReadAhead_HasMore(stream), 0);
        uint32_t n = 7;
        EXPECT_EQ(ReadAhead_GetSpan(stream, &n, max), nullptr);
        EXPECT_EQ(n, 0u);
        ReadAhead_Close(stream);
    }
}

TEST_F(ReadAheadTest, ASpanStopsAtTheRingsEnd)
{
    folder.Write("big.bin", Noise(40 * 4096, 2));
    ReadAheadStream* stream = ReadAhead_Open("20:big.bin", 32, 4096);
    ASSERT_NE(stream, nullptr);
    // Opened paused, the reader leaves the positions alone: place the consumer
    // in the last block with the reader wrapped round to block 2.
    stream->readBlock = 31;
    stream->readOffset = 100;
    stream->writeBlock.store(2);
    uint32_t n = 0;
    uint8_t* span = ReadAhead_GetSpan(stream, &n, 0xFFFFFFFF);
    EXPECT_EQ(span, stream->ring + 31 * 4096 + 100);
    EXPECT_EQ(n, 4096u - 100);
    // The next span starts the ring again and runs up to the write block.
    span = ReadAhead_GetSpan(stream, &n, 0xFFFFFFFF);
    EXPECT_EQ(span, stream->ring);
    EXPECT_EQ(n, 2u * 4096);
    EXPECT_EQ(stream->consumerPosition, 4096u - 100);
    ReadAhead_Close(stream);
}

TEST_F(ReadAheadTest, ResetStartsAtThePositionAndPauseHaltsTheReader)
{
    const std::vector<uint8_t> file = Noise(10 * 512, 3);
    folder.Write("seek.bin", file);
    ReadAheadStream* stream = ReadAhead_Open("20:seek.bin", 4, 512);
    ASSERT_NE(stream, nullptr);

    // Opened paused: nothing is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(ReadAhead_HasMore(stream), 0);
    EXPECT_EQ(ReadAhead_GetSpan(stream, nullptr, 512), nullptr);
    EXPECT_EQ(stream->fillPosition.load(), 0u);

    ReadAhead_Reset(stream, 1000);
    EXPECT_EQ(ReadAhead_HasMore(stream), 1);
    const std::vector<uint8_t> tail(file.begin() + 1000, file.end());
    EXPECT_EQ(Drain(stream, tail.size(), 512), tail);

    // Back to an earlier place, read a little, then pause: the reader stops
    // where it stands.
    ReadAhead_Reset(stream, 300);
    EXPECT_EQ(Drain(stream, 100, 100), std::vector<uint8_t>(file.begin() + 300, file.begin() + 400));
    ReadAhead_Pause(stream);
    EXPECT_EQ(ReadAhead_HasMore(stream), 0);
    const uint32_t fill = stream->fillPosition.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(stream->fillPosition.load(), fill);
    ReadAhead_Close(stream);
}

TEST_F(ReadAheadTest, OpeningFailsCleanly)
{
    folder.Write("x.bin", Noise(10, 4));
    EXPECT_EQ(ReadAhead_Open("20:missing.bin", 32, 4096), nullptr);
    EXPECT_EQ(ReadAhead_Open("20:x.bin", 0, 4096), nullptr);
    EXPECT_EQ(ReadAhead_Open("20:x.bin", 32, 0), nullptr);
    ReadAhead_Close(nullptr);
    EXPECT_EQ(ReadAhead_HasMore(nullptr), 0);
    ReadAhead_Pause(nullptr);
    ReadAhead_Reset(nullptr, 0);
}

TEST_F(ReadAheadTest, AnEmptyFileHasNothingToGive)
{
    folder.Write("empty.bin", {});
    ReadAheadStream* stream = ReadAhead_Open("20:empty.bin", 4, 64);
    ASSERT_NE(stream, nullptr);
    ReadAhead_Reset(stream, 0);
    EXPECT_EQ(ReadAhead_HasMore(stream), 0);
    uint32_t n = 1;
    EXPECT_EQ(ReadAhead_GetSpan(stream, &n, 64), nullptr);
    EXPECT_EQ(n, 0u);
    ReadAhead_Close(stream);
}

}  // namespace
