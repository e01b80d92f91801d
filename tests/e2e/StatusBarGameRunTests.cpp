// The status bar in the real program: a new pilot lands at Aurelis, buys
// three tons of provisions through the exchange's quantity dialog, accepts
// the medicines delivery (five tons of mission cargo) at the mission computer
// and takes off; in flight Alt+R targets the nearest ship. A frame of the
// flight just before it is left shows the target and cargo panels as their
// golden: the target's name once above its subtitle and its picture, the
// amount clear of its commodity's name, and the mission's cargo named under
// its label.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/GoldenArea.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The introduction ends at 11.5 s; F5, L, L land at Aurelis. "c" opens the
// exchange, Alt+b asks how many of its first good (3), Return closes it; "n"
// opens the mission computer on the delivery, "a" accepts it and Return
// closes its accept and pickup texts; Return leaves. Back in flight, Alt+R,
// the panels' frame, then Escape and "q".
constexpr char kCargoAndTarget[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "17500 text c\n19000 down Left Alt\n19050 down B\n19060 text b\n19100 up B\n19150 up Left Alt\n"
    "20500 text 3\n21000 down Return\n21050 up Return\n22500 down Return\n22550 up Return\n"
    "24000 text n\n25500 text a\n27000 down Return\n27050 up Return\n28500 down Return\n28550 up Return\n"
    "30000 down Return\n30050 up Return\n"
    "32000 down Left Alt\n32050 down R\n32150 up R\n32200 up Left Alt\n"
    "33400 frame panels\n33500 down Escape\n33550 up Escape\n36500 text q\n";

// The target and cargo panels of the sample's layout, with their frames.
constexpr int32_t kPanelsLeft = gamerun::kFlightViewWidth + 8;
constexpr int32_t kPanelsTop = 280;
constexpr int32_t kPanelsWidth = 178;
constexpr int32_t kPanelsHeight = 222;

TEST(StatusBarGameRun, TheTargetAndCargoPanelsShowEachTextOnce)
{
    gamerun::Options options;
    options.inputScript = kCargoAndTarget;
    const ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"landing on spob 128 (Aurelis)", "showing main screen again"})) << run.log;

    const Frame panels = gamerun::NamedFrame(run, "panels");
    ASSERT_TRUE(gamerun::ShowsBackground(panels, gamerun::kHalcyonBackground, gamerun::kFlightViewWidth, 768)) << "not in flight";
    gamerun::ExpectAreaMatches("status-target-cargo", panels, kPanelsLeft, kPanelsTop, kPanelsWidth, kPanelsHeight);
}

}  // namespace
