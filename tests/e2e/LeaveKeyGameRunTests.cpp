// The leave key in the real program: Escape held down while the player
// enters the game does not end the flight, though the keyboard repeats it
// after the flush that starts the flight; only a press made in flight does,
// even when the preferences file's word for it is damaged.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/PilotFile.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/player/KeyBindings.h"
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

// "e" enters the game and Escape leaves the flight; "q" quits on the main
// screen. Should Escape do nothing, closing the window ends the run from the
// flight (Return answers the quit question).
constexpr char kLeaveWithEscape[] =
    "3000 down E\n3000 text e\n3050 up E\n6000 down Escape\n6050 up Escape\n9000 text q\n12000 close\n"
    "13000 down Return\n13050 up Return\n";

TEST_F(LeaveKeyGameRun, EscapeLeavesTheFlightThoughItsPreferencesWordIsDamaged)
{
    gamerun::Options options;
    options.inputScript = kLeaveWithEscape;
    const ProgramFolder program(options);
    IntroSeen = 1;
    SavePilotFor(program);

    SetDefaultPrefs();
    SetDefaultKeys();
    LoadKeyBindings();
    std::array<uint8_t, kPrefsFileSize> bytes;
    WritePrefsBytes(bytes.data());
    constexpr int kLeaveKeyWord = 4 + 23;
    bytes[kLeaveKeyWord * 2] = bytes[kLeaveKeyWord * 2 + 1] = 0xFF;
    const std::filesystem::path data = program.Root() / "xdg-data" / "Halcyra";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Halcyra Prefs.prf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    const Result run = program.Run();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"playing game", "paused", "showing main screen again", "clean exit"}))
        << run.log;
}

}  // namespace
