// The leave key in the real program: Escape held down while the player
// enters the game does not end the flight, though the keyboard repeats it
// after the flush that starts the flight; only a press made in flight does.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/PilotFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// Escape goes down on the main screen and "e" enters the game while it is
// held; the keyboard repeats Escape every half second for five seconds, long
// into the flight, before it comes up. Then the player lands at Aurelis (F5,
// L, L) and leaves the spaceport (Return): the flight went on. A new press of
// Escape ends it, and "q" quits.
constexpr char kEscapeHeldIntoFlight[] =
    "3000 down Escape\n3100 down E\n3100 text e\n3150 up E\n"
    "3500 down Escape\n4000 down Escape\n4500 down Escape\n5000 down Escape\n5500 down Escape\n"
    "6000 down Escape\n6500 down Escape\n7000 down Escape\n7500 down Escape\n8000 down Escape\n8500 up Escape\n"
    "10000 down F5\n10050 up F5\n10500 down L\n10550 up L\n12000 down L\n12050 up L\n"
    "13500 down Return\n13550 up Return\n16000 down Escape\n16050 up Escape\n19000 text q\n";

class LeaveKeyGameRun : public SampleUniverseRun {};

TEST_F(LeaveKeyGameRun, EscapeHeldIntoTheFlightMustComeUpBeforeItLeaves)
{
    gamerun::Options options;
    options.inputScript = kEscapeHeldIntoFlight;
    const ProgramFolder program(options);
    IntroSeen = 1;
    SavePilotFor(program);
    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "landing on spob 128 (Aurelis)", "paused",
                                       "showing main screen again", "clean exit"}))
        << run.log;
}

}  // namespace
