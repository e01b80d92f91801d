// Missions in the real program, through their dialogs. Run 1: a new pilot
// lands at Aurelis, accepts the medicines delivery in the mission computer
// (whose rerun finds nothing more and closes without a word) and the Guild
// escort at the bar by its button's letter; in flight the I key lists both;
// landing at Halcyon Gate Station completes the delivery (success text, pay,
// control bit 210) and the take-off saves the pilot. Run 2 reopens the pilot:
// the Gate Station's bar offers the Concord's errand, its text on the branch
// for an unfinished escort, and it is accepted; two more landings run the
// escort out of time (it cannot be aborted, so it stays, failed, behind its
// bullet) and the errand is aborted from the active-missions list at the
// spaceport. The debug log, the saved pilot after each run and a frame of
// each dialog, taken while it waits for its next key, are checked; a second
// run 1 with the same seed writes the same log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GoldenArea.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::Frame;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A new pilot lands at Aurelis (F5, L, L). "n" opens the mission computer
// with the delivery selected, "a" accepts it, Return closes its accept and
// pickup texts; "b" opens the bar, whose escort offer comes at once, and
// "l" (its "Lead them" button) accepts it; Return closes its accept text and
// leaves the bar and the spaceport. In flight I opens the active missions and
// Return closes them. F2 makes the Gate Station (the system's second
// stellar) the navigation target, A held turns towards it, a burst of thrust
// sets the ship drifting and L is pressed every half second until the landing
// takes; Space skips the station's movie, Return closes the drop-off and
// success texts and leaves; Escape goes back to the main screen after the
// take-off. The frames: the computer before "a", the escort offer before
// "l", the active missions before Return.
std::string AcceptAndDeliver()
{
    std::string script =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
        "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
        "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
        "17500 text n\n18900 frame mission-computer\n19000 text a\n"
        "20500 down Return\n20550 up Return\n22000 down Return\n22050 up Return\n"
        "23500 text b\n24900 frame escort-offer\n25000 text l\n26500 down Return\n26550 up Return\n"
        "28000 down Return\n28050 up Return\n29500 down Return\n29550 up Return\n"
        "31000 down I\n31000 text i\n31100 up I\n32400 frame active-missions\n32500 down Return\n32550 up Return\n"
        "34000 down F2\n34050 up F2\n"
        "34500 down A\n36000 down Up\n36400 up Up\n";
    for (int t = 37500; t <= 46000; t += 500)
        script += std::to_string(t) + " down L\n" + std::to_string(t + 50) + " up L\n";
    script +=
        "46100 up A\n48000 down Space\n48050 up Space\n49500 down Return\n49550 up Return\n"
        "51000 down Return\n51050 up Return\n52500 down Return\n52550 up Return\n"
        "55000 down Escape\n55050 up Escape\n58000 text q\n";
    return script;
}

