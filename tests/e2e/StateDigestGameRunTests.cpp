// The state digest of a real run: a new pilot enters the game over Halcyon
// (the flight starts at about 12.5 s), a record is taken, the ship thrusts
// for a second and a half, another is taken, and the run ends with the last
// one; a named frame shows the flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"

namespace {

constexpr char kThrustWithDigests[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "12900 digest before\n13000 down Up\n14500 up Up\n14500 digest after\n14500 frame flying\n"
    "15000 down Escape\n15050 up Escape\n18000 text q\n";

double Speed(const gamerun::DigestBlock& block)
{
    return std::hypot(block.Number("velocity", 0), block.Number("velocity", 1));
}

TEST(StateDigestGameRun, ThrustMovesTheShipAndTheRecordsSaySo)
{
    gamerun::Options options;
    options.inputScript = kThrustWithDigests;
    options.digest = true;
    const gamerun::ProgramFolder folder(options);
    const gamerun::Result run = folder.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.digest.blocks.size(), 3u) << gamerun::ReadAll(folder.Root() / "digest.txt");
    const gamerun::DigestBlock& before = run.digest["before"];
    const gamerun::DigestBlock& after = run.digest["after"];
    const gamerun::DigestBlock& exit = run.digest["exit"];
    EXPECT_EQ(run.digest.blocks.back().Label(), "exit");

    // The sample's first character: Halcyon, 15,000 credits, a full tank of
    // the Wren's 300 units, on 12 March 2251.
    for (const gamerun::DigestBlock* block : {&before, &after, &exit}) {
        SCOPED_TRACE(block->Label());
        EXPECT_EQ(block->Text("system"), "128");
        EXPECT_EQ(block->Number("money"), 15000);
        EXPECT_EQ(block->Number("fuel"), 300);
        EXPECT_EQ(block->Text("date"), "2251-03-12");
        EXPECT_EQ(block->Text("cargo"), "0 0 0 0 0 0");
    }
    const double moved = std::hypot(after.Number("position", 0) - before.Number("position", 0),
                                    after.Number("position", 1) - before.Number("position", 1));
    EXPECT_GT(moved, 20.0);
    EXPECT_GT(Speed(after), Speed(before) + 1.0);
    EXPECT_NE(after.Text("random"), before.Text("random")) << "the system's traffic drew nothing";

    ASSERT_EQ(run.namedFrames.count("flying"), 1u);
    EXPECT_TRUE(
        gamerun::ShowsBackground(gamerun::ReadFrame(run.namedFrames.at("flying")), gamerun::kHalcyonBackground, gamerun::kFlightViewWidth,
                                 gamerun::kFlightViewHeight));
    EXPECT_TRUE(run.frames.empty());
}

}  // namespace
