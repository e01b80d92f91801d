// A pilot open in another copy of the game: the copy starting with it as its
// last pilot says so with a note and leaves it closed, so that the two never
// save over each other. The test process holds the pilot's lock as the other
// copy would (its runtime folder is another, so only the lock in the pilots'
// folder can tell).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/flow/PilotFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NoteArea.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::ProgramFolder;
using gamerun::Result;

// Return answers the note; "e" would enter the flight with an open pilot (and
// Escape leave it); "q" quits.
constexpr char kAnswerEnterQuit[] =
    "3000 down Return\n3050 up Return\n5000 text e\n8000 down Escape\n8050 up Escape\n10000 text q\n";

class PilotLockGameRun : public SampleUniverseRun {};

TEST_F(PilotLockGameRun, APilotOpenInAnotherCopyIsNotOpened)
{
    gamerun::Options options;
    options.allFrames = true;
    options.inputScript = kAnswerEnterQuit;
    const ProgramFolder program(options);
    IntroSeen = 1;
    const std::filesystem::path pilot = SavePilotFor(program);
    const std::string lockPath = pilot.string() + ".lock";
    const int other = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

    const Result run = program.Run();
    close(other);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.log.find("clean exit"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("playing game"), std::string::npos) << "the pilot was opened";
    EXPECT_EQ(gamerun::TimesNoteShown(run.frames, gamerun::ErrorNoteMask(53)), 1)
        << "of " << run.frames.size() << " frames; " << run.err;
}

}  // namespace