// The reopened pilot, in flight beside the station, lands there (F5, L, L)
// and skips the movie; "b" opens the bar and its offer; Down scrolls the
// long text, Return accepts and closes the accept text, and two more Returns
// leave the bar and the spaceport. Two more landings follow, each a day: the
// escort's time runs out after the first. At the last spaceport I opens the
// active missions with the errand selected, a click on Abort aborts it,
// Return closes the list and leaves; Escape and "q" end the game. The frames:
// the offer scrolled, before Return; the list, before the click.
constexpr char kStoryAndExpiry[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 down Space\n8550 up Space\n"
    "10000 text b\n11500 down Down\n11550 up Down\n12900 frame story-offer-scrolled\n"
    "13000 down Return\n13050 up Return\n"
    "14500 down Return\n14550 up Return\n16000 down Return\n16050 up Return\n17500 down Return\n17550 up Return\n"
    "20000 down F5\n20050 up F5\n20500 down L\n20550 up L\n22000 down L\n22050 up L\n"
    "23500 down Space\n23550 up Space\n25000 down Return\n25050 up Return\n"
    "28000 down F5\n28050 up F5\n28500 down L\n28550 up L\n30000 down L\n30050 up L\n"
    "31500 down Space\n31550 up Space\n"
    "33000 down I\n33000 text i\n33100 up I\n34400 frame active-missions-bullet\n"
    "34500 move 592 522\n34550 press left 592 522\n34650 release left 592 522\n"
    "36000 down Return\n36050 up Return\n37500 down Return\n37550 up Return\n"
    "40000 down Escape\n40050 up Escape\n43000 text q\n";

// A pilot reopened beside Tessaly Prime lands there (F5, L, L) and opens the
// bar ("b"), whose board holds three Guild errands, offered in turn: Return
// accepts the first, "d" (the standard "Decline") refuses each of the next two
// as it comes. Return leaves the bar and the spaceport; Escape and "q" end the
// game.
constexpr char kThreeBarOffers[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 text b\n10000 down Return\n10050 up Return\n12000 text d\n14000 text d\n"
    "16000 down Return\n16050 up Return\n17500 down Return\n17550 up Return\n"
    "19500 down Escape\n19550 up Escape\n22500 text q\n";
constexpr int16_t kTessalyPrime = 132 - 128;

constexpr int16_t kMedicinesSlot = 0;
constexpr int16_t kEscortSlot = 1;
constexpr int16_t kEscort = 129 - 128;
constexpr int32_t kTributeADay = 500;

// A dialog of the game's frame art centred in the 1024 x 768 window: its
// outer line is the frame's light colour at all four corners.
struct DialogPlace {
    const char* golden;
    int32_t width;
    int32_t height;
    uint32_t light;
    int32_t Left() const { return (1024 - width) / 2; }
    int32_t Top() const { return (768 - height) / 2; }
    bool ShownIn(const Frame& frame) const
    {
        const int32_t right = Left() + width - 1;
        const int32_t bottom = Top() + height - 1;
        return frame.Pixel(Left(), Top()) == light && frame.Pixel(right, Top()) == light &&
               frame.Pixel(Left(), bottom) == light && frame.Pixel(right, bottom) == light;
    }
};

constexpr DialogPlace kComputer{"mission-computer", 600, 380, 0x63D6C6};
constexpr DialogPlace kEscortOffer{"escort-offer", 600, 320, 0xBDDE94};
constexpr DialogPlace kStoryOffer{"story-offer-scrolled", 420, 320, 0xBDDE94};
constexpr DialogPlace kBothMissions{"active-missions", 520, 340, 0x73ADBD};
constexpr DialogPlace kFailedEscort{"active-missions-bullet", 520, 340, 0x73ADBD};

// The dialog in the frame named after its golden, matched against the golden.
void ExpectDialogFrame(const Result& run, const DialogPlace& dialog)
{
    const Frame frame = gamerun::NamedFrame(run, dialog.golden);
    ASSERT_TRUE(dialog.ShownIn(frame)) << dialog.golden << " is not up";
    gamerun::ExpectAreaMatches(dialog.golden, frame, dialog.Left(), dialog.Top(), dialog.width, dialog.height);
}

void ClearFrames(const ProgramFolder& program)
{
    std::filesystem::remove_all(program.Root() / "frames");
    std::filesystem::create_directories(program.Root() / "frames");
}

class MissionGameRun : public SampleUniverseRun {};

TEST_F(MissionGameRun, MissionsAreAcceptedCompletedFailedAndAbortedThroughTheirDialogs)
{
    gamerun::Options options;
    options.inputScript = AcceptAndDeliver();
    ProgramFolder program(options);

    const Result delivered = program.Run();
    ASSERT_EQ(delivered.exitCode, 0) << delivered.err;
    EXPECT_EQ(delivered.log.find("warning"), std::string::npos) << delivered.log;
    EXPECT_TRUE(LinesInOrder(
        delivered.log,
        {"landing on spob 128 (Aurelis)", "beginning mission Medicines for the Gate (128)",
         "offering mission Guild Escort (129)", "beginning mission Guild Escort (129)",
         "landing on spob 129 (Halcyon Gate Station)", "doing mission cargo dropoff Medicines for the Gate (128)",
         "evaluating ncb set string 'b210' (mission success Medicines for the Gate (128))", "clean exit"}))
        << delivered.log;
    // The computer offers by its list, not by the offer dialog.
    EXPECT_EQ(delivered.log.find("offering mission Medicines"), std::string::npos);
    ExpectDialogFrame(delivered, kComputer);
    ExpectDialogFrame(delivered, kEscortOffer);
    ExpectDialogFrame(delivered, kBothMissions);

    ReadProgramPilot(program, "Vega.plt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveMissionStates[kMedicinesSlot].get(MissionState::inUse), 0);
    EXPECT_EQ(ControlBits[210], 1);
    // The pay, and two days' tribute of Tithe Rock, which the sample's pilots
    // hold from the start: one a landing.
    EXPECT_EQ(Ships[0].credits, 15000 + 3000 + 2 * kTributeADay);
    EXPECT_EQ(ActiveMissionStates[kEscortSlot].get(MissionState::inUse), 1);
    EXPECT_EQ(ActiveMissions[kEscortSlot].get(Mission::definition), kEscort);

    ClearFrames(program);
    program.SetInputScript(kStoryAndExpiry);
    const Result story = program.Run();
    ASSERT_EQ(story.exitCode, 0) << story.err;
    EXPECT_TRUE(LinesInOrder(
        story.log,
        {"opening last pilot file", "landing on spob 129 (Halcyon Gate Station)",
         "offering mission The Concord's Errand (130)",
         "evaluating ncb set string 'b212' (beginning mission The Concord's Errand (130))",
         "quick mission failure Guild Escort (129)", "aborting mission The Concord's Errand (130)", "clean exit"}))
        << story.log;
    ExpectDialogFrame(story, kStoryOffer);
    ExpectDialogFrame(story, kFailedEscort);

    ReadProgramPilot(program, "Vega.plt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ControlBits[212], 1);
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (ActiveMissionStates[slot].get(MissionState::inUse) == 0) continue;
        EXPECT_EQ(ActiveMissions[slot].get(Mission::definition), kEscort) << "slot " << slot;
        EXPECT_EQ(ActiveMissionStates[slot].get(MissionState::failed), 1);
    }

    // One seed, one log.
    ProgramFolder again(options);
    const Result repeated = again.Run();
    EXPECT_EQ(repeated.log, delivered.log);
}

// Accepting the first of the bar's three offers takes only that one off the
// board: the other two are still offered after it, each once.
TEST_F(MissionGameRun, AcceptingABarOfferLeavesTheOthersOnOffer)
{
    gamerun::Options options;
    options.inputScript = kThreeBarOffers;
    ProgramFolder program(options);
    SavePilotFor(program, kTessalyPrime);

    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"landing on spob 132 (Tessaly Prime)", "offering mission Water Rights Ledger (131)",
                               "beginning mission Water Rights Ledger (131)", "offering mission Storm Warning (132)",
                               "offering mission A Canyon Wedding (133)", "clean exit"}))
        << run.log;
    size_t offers = 0;
    for (size_t at = run.log.find("offering mission"); at != std::string::npos;
         at = run.log.find("offering mission", at + 1))
        ++offers;
    EXPECT_EQ(offers, 3u) << run.log;

    ReadProgramPilot(program, "Wren.plt");
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int16_t> running;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (ActiveMissionStates[slot].get(MissionState::inUse) != 0)
            running.push_back(ActiveMissions[slot].get(Mission::definition));
    EXPECT_EQ(running, std::vector<int16_t>{131 - 128});
}

}  // namespace
