// Hailing in the real program. A new pilot hails the nearest ship and then,
// with Alt, Aurelis, and greets both; a pilot with two hired escorts hails
// one of them, flags it for sale and opens the escort-orders panel. The
// checks hold whatever the hails draw: the dialogs show, the program ends
// cleanly and the escorts stay with the pilot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "tests/e2e/EscortScene.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot in flight at 11.5 s. Alt+R targets the nearest ship, Y hails
// it, "g" greets and Return closes; F5 makes Aurelis the navigation target,
// Alt+Y hails it, "g" asks to land and Return closes. Escape leaves the
// flight and "q" the program.
constexpr char kHailShipAndStellar[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13000 down Left Alt\n13050 down R\n13150 up R\n13200 up Left Alt\n"
    "13500 down Y\n13500 text y\n13600 up Y\n15000 text g\n16500 down Return\n16550 up Return\n"
    "18000 down F5\n18050 up F5\n"
    "19000 down Left Alt\n19050 down Y\n19050 text y\n19150 up Y\n19200 up Left Alt\n"
    "20500 text g\n22000 down Return\n22050 up Return\n"
    "24000 down Escape\n24050 up Escape\n27000 text q\n";

// The saved pilot in flight at 3 s. Ctrl+backquote targets the first ship
// of the player's side, Y hails it (the escort dialog), "s" flags it for
// sale and Return closes; E opens the orders panel. Then out.
constexpr char kHailEscort[] =
    "3000 text e\n"
    "5000 down Left Ctrl\n5050 down `\n5150 up `\n5200 up Left Ctrl\n"
    "6000 down Y\n6000 text y\n6100 up Y\n7500 text s\n9000 down Return\n9050 up Return\n"
    "10500 down E\n10500 text e\n10600 up E\n"
    "13000 down Escape\n13050 up Escape\n16000 text q\n";

// The hail dialogs (440 x 250) centred in the 1024 x 768 frame; their comm
// box (items 10 and 4 alike) reads white on black.
constexpr int32_t kDialogLeft = (1024 - 440) / 2;
constexpr int32_t kDialogTop = (768 - 250) / 2;
constexpr uint32_t kBlack = 0x000000;

bool ShowsCommBox(const Frame& frame)
{
    // The comm box's inside, away from its text lines' starts.
    for (const auto& [h, v] : {std::pair{420, 198}, std::pair{20, 198}, std::pair{420, 126}})
        if (frame.Pixel(kDialogLeft + h, kDialogTop + v) != kBlack) return false;
    return frame.Pixel(kDialogLeft + 2, kDialogTop + 2) != kBlack;
}

size_t CommBoxFrames(const Result& run)
{
    size_t count = 0;
    for (const auto& path : run.frames) count += ShowsCommBox(gamerun::ReadFrame(path)) ? 1 : 0;
    return count;
}

class HailGameRun : public SampleUniverseRun {};

TEST_F(HailGameRun, ANewPilotHailsAPassingShipAndAurelis)
{
    gamerun::Options options;
    options.inputScript = kHailShipAndStellar;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "showing main screen again", "clean exit"})) << run.log;
    EXPECT_GT(CommBoxFrames(run), 0u);

    ReadProgramPilot(program, "Vega.plt");
    EXPECT_EQ(Ships[0].credits, 15000) << "a greeting costs nothing";
}

TEST_F(HailGameRun, AnEscortHailedIsFlaggedForSaleAndStays)
{
    escortscene::HireTwoEscorts();
    gamerun::Options options;
    options.inputScript = kHailEscort;
    const ProgramFolder program(options);
    SavePilotFor(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"opening last pilot file", "playing game", "clean exit"})) << run.log;

    ReadProgramPilot(program, "Wren.plt");
    int32_t escorts = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        escorts += Ships[slot].active != 0 && Ships[slot].leader == 0 ? 1 : 0;
    EXPECT_EQ(escorts, 2) << "a sale waits for the shipyard";
}

}  // namespace
