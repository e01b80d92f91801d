// Saving the pilot in the real program when its folder takes no new file: the
// save at each take-off fails, the player is told once with a note, the game
// goes on, and the pilot file on disk stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/flow/PilotFile.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/NoteArea.h"
#include "tests/e2e/SampleUniverseRun.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;
using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

// Reopened at Aurelis: into the flight, clearance asked (F5, L) and the
// landing made (L); Return leaves the spaceport and the take-off's save fails;
// Return answers the note. A second landing and take-off fail the same way
// (the Return after it would answer a second note). Back to the main screen
// and out. A note waits for its key: the frames named before the keys that
// would answer one show it.
constexpr char kLandTwice[] =
    "3000 text e\n5000 down F5\n5050 up F5\n5500 down L\n5550 up L\n7000 down L\n7050 up L\n"
    "8500 down Return\n8550 up Return\n9900 frame first\n10000 down Return\n10050 up Return\n"
    "12000 down L\n12050 up L\n13500 down L\n13550 up L\n15000 down Return\n15050 up Return\n"
    "16400 frame second\n16500 down Return\n16550 up Return\n18900 frame left\n19000 down Escape\n"
    "19050 up Escape\n22000 text q\n";

// The folder's write permission taken away for the guard's life; the run's
// modes bind it, so not even a superuser's run makes a file there.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : folder_(folder)
    {
        fs::permissions(folder_, kWrite, fs::perm_options::remove);
    }
    ~UnwritableFolder()
    {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    static constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

    fs::path folder_;
};

class PilotSavingGameRun : public SampleUniverseRun {};

TEST_F(PilotSavingGameRun, AFailingSaveIsToldOnceAndThePilotFileKept)
{
    if (!gamerun::ReadOnlyRunsPossible()) GTEST_SKIP() << "no setpriv to take the superuser's writes away";
    gamerun::Options options;
    options.inputScript = kLandTwice;
    options.modesBind = true;
    const ProgramFolder program(options);
    IntroSeen = 1;
    const fs::path pilot = SavePilotFor(program);
    const std::string saved = gamerun::ReadAll(pilot);
    const UnwritableFolder locked(pilot.parent_path());

    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string landing = "landing on spob 128 (Aurelis)";
    const std::string failed = "warning: couldn't save pilot file";
    EXPECT_TRUE(LinesInOrder(
        run.log, {"playing game", landing, failed, landing, failed, "showing main screen again", "clean exit"}))
        << run.log;
    EXPECT_EQ(gamerun::ReadAll(pilot), saved) << "the pilot file changed";

    const gamerun::TextMask note = gamerun::ErrorNoteMask(40);
    EXPECT_TRUE(gamerun::NoteShows(gamerun::NamedFrame(run, "first"), note));
    for (const char* later : {"second", "left"})
        EXPECT_FALSE(gamerun::NoteShows(gamerun::NamedFrame(run, later), note)) << later;
}

}  // namespace
