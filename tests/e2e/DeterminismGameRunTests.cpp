// The whole game is a function of its seed and its input: two runs of the
// real program on the sample universe, a new pilot left three thousand
// frames in the start system among its traffic (which trades, mines, patrols
// and inspects on its own), dump the same frames, byte for byte. Both run at
// once: on the test clock neither sees the other's load.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot enters the game (its introduction closed at 11.5 s) over
// Aurelis, then somewhat over 3,000 dumped frames in flight (about 40 a
// second of the test clock) and the fades around them; back and out.
constexpr char kNewPilotWaits[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "89500 down Escape\n89550 up Escape\n92500 text q\n";
constexpr size_t kFlightFrames = 3000;

// The flight view and Halcyon's background, the start system's.
constexpr int32_t kViewWidth = 1024 - 194;
constexpr int32_t kViewHeight = 768;
constexpr uint32_t kHalcyon = 0x081021;

TEST(DeterminismGameRun, TwoRunsOfTheStartSystemDumpTheSameFrames)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kNewPilotWaits;
    const ProgramFolder first(options);
    const ProgramFolder second(options);
    const pid_t firstPid = first.Start();
    const pid_t secondPid = second.Start();
    const Result a = first.Finish(firstPid);
    const Result b = second.Finish(secondPid);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.log, b.log);

    ASSERT_EQ(a.frames.size(), b.frames.size());
    size_t inFlight = 0;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        ASSERT_EQ(a.frames[i].filename(), b.frames[i].filename());
        ASSERT_TRUE(gamerun::ReadAll(a.frames[i]) == gamerun::ReadAll(b.frames[i]))
            << "the runs part at " << a.frames[i].filename();
        const bool halcyon =
            gamerun::ShowsBackground(gamerun::ReadFrame(a.frames[i]), kHalcyon, kViewWidth, kViewHeight);
        inFlight += halcyon ? 1 : 0;
    }
    EXPECT_GE(inFlight, kFlightFrames);
}

}  // namespace
