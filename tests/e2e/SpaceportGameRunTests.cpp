// The spaceport in the real program: a new pilot lands at Aurelis, asks for
// fuel with a full tank, buys three tons through the exchange's quantity
// dialog (Alt and "b") and seven of the next good by the plain Buy, looks
// through the dossier's panes, reads the news in the bar and plays one game
// of cups, then leaves and takes off. The saved pilot holds the cargo, the
// cash and the day spent on the ground; a frame shows the spaceport with its
// landscape and the refuel button hidden. A pilot reopened there goes through
// the bar's screens: no frame shows the spaceport alone while the bar is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "game/player/GameDate.h"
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
// (F5, L, L). In the spaceport: "r"; "c" opens the exchange, Alt+b asks how
// many (3), Down and "b" buy the rest of the hold, Return closes it; the
// player-info key and three Tabs, Return; "b" opens the bar, "d" declines its
// mission offer and Return closes the refusal; "n" the news, Return; "g" the
// cups, a press on the first cup, Return on the outcome and on the cups;
// Return leaves the bar and then the spaceport. Back in flight, the main
// screen and out. The frame "landed" is the spaceport waiting for "r".
constexpr char kPortVisit[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "17400 frame landed\n17500 text r\n19000 text c\n"
    "20500 down Left Alt\n20550 down B\n20560 text b\n20600 up B\n20650 up Left Alt\n"
    "22000 text 3\n22500 down Return\n22550 up Return\n"
    "24000 down Down\n24050 up Down\n25000 text b\n27000 down Return\n27050 up Return\n"
    "28500 down P\n28500 text p\n28600 up P\n30000 down Tab\n30050 up Tab\n31000 down Tab\n31050 up Tab\n"
    "32000 down Tab\n32050 up Tab\n33500 down Return\n33550 up Return\n"
    "35000 text b\n36000 text d\n37000 down Return\n37050 up Return\n38500 text n\n40000 down Return\n40050 up "
    "Return\n41500 text g\n"
    "43000 move 352 384\n43050 press left 352 384\n43150 release left 352 384\n"
    "44500 down Return\n44550 up Return\n46000 down Return\n46050 up Return\n"
    "47500 down Return\n47550 up Return\n49000 down Return\n49050 up Return\n"
    "52000 down Escape\n52050 up Escape\n55000 text q\n";

// A pilot reopened over Aurelis lands (F5, L, L) and opens the bar ("b"),
// whose mission offer comes at once: "d" declines it and Return closes the
// refusal; "n" the news, Return; "g" the cups, a press on the first cup,
// Return on the outcome and on the cups; Return leaves the bar, and the
// program is told to end.
constexpr char kBarVisit[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 text b\n9500 text d\n10500 down Return\n10550 up Return\n12000 text n\n13500 down Return\n"
    "13550 up Return\n15000 text g\n16500 move 352 384\n16550 press left 352 384\n16650 release left 352 384\n"
    "18000 down Return\n18050 up Return\n19500 down Return\n19550 up Return\n"
    "21000 down Return\n21050 up Return\n22500 signal TERM\n";

// The spaceport dialog (640 x 380) centred in the 1024 x 768 frame: its top
// edge, the landscape's middle, the refuel button (hidden with a full tank),
// the exchange button and the gap between the buttons.
constexpr int32_t kDialogLeft = 192;
constexpr int32_t kDialogTop = 194;
constexpr uint32_t kBlackColour = 0x000000;
// The sample's frame picture: a plate with a lighter rim.
constexpr uint32_t kPlate = 0x212129;
constexpr uint32_t kPlateRim = 0x293139;

uint32_t OnDialog(const Frame& frame, int32_t h, int32_t v) { return frame.Pixel(kDialogLeft + h, kDialogTop + v); }

bool IsSpaceportFrame(const Frame& frame)
{
    return OnDialog(frame, 200, 2) == kPlateRim && OnDialog(frame, 5, 290) == kPlate && OnDialog(frame, 325, 272) == kPlate;
}

// The bar over the spaceport: its frame's light rim on the left and its
// darker rim on the right.
bool IsBarFrame(const Frame& frame) { return OnDialog(frame, 10, 106) == 0xE7A563 && OnDialog(frame, 628, 206) == 0xAD7B4A; }

class SpaceportGameRun : public SampleUniverseRun {};

TEST_F(SpaceportGameRun, ANewPilotTradesReadsTheDossierAndTheNewsPlaysAndTakesOff)
{
    gamerun::Options options;
    options.inputScript = kPortVisit;
    ProgramFolder program(options);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(
        run.log, {"playing game", "landing on spob 128 (Aurelis)", "showing main screen again", "clean exit"}))
        << run.log;

    // Aurelis' landscape fills item 5; refuel shows the plate, the exchange
    // its button.
    const Frame landed = gamerun::NamedFrame(run, "landed");
    ASSERT_TRUE(IsSpaceportFrame(landed));
    EXPECT_NE(OnDialog(landed, 170, 146), kPlate);
    EXPECT_NE(OnDialog(landed, 170, 146), kBlackColour);
    EXPECT_EQ(OnDialog(landed, 85, 272), kPlate);
    EXPECT_NE(OnDialog(landed, 245, 272), kPlate);

    ReadProgramPilot(program, "Vega.plt");
    // Three tons of the first good Aurelis sells, seven of the next: the
    // Wren's hold of ten is full.
    const ShipObject& player = Ships[0];
    int32_t tons = 0;
    for (int16_t held : player.cargo) tons += held;
    EXPECT_EQ(tons, 10);
    EXPECT_EQ(player.cargo[0], 3);
    EXPECT_EQ(player.cargo[1], 7);
    // 15,000 less 1,960 for the ten tons and the 1,000 staked on the first
    // cup, which won four times the stake.
    EXPECT_EQ(player.credits, 16040);
    // The day on the ground: the sample's first character starts on 12 March
    // 2251.
    EXPECT_EQ(CurrentGameDate.year, 2251);
    EXPECT_EQ(CurrentGameDate.month, 3);
    EXPECT_EQ(CurrentGameDate.day, 13);
}

// While the bar is up, its offer, refusal, news and cups come and go over
// it: the spaceport beneath never shows without the bar.
TEST_F(SpaceportGameRun, TheBarsScreensComeAndGoOverTheBar)
{
    gamerun::Options options;
    // Every frame: a screen closing once drew the spaceport and presented it
    // before the bar above it, both in one instant of the test clock, so no
    // frame the script names could show it.
    options.allFrames = true;
    options.inputScript = kBarVisit;
    ProgramFolder program(options);
    IntroSeen = 1;
    SavePilotFor(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"landing on spob 128 (Aurelis)", "offering mission Guild Escort (129)",
                                       "refusing mission", "clean exit"}))
        << run.log;

    size_t firstBar = run.frames.size();
    size_t lastBar = 0;
    std::vector<bool> spaceportAlone;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const Frame frame = gamerun::ReadFrame(run.frames[i]);
        spaceportAlone.push_back(IsSpaceportFrame(frame));
        if (!IsBarFrame(frame)) continue;
        firstBar = std::min(firstBar, i);
        lastBar = i;
    }
    ASSERT_LT(firstBar, lastBar);
    for (size_t i = firstBar; i < lastBar; ++i) EXPECT_FALSE(spaceportAlone[i]) << run.frames[i];
}

}  // namespace
