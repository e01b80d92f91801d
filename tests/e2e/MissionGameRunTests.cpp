// A mission's life in the real program. A plug-in's starting character begins
// the sample's medicines delivery and Guild escort as the new pilot starts.
// Run 1 lands at Halcyon Gate Station: the medicines are dropped off, the
// success text shows, the pay and control bit 210 are the pilot's, and the
// pilot is saved at take-off. Run 2 reopens the pilot with the escort still
// running and lands again until the escort's three days run out: in flight
// the escort fails, and it stays in its slot, failed, since it cannot be
// aborted. The saved pilot is read after each run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/GameDate.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The new pilot flies to the station up and to the right (a click makes it
// the navigation target at 13.5 s, A held turns towards it, a burst of thrust
// sets the ship drifting) and L is pressed every half second until the
// landing takes (24.5 s). Space skips the station's movie; Return closes the
// drop-off and success texts and leaves the spaceport; Escape goes back to
// the main screen after the take-off.
constexpr char kDeliverToTheStation[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "13500 move 515 224\n13550 press left 515 224\n13650 release left 515 224\n"
    "14000 down L\n14050 up L\n14200 down A\n15500 down Up\n15700 up Up\n"
    "17000 down L\n17050 up L\n17500 down L\n17550 up L\n18000 down L\n18050 up L\n"
    "18500 down L\n18550 up L\n19000 down L\n19050 up L\n19500 down L\n19550 up L\n"
    "20000 down L\n20050 up L\n20500 down L\n20550 up L\n21000 down L\n21050 up L\n"
    "21500 down L\n21550 up L\n22000 down L\n22050 up L\n22500 down L\n22550 up L\n"
    "23000 down L\n23050 up L\n23500 down L\n23550 up L\n24000 down L\n24050 up L\n"
    "24500 down L\n24550 up L\n24600 up A\n"
    "26000 down Space\n26050 up Space\n"
    "27500 down Return\n27550 up Return\n29000 down Return\n29050 up Return\n"
    "30500 down Return\n30550 up Return\n"
    "33000 down Escape\n33050 up Escape\n36000 text q\n";

// The reopened pilot, in flight beside the station, lands there (F5, L, L),
// skips the movie and leaves; then twice more. Each landing is a day: the
// escort's last day ends at the second, and the third take-off saves the
// failed escort, which stays until its return stellar.
constexpr char kLandThreeTimes[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 down Space\n8550 up Space\n10000 down Return\n10050 up Return\n"
    "12000 down F5\n12050 up F5\n12500 down L\n12550 up L\n14000 down L\n14050 up L\n"
    "15500 down Space\n15550 up Space\n17000 down Return\n17050 up Return\n"
    "20000 down F5\n20050 up F5\n20500 down L\n20550 up L\n22000 down L\n22050 up L\n"
    "23500 down Space\n23550 up Space\n25000 down Return\n25050 up Return\n"
    "28000 down Escape\n28050 up Escape\n31000 text q\n";

constexpr int16_t kMedicinesSlot = 0;
constexpr int16_t kEscortSlot = 1;
constexpr int32_t kTributeADay = 500;
constexpr int kDeliveredBit = 210;

class MissionGameRun : public SampleUniverseRun {
protected:
    static std::string PlugIn()
    {
        return gamerun::ReadAll(std::filesystem::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/missions/MissionRun.txt");
    }
};

TEST_F(MissionGameRun, ADeliveryIsPaidAtTheStationAndAnEscortFailsWhenItsDaysRunOut)
{
    gamerun::Options options;
    options.inputScript = kDeliverToTheStation;
    ProgramFolder program(options);
    guardpost::WritePlugInSource(program, PlugIn(), "Mission Run.rez");

    const Result delivered = program.Run();
    ASSERT_EQ(delivered.exitCode, 0) << delivered.err;
    EXPECT_EQ(delivered.log.find("warning"), std::string::npos) << delivered.log;
    EXPECT_TRUE(LinesInOrder(delivered.log, {"playing game", "landing on spob 129 (Halcyon Gate Station)",
                                             "doing mission cargo dropoff Medicines for the Gate (128)",
                                             "evaluating ncb set string 'b210' (mission success Medicines for the "
                                             "Gate (128))",
                                             "clean exit"}))
        << delivered.log;

    ReadProgramPilot(program, "Vega.plt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveMissionStates[kMedicinesSlot].get(MissionState::inUse), 0);
    EXPECT_EQ(ControlBits[kDeliveredBit], 1);
    // The pay, and the day's tribute of Tithe Rock, which the sample's pilots
    // hold from the start.
    EXPECT_EQ(Ships[0].credits, 15000 + 3000 + kTributeADay);
    EXPECT_EQ(ActiveMissionStates[kEscortSlot].get(MissionState::inUse), 1);
    EXPECT_EQ(ActiveMissions[kEscortSlot].get(Mission::definition), 129 - 128);
    EXPECT_EQ(ActiveMissions[kEscortSlot].get(Mission::daysLeft), 2);

    program.SetInputScript(kLandThreeTimes);
    const Result expired = program.Run();
    ASSERT_EQ(expired.exitCode, 0) << expired.err;
    EXPECT_TRUE(LinesInOrder(expired.log,
                             {"opening last pilot file", "landing on spob 129 (Halcyon Gate Station)",
                              "landing on spob 129 (Halcyon Gate Station)", "quick mission failure Guild Escort (129)",
                              "landing on spob 129 (Halcyon Gate Station)", "clean exit"}))
        << expired.log;

    ReadProgramPilot(program, "Vega.plt");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ActiveMissionStates[kEscortSlot].get(MissionState::inUse), 1);
    EXPECT_EQ(ActiveMissionStates[kEscortSlot].get(MissionState::failed), 1);
    EXPECT_LE(ActiveMissions[kEscortSlot].get(Mission::daysLeft), 0);
}

}  // namespace
