// The outfitter in the real program: a new pilot lands at Aurelis, opens the
// outfitter from the spaceport, selects the first outfit on offer (the pulse
// cannon) with the keyboard, buys one and sells two, then leaves and quits.
// The log keeps the trades in order; the saved pilot holds what is left and
// the cash the refunds made; a frame taken before the purchase shows the
// outfitter's grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot (its introduction closed at 11.5 s) lands at Aurelis at 15.5 s
// (F5, L, L). In the spaceport "o" opens the outfitter; Down selects the
// first cell, "b" buys, "s" sells twice, Return leaves the outfitter and
// Escape the spaceport. Back in flight, a new Escape goes to the main screen,
// and out. The frame "selected" is the outfitter waiting for "b".
constexpr char kOutfitterVisit[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "17500 text o\n19000 down Down\n19050 up Down\n20400 frame selected\n20500 text b\n22000 text s\n23500 text s\n"
    "25000 down Return\n25050 up Return\n26500 down Escape\n26550 up Escape\n28000 down Escape\n28050 up "
    "Escape\n31000 text q\n";

constexpr int16_t kPulseCannon = 0;

// The outfitter dialog (620 x 400) centred in the 1024 x 768 frame; the grid
// starts 10 pixels in. The sample's interface colours: the grid frame grey and
// the highlight blue, as the 5:5:5 display shows them.
constexpr int32_t kDialogLeft = 202;
constexpr int32_t kDialogTop = 184;
constexpr uint32_t kGridFrame = 0x848484;
constexpr uint32_t kGridHighlight = 0x63C6FF;

uint32_t At(const Frame& frame, int32_t h, int32_t v) { return frame.Pixel(kDialogLeft + h, kDialogTop + v); }

class OutfitterGameRun : public SampleUniverseRun {};

TEST_F(OutfitterGameRun, ANewPilotBuysAndSellsAtTheOutfitterOfAurelis)
{
    gamerun::Options options;
    options.inputScript = kOutfitterVisit;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"landing on spob 128 (Aurelis)", "purchasing outfit Pulse Cannon (128)",
                               "selling outfit Pulse Cannon (128)", "selling outfit Pulse Cannon (128)", "clean exit"}))
        << run.log;

    // The first cell selected, framed in the highlight; the third framed
    // plainly.
    const Frame selected = gamerun::NamedFrame(run, "selected");
    EXPECT_EQ(At(selected, 10, 30), kGridHighlight);
    EXPECT_EQ(At(selected, 10 + 2 * 83, 30), kGridFrame);

    ReadProgramPilot(program, "Vega.plt");
    // The cannon bought sold back at its full 8,000, the Wren's own one at
    // half: 15,000 + 4,000; the trade's day brings Iris Anchorage's tribute of
    // 1,000.
    EXPECT_EQ(PlayerOutfitCounts[kPulseCannon], 0);
    EXPECT_EQ(Ships[0].credits, 20000);
}

}  // namespace
