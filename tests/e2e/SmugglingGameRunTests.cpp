// Customs in the real program: a new pilot starts in Halcyon with the
// contraband Ghost Hold aboard, and the system's only traffic is an unarmed
// Concord customs ship. The pilot waits in space for the inspection, then
// lands on Aurelis, which charges a landing fee. The saved pilot has paid the
// fine and the fee, and its legal record shows the smuggling crime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "game/flow/PilotFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// A customs ship that cannot shoot: when the scan turns it on the player it
// does no harm, so the pilot lands as it was fined.
constexpr char kCustoms[] = R"(shïp 201 "Customs Skiff"
    maxShield = 200
    maxArmour = 100
    acceleration = 500
    topSpeed = 380
    turnRate = 45
    fuel = 300
    mass = 40
    displayedSize = 20
    aiType = 4
    crew = 2
    price = 1000
    deathDelay = 30
    strength = 10
    smallExplosion = 0
    finalExplosion = 1
    deathExplosions = 2

shän 201 "Customs Skiff"
    baseSpriteId = 1129
    baseSetCount = 2
    baseFrameWidth = 32
    baseFrameHeight = 32
    framesPerSet = 36
    spinEllipseScales = 100 100 100 100

düde 202 "Customs"
    aiType = 4
    government = 128
    shipClasses = 201
    classWeights = 100
)";
constexpr int kCustomsDude = 202;
constexpr int kGhostHold = 159;  // the sample's contraband outfit
constexpr int kLandingFee = 300;

// A new pilot enters the game (its introduction closed at 11.5 s) over
// Aurelis and waits half a minute for the customs ship; then it asks the
// nearest world for clearance (F5, L) and lands (L), leaves the spaceport
// (Return), and goes back to the main screen and out.
constexpr char kNewPilotWaitsAndLands[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n"
    "41500 down F5\n41550 up F5\n42000 down L\n42050 up L\n43500 down L\n43550 up L\n"
    "44800 down Return\n44850 up Return\n"
    "46500 down Escape\n46550 up Escape\n49500 text q\n";

constexpr int16_t kHalcyon = 0;  // system indexes
constexpr int16_t kMeridian = 1;

class SmugglingGameRun : public SampleUniverseRun {};

TEST_F(SmugglingGameRun, CustomsFineASmugglerWhoThenLands)
{
    gamerun::Options options;
    options.inputScript = kNewPilotWaitsAndLands;
    const ProgramFolder program(options);
    guardpost::WritePlugInSource(
        program,
        std::string(guardpost::kStartCharacter) + "\n" + guardpost::Wren("128", "1", kGhostHold) + "\n" + kCustoms +
            "\n" + guardpost::Halcyon(0, kCustomsDude, 1) + "\n" + guardpost::Aurelis(0, 0, kLandingFee),
        "Customs.rez");
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 128 (Aurelis)", "clean exit"})) << run.log;

    ReadProgramPilot(program, "Vega.plt");
    if (HasFatalFailure()) return;
    // The start character's 15,000, a day's tribute of Tithe Rock (the
    // landing takes a day), less the Concord's fine and the fee.
    const int32_t fine = Governments[0].scanFine;
    EXPECT_EQ(fine, 2000);
    EXPECT_EQ(Ships[0].credits, 15000 + 500 - fine - kLandingFee);
    // The Ghost Hold is still aboard: the customs fine, they do not seize.
    EXPECT_EQ(PlayerOutfitCounts[kGhostHold - 128], 1);
    // The start's standing of 10 with the Concord, less its smuggling
    // penalty of 5 in Halcyon, and 5 x 0.65 (truncated) one jump away.
    EXPECT_EQ(PlayerLegalRecord[kHalcyon], 10 - 5);
    EXPECT_EQ(PlayerLegalRecord[kMeridian], 6);
}

}  // namespace
