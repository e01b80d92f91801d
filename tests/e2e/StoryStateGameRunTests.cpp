// The story's control bits in the real program: a starting character whose
// start sets bit 200 puts the new pilot in Halcyon's guarded face, the
// system that is in play only while the bit is set, where it lands on the
// Sentinel Post. The pilot is saved there, and reopened it is still in that
// system, with the bit set, and flies and lands there again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/data/RecordTables.h"
#include "game/missions/StoryState.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// The sample's first character, starting in Halcyon with bit 200 set.
const std::string kGarrisonCharacter =
    std::string(guardpost::kStartCharacter)
        .insert(std::string(guardpost::kStartCharacter).find("    startDay"), "    startExpression = \"b200\"\n");

// A new pilot enters the game (its introduction closed at 11.5 s) at the
// first world of the system, where the state is recorded in flight, asks it
// for clearance (F5, L) and lands (L); Return leaves the spaceport. Then back
// to the main screen and out.
constexpr char kNewPilotLands[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n13300 digest flying\n"
    "13500 down F5\n13550 up F5\n14000 down L\n14050 up L\n15500 down L\n15550 up L\n"
    "16800 down Return\n16850 up Return\n"
    "18500 down Escape\n18550 up Escape\n21500 text q\n";

// The pilot reopened, recorded in flight, lands on the same world and leaves
// it again.
constexpr char kReopenedPilotLands[] =
    "3000 text e\n4800 digest flying\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8300 down Return\n8350 up Return\n"
    "10000 down Escape\n10050 up Escape\n13000 text q\n";

constexpr int16_t kGuardedHalcyonID = 137;
constexpr int16_t kGuardedHalcyon = kGuardedHalcyonID - 128;
constexpr int kGarrisonBit = 200;

class StoryStateGameRun : public SampleUniverseRun {
protected:
    // The saved pilot has the bit, and once the universe follows its bits, as
    // the game's set-up of an opened pilot makes it, it is in the guarded
    // system.
    void ExpectPilotInTheGuardedSystem(const ProgramFolder& program)
    {
        ReadProgramPilot(program, "Vega.plt");
        if (HasFatalFailure()) return;
        EXPECT_EQ(ControlBits[kGarrisonBit], 1);
        EnsureActiveSystem();
        EXPECT_EQ(Ships[0].systemIndex, kGuardedHalcyon);
    }
};

TEST_F(StoryStateGameRun, AStartingBitOpensTheGuardedSystemAndStaysWithThePilot)
{
    gamerun::Options options;
    options.digest = true;
    options.inputScript = kNewPilotLands;
    ProgramFolder program(options);
    guardpost::WritePlugInSource(program, kGarrisonCharacter, "Garrison.rez");

    const Result started = program.Run();
    ASSERT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(started.log.find("warning"), std::string::npos) << started.log;
    EXPECT_TRUE(LinesInOrder(started.log, {"evaluating ncb set string 'b200' (starting character Freelancer)",
                                           "playing game", "landing on spob 150 (Sentinel Post)", "clean exit"}))
        << started.log;
    EXPECT_EQ(started.digest["flying"].Text("system"), std::to_string(kGuardedHalcyonID));
    ExpectPilotInTheGuardedSystem(program);

    program.SetInputScript(kReopenedPilotLands);
    const Result reopened = program.Run();
    ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
    EXPECT_EQ(reopened.log.find("warning"), std::string::npos) << reopened.log;
    EXPECT_TRUE(LinesInOrder(
        reopened.log, {"opening last pilot file", "playing game", "landing on spob 150 (Sentinel Post)", "clean exit"}))
        << reopened.log;
    EXPECT_EQ(reopened.digest["flying"].Text("system"), std::to_string(kGuardedHalcyonID));
    ExpectPilotInTheGuardedSystem(program);
}

}  // namespace
