// Travel in the real program on the sample universe: a new pilot lands at
// its home world and takes off a day later, saved, then goes through the
// rift beside it to Tessaly; reopened, it jumps to the next system. The
// debug log names the landings and the arrival, the pilot file holds the
// date and the cash, the state digests the system, the fuel and the cash
// before and after each passage, and frames taken then show the system the
// ship flies in, the fuel bar and the cash with a day's tribute added on the
// jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/player/GameDate.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"
#include "tests/e2e/TextMask.h"
#include "toolbox/Fonts.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot enters the game (its introduction closed at 11.5 s) at Aurelis,
// asks the nearest world for clearance (F5, L) and lands (L); Return leaves
// the spaceport, a day later. Back over Aurelis it chooses the rift
// beside it (F3, Halcyon's third stellar), asks (L) and goes through (L) to
// Tessaly (at about 19.7 s). Then back to the main screen and out.
constexpr char kNewPilotLandsThenTakesTheRift[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "16800 down Return\n16850 up Return\n17400 digest halcyon\n17400 frame halcyon\n"
    "17500 down F3\n17550 up F3\n18000 down L\n18050 up L\n19500 down L\n19550 up L\n"
    "22400 digest tessaly\n22400 frame tessaly\n22500 down Escape\n22550 up Escape\n25500 text q\n";

// The pilot reopened at Aurelis: Meridian chosen (\, Halcyon's first link),
// thrust out past the jump distance, J; a few seconds in Meridian (from
// about 31 s), then back to the main screen and out.
constexpr char kReopenedPilotJumps[] =
    "3000 text e\n6000 down \\\n6050 up \\\n6500 down Up\n23500 up Up\n"
    "23900 digest before-jump\n23900 frame before-jump\n24000 down J\n24050 up J\n"
    "32900 digest after-jump\n32900 frame after-jump\n33000 down Escape\n33050 up Escape\n36000 text q\n";

// The flight view (the status bar stands right of it) and the fuel bar of the
// sample's status bar (its third bar, 80 pixels for a full tank).
constexpr int32_t kViewWidth = 1024 - 194;
constexpr int32_t kViewHeight = 768;
constexpr int32_t kFuelRow = 187;
constexpr int32_t kFuelLeft = kViewWidth + 96;
constexpr int32_t kFuelWidth = 80;

// The systems' background colours in the frame's 16-bit colours.
constexpr uint32_t kHalcyon = 0x081021;
constexpr uint32_t kMeridian = 0x000010;
constexpr uint32_t kTessaly = 0x100008;

bool ShowsSystem(const Frame& frame, uint32_t colour)
{
    return gamerun::ShowsBackground(frame, colour, kViewWidth, kViewHeight);
}

// The lit part of the fuel bar: the run of its leftmost colour.
int32_t FuelWidth(const Frame& frame)
{
    const uint32_t lit = frame.Pixel(kFuelLeft, kFuelRow);
    int32_t width = 0;
    while (width < kFuelWidth && frame.Pixel(kFuelLeft + width, kFuelRow) == lit) ++width;
    return width;
}

class TravelGameRun : public SampleUniverseRun {};

void ExpectDate(int16_t year, int16_t month, int16_t day)
{
    EXPECT_EQ(CurrentGameDate.year, year);
    EXPECT_EQ(CurrentGameDate.month, month);
    EXPECT_EQ(CurrentGameDate.day, day);
}

TEST_F(TravelGameRun, ANewPilotLandsTakesOffADayLaterAndJumps)
{
    gamerun::Options options;
    options.digest = true;
    options.inputScript = kNewPilotLandsThenTakesTheRift;
    ProgramFolder program(options);
    const Result landed = program.Run();
    ASSERT_EQ(landed.exitCode, 0) << landed.err;
    EXPECT_EQ(landed.log.find("warning"), std::string::npos) << landed.log;
    // The day passed on the ground starts the sample's Beacon Day.
    EXPECT_TRUE(LinesInOrder(
        landed.log,
        {"playing game", "landing on spob 128 (Aurelis)", "evaluating ncb set string 'b1200' (activating cron 131)",
         "landing on spob 149 (Aurelis Rift)", "showing main screen again", "clean exit"}))
        << landed.log;
    // The rift let out at Tessaly Prime.
    EXPECT_EQ(landed.digest["halcyon"].Text("system"), "128");
    EXPECT_EQ(landed.digest["tessaly"].Text("system"), "130");
    EXPECT_TRUE(ShowsSystem(gamerun::NamedFrame(landed, "halcyon"), kHalcyon));
    EXPECT_TRUE(ShowsSystem(gamerun::NamedFrame(landed, "tessaly"), kTessaly));
    // The sample's first character starts on 12 March 2251 with 15,000
    // credits; Tithe Rock, dominated from the start, pays 500 a day.
    ReadProgramPilot(program, "Vega.plt");
    ExpectDate(2251, 3, 13);
    EXPECT_EQ(Ships[0].credits, 15500);

    program.SetInputScript(kReopenedPilotJumps);
    const Result travelled = program.Run();
    ASSERT_EQ(travelled.exitCode, 0) << travelled.err;
    EXPECT_EQ(travelled.log.find("warning"), std::string::npos) << travelled.log;
    EXPECT_TRUE(LinesInOrder(
        travelled.log, {"opening last pilot file", "playing game", "entering system 129 (Meridian)", "clean exit"}))
        << travelled.log;

    // Flight in Halcyon with a full tank and the cash of the landing, then in
    // Meridian with one jump's fuel gone (the Wren carries 300 units) and a
    // day's tribute more (the Wren's jump takes a day).
    const gamerun::DigestBlock& before = travelled.digest["before-jump"];
    const gamerun::DigestBlock& after = travelled.digest["after-jump"];
    EXPECT_EQ(before.Text("system"), "128");
    EXPECT_EQ(before.Number("fuel"), 300);
    EXPECT_EQ(before.Number("money"), 15500);
    EXPECT_EQ(after.Text("system"), "129");
    EXPECT_EQ(after.Number("fuel"), 200);
    EXPECT_EQ(after.Number("money"), 16000);
    EXPECT_EQ(after.Text("date"), "2251-03-14");
    // The status bar says so.
    const uint8_t geneva[] = "\x06Geneva";
    int16_t statusFont = 0;
    GetFNum(geneva, &statusFont);
    const Frame halcyon = gamerun::NamedFrame(travelled, "before-jump");
    const Frame meridian = gamerun::NamedFrame(travelled, "after-jump");
    EXPECT_TRUE(ShowsSystem(halcyon, kHalcyon));
    EXPECT_EQ(FuelWidth(halcyon), kFuelWidth);
    EXPECT_TRUE(gamerun::FrameShows(halcyon, gamerun::MaskOf("15,500", statusFont, 9)));
    EXPECT_TRUE(ShowsSystem(meridian, kMeridian));
    EXPECT_EQ(FuelWidth(meridian), kFuelWidth * 200 / 300);
    EXPECT_TRUE(gamerun::FrameShows(meridian, gamerun::MaskOf("16,000", statusFont, 9)));
}

}  // namespace
