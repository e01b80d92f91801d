// Boarding in the real program, on a plug-in (tests/fixtures/e2e) whose
// start system holds only drifting hulks of a government that stands apart:
// disabled from the start, unmoving, close to where a new pilot starts and
// large enough to dock with from there. The pilot targets the nearest hulk,
// turns on the spot while pressing B until the headings line up and the
// boarding dialog opens, then tries to capture it. Such hulks can never be
// captured, so the checks hold whatever the boarding draws: the dialog
// shows, nothing is captured, and the pilot keeps its ship, cash and hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

constexpr int kHulks = 200;  // the plug-in's düde

// The boarding dialog (480 x 200) centred in the 1024 x 768 frame, with its
// capture button (item 7) and the black plunder pane (item 5).
constexpr int32_t kDialogLeft = (1024 - 480) / 2;
constexpr int32_t kDialogTop = (768 - 200) / 2;
constexpr int32_t kCaptureH = kDialogLeft + 420;
constexpr int32_t kCaptureV = kDialogTop + 176;
constexpr uint32_t kBlack = 0x000000;

// A new pilot in flight at 11.5 s. Alt+R targets the nearest ship; from 14 s
// Left turns the ship for twelve seconds while B is pressed every 100 ms (a
// press docks once the headings are within 30 degrees, either way round).
// The boarding dialog waits for its buttons, so a frame just before the click
// on Capture at 30 s shows it; Escape closes the boarding screen, a second
// Escape leaves the flight, and "q" the program.
std::string BoardingScript()
{
    std::string script =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
        "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
        "13000 down Left Alt\n13050 down R\n13150 up R\n13200 up Left Alt\n14000 down Left\n";
    for (int t = 14000; t < 26000; t += 100)
        script += std::to_string(t) + " down B\n" + std::to_string(t + 50) + " up B\n";
    const std::string at = " " + std::to_string(kCaptureH) + " " + std::to_string(kCaptureV) + "\n";
    return script + "26000 up Left\n29900 frame boarding\n30000 move" + at + "30050 press left" + at +
           "30150 release left" + at +
           "34000 down Escape\n34050 up Escape\n35500 down Escape\n35550 up Escape\n38500 text q\n";
}

// The plug-in: the fixture's records with Halcyon holding only the hulks and
// the start character that always starts there.
void WriteDerelicts(const ProgramFolder& program)
{
    std::ifstream file(std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/e2e/Derelicts.txt");
    const std::string records((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(records.empty());
    guardpost::WritePlugInSource(
        program, std::string(guardpost::kStartCharacter) + "\n" + guardpost::Halcyon(0, kHulks, 4) + "\n" + records,
        "Derelicts.rez");
}

// The plunder pane's black corners inside the dialog's lighter frame.
bool ShowsBoardingDialog(const Frame& frame)
{
    for (const auto& [h, v] : {std::pair{12, 12}, std::pair{468, 12}, std::pair{12, 108}, std::pair{468, 108}})
        if (frame.Pixel(kDialogLeft + h, kDialogTop + v) != kBlack) return false;
    return frame.Pixel(kDialogLeft + 2, kDialogTop + 2) != kBlack;
}

class BoardingGameRun : public SampleUniverseRun {};

TEST_F(BoardingGameRun, ANewPilotBoardsADriftingHulkAndFailsToCaptureIt)
{
    gamerun::Options options;
    options.inputScript = BoardingScript();
    ProgramFolder program(options);
    WriteDerelicts(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"  Derelicts.rez", "playing game", "clean exit"})) << run.log;
    EXPECT_EQ(run.log.find("capturing"), std::string::npos) << run.log;

    EXPECT_TRUE(ShowsBoardingDialog(gamerun::NamedFrame(run, "boarding")));

    ReadProgramPilot(program, "Vega.plt");
    EXPECT_EQ(Ships[0].shipClass, 0) << "still the Wren";
    EXPECT_EQ(Ships[0].credits, 15000) << "nothing taken";
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        EXPECT_FALSE(Ships[slot].active != 0 && Ships[slot].leader == 0) << "an escort in slot " << slot;
}

}  // namespace
