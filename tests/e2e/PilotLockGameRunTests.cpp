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
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/NoteArea.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::ProgramFolder;
using gamerun::Result;

// The note comes up with the main screen, at about 3.3 s: Return answers it;
// "e" would enter the flight with an open pilot (and Escape leave it); "q"
// quits. A frame is named before each key: a note waits for one, so a note
// shown again would be in the frame before the key that answers it.
constexpr char kAnswerEnterQuit[] =
    "3900 frame note\n4000 down Return\n4050 up Return\n5900 frame answered\n6000 text e\n"
    "8900 frame entered\n9000 down Escape\n9050 up Escape\n10900 frame left\n11000 text q\n";

class PilotLockGameRun : public SampleUniverseRun {};

TEST_F(PilotLockGameRun, APilotOpenInAnotherCopyIsNotOpened)
{
    gamerun::Options options;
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
    const gamerun::TextMask note = gamerun::ErrorNoteMask(53);
    EXPECT_TRUE(gamerun::NoteShows(gamerun::NamedFrame(run, "note"), note)) << run.err;
    for (const char* later : {"answered", "entered", "left"})
        EXPECT_FALSE(gamerun::NoteShows(gamerun::NamedFrame(run, later), note)) << later;
}

}  // namespace
