// The first step of the sample's Thorn Gate story in the real program: a
// pilot reopened beside Highmere Citadel lands there and is offered the
// dispatches for Bastion Ward at the bar, accepts them, takes off and goes
// through the Highmere Conduit, which opens onto Bastion Ward Station. The
// landing there completes the mission (its pay and control bit 300), and the
// station's bar then offers the next mission of the story, which tests that
// bit. The debug log names each step, the state digests show the mission
// running on both sides of the passage and gone at the end, and the saved
// pilot holds the bit and the pay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

constexpr int16_t kCitadel = 166;
constexpr int16_t kHighmere = 150;
constexpr int16_t kBastionWard = 149;
constexpr int16_t kDispatches = 134;
constexpr int kDispatchesDelivered = 300;
constexpr int32_t kPay = 6000;
constexpr int32_t kTributeADay = 500;

// The pilot, reopened in flight beside the Citadel, lands there (F5, L, L)
// and opens the bar ("b"), whose first offer is the dispatches: Return
// accepts them and closes the accept text; two more leave the bar and the
// spaceport. In flight F2 chooses the Conduit (Highmere's second stellar), L
// asks and L goes through. The Conduit leaves the ship drifting away from the
// station too fast to land: F5 chooses the station, A held turns towards it,
// thrust stops the drift and sets the ship slowly back, and L is pressed every
// half second until the landing takes; Return closes the success text. The
// bar ("b") offers the next mission, "d" declines it and Return closes its
// refusal text; two more Returns leave the bar and the spaceport; Escape and
// "q" end the game.
std::string FirstStep()
{
    std::string script =
        "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
        "8500 text b\n10000 down Return\n10050 up Return\n11500 down Return\n11550 up Return\n"
        "13000 down Return\n13050 up Return\n14500 down Return\n14550 up Return\n16400 digest highmere\n"
        "16500 down F2\n16550 up F2\n17000 down L\n17050 up L\n18500 down L\n18550 up L\n"
        "19900 digest bastion-ward\n19900 down F5\n19950 up F5\n20000 down A\n22000 down Up\n23600 up Up\n";
    for (int t = 24000; t <= 36000; t += 500)
        script += std::to_string(t) + " down L\n" + std::to_string(t + 50) + " up L\n";
    script +=
        "36100 up A\n37500 down Return\n37550 up Return\n39000 text b\n40500 text d\n"
        "42000 down Return\n42050 up Return\n43500 down Return\n43550 up Return\n45000 down Return\n45050 up Return\n"
        "47000 down Escape\n47050 up Escape\n50000 text q\n";
    return script;
}

std::string MissionLine(int16_t slot) { return "mission " + std::to_string(slot); }

class StoryLineGameRun : public SampleUniverseRun {};

TEST_F(StoryLineGameRun, TheFirstDispatchesAreDeliveredThroughTheConduitAndTheNextOfferFollows)
{
    gamerun::Options options;
    options.digest = true;
    options.inputScript = FirstStep();
    ProgramFolder program(options);
    const int32_t credits = Ships[0].credits;
    SavePilotFor(program, kCitadel - 128);

    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(
        run.log, {"landing on spob 166 (Highmere Citadel)", "offering mission Dispatches for the Ward (134)",
                  "beginning mission Dispatches for the Ward (134)", "landing on spob 165 (Bastion Ward Station)",
                  "evaluating ncb set string 'b300' (mission success Dispatches for the Ward (134))",
                  "offering mission Watch on the Thorn Gate (135)", "clean exit"}))
        << run.log;
    // The next step was declined, not begun.
    EXPECT_EQ(run.log.find("beginning mission Watch"), std::string::npos) << run.log;

    // In flight on both sides of the passage the dispatches are carried in
    // the first slot; at the end no mission runs.
    const gamerun::DigestBlock& before = run.digest["highmere"];
    EXPECT_EQ(before.Text("system"), std::to_string(kHighmere));
    EXPECT_EQ(before.Text(MissionLine(0)), std::to_string(kDispatches));
    const gamerun::DigestBlock& after = run.digest["bastion-ward"];
    EXPECT_EQ(after.Text("system"), std::to_string(kBastionWard));
    EXPECT_EQ(after.Text(MissionLine(0)), std::to_string(kDispatches));
    const gamerun::DigestBlock& end = run.digest["exit"];
    EXPECT_EQ(end.Text("system"), std::to_string(kBastionWard));
    EXPECT_FALSE(end.Has(MissionLine(0)));
    // The pay, and the day's tribute of the sample pilot's Tithe Rock that
    // the landing at the station brought.
    EXPECT_EQ(end.Number("money") - before.Number("money"), kPay + kTributeADay);

    ReadProgramPilot(program, "Wren.plt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ControlBits[kDispatchesDelivered], 1);
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        EXPECT_EQ(ActiveMissionStates[slot].get(MissionState::inUse), 0) << "slot " << slot;
    EXPECT_EQ(Ships[0].credits, credits + kPay + 2 * kTributeADay);
}

}  // namespace
