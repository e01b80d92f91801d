// The frame wait and the ratio it smooths, on a clock that moves on by a
// fixed step at every read; and the AI's choice of passes from the counter.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"

#include "platform/Forbidden.h"

namespace {

// Microseconds; each counter read moves the clock on by the step first.
uint64_t gNow = 0;
uint64_t gStep = 0;
uint64_t SteppingCounter()
{
    gNow += gStep;
    return gNow;
}
uint32_t SteppingMilliseconds() { return static_cast<uint32_t>(gNow / 1000); }

class FramePacingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        InitArrays();
        // The idle pass belongs to the window; these frames only wait.
        Prefs.idleInShortFrames = 0;
        StartClockAt(1000000);
    }
    void TearDown() override
    {
        Platform_SetClockSource(nullptr);
        DisposeArrays();
    }
    static void StartClockAt(uint64_t microseconds)
    {
        gNow = microseconds;
        gStep = 0;
        const PlatformClockSource source{SteppingCounter, 1000000, SteppingMilliseconds};
        Platform_SetClockSource(&source);
        Platform_Microseconds();  // the clock's first read settles its drift check
        StartFrameTimer();
    }
    // One frame whose clock moves on by stepMs at every read.
    static void Frame(uint64_t stepMs)
    {
        gStep = stepMs * 1000;
        WaitNextFrame();
    }
};

TEST_F(FramePacingTest, TheFirstFrameCountsAsOneWhateverItTook)
{
    FrameStep = 1.0;
    Frame(200);
    EXPECT_DOUBLE_EQ(FrameStep, 1.0);
}

TEST_F(FramePacingTest, FramesAreSmoothedAQuarterAtATime)
{
    FrameStep = 1.0;
    Frame(40);  // the first frame
    for (double expected : {1.05, 1.0875, 1.115625}) {
        Frame(40);
        EXPECT_DOUBLE_EQ(FrameStep, expected);
    }
}

TEST_F(FramePacingTest, TheFloorHoldsAFrameToMoreThanTwentyMilliseconds)
{
    // Reads every step: the frame ends at the first reading above 20 ms.
    const struct {
        uint64_t stepMs;
        double ratio;
    } cases[] = {{7, 0.63}, {10, 0.9}, {21, 0.63}, {25, 0.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepMs);
        Frame(40);
        FrameStep = 1.0;
        Frame(c.stepMs);
        EXPECT_DOUBLE_EQ(FrameStep, (3.0 + c.ratio) * 0.25);
    }
}

TEST_F(FramePacingTest, AStallOrAClockJumpLeavesTheStepAlone)
{
    Frame(40);
    FrameStep = 1.3;
    Frame(400);
    EXPECT_DOUBLE_EQ(FrameStep, 1.3);
    Frame(334);
    EXPECT_DOUBLE_EQ(FrameStep, 1.3);
    Frame(333);
    EXPECT_DOUBLE_EQ(FrameStep, (1.3 * 3 + 333 * 0.03) * 0.25);
}

TEST_F(FramePacingTest, TheElapsedTimeIsExactAcrossA32BitWrapOfTheClock)
{
    StartClockAt((uint64_t{1} << 32) - 5000);
    FrameStep = 1.0;
    Frame(40);
    Frame(40);
    EXPECT_DOUBLE_EQ(FrameStep, 1.05);
}

// On the test clock, where a run of reads without a wait counts as spinning:
// the frame sleeps to its end instead of watching the clock for the last
// milliseconds, and ends where it always has, 21 ms after the one before.
TEST_F(FramePacingTest, OnTheTestClockAFrameSleepsToItsEndWithoutSpinning)
{
    PlatformClock_UseTestClock(1151150400);
    StartFrameTimer();
    const uint64_t start = Platform_Milliseconds();
    for (int frame = 0; frame < 3; ++frame) WaitNextFrame();
    EXPECT_EQ(Platform_Milliseconds(), start + 3 * 21);
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), 0u);
}

TEST_F(FramePacingTest, ThinningFollowsTheStep)
{
    const struct {
        double step;
        int16_t level;
    } cases[] = {{0.5, 1}, {1.0, 1}, {1.0001, 2}, {1.3, 2}, {1.3001, 4}, {1.7, 4}, {1.7001, 8}, {3.0, 8}};
    Frame(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        FrameStep = c.step;
        AIThinningLevel = 0;
        Frame(400);  // too long to count: the step stays
        EXPECT_EQ(AIThinningLevel, c.level);
    }
}

TEST_F(FramePacingTest, ResumingStartsTheTimingAfresh)
{
    Frame(40);
    Frame(40);
    FrameCounter = 500;
    ResetFrameTiming();
    EXPECT_EQ(FrameCounter, 0);
    EXPECT_DOUBLE_EQ(FrameStep, 1.0);
    Frame(300);
    EXPECT_DOUBLE_EQ(FrameStep, 1.0) << "the first frame after a reset counts as 1.0";
}

TEST(AIDecisionPass, TheCounterSelectsSlotsEvenBelowZeroAndWithoutALevel)
{
    const struct {
        int16_t counter;
        int16_t level;
        int16_t slot;
        bool due;
    } cases[] = {
        {8, 4, 4, true},  {9, 4, 5, true},   {9, 4, 4, false}, {-15, 4, 1, true}, {-15, 4, 3, false}, {-1, 2, 1, true},
        {-1, 8, 7, true}, {-1, 8, 63, true}, {0, 1, 37, true}, {5, 0, 9, true},   {-15, 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << c.level << " " << c.slot);
        FrameCounter = c.counter;
        AIThinningLevel = c.level;
        EXPECT_EQ(IsAIDecisionPass(c.slot), c.due);
    }
    FrameCounter = -15;
    EXPECT_EQ(FrameCounterModulo(3), 0);
    FrameCounter = -14;
    EXPECT_EQ(FrameCounterModulo(3), 1);
    FrameCounter = 0;
    AIThinningLevel = 1;
}

}  // namespace
