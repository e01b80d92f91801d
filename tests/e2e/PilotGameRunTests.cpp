// The program reopening the last pilot at start-up: a pilot written here by
// the game's own saver on the sample universe, named by the last-pilot file
// of the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/DataFiles.h"
#include "game/data/InterfaceColors.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/PilotFile.h"
#include "game/player/LegalStatus.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/GuardPost.h"
#include "tests/e2e/NamedFrame.h"
#include "tests/e2e/SampleUniverseRun.h"
#include "tests/e2e/TextMask.h"
#include "tests/toolbox/ResourceFixture.h"
#include "tests/support/SampleUniverseFiles.h"
#include "toolbox/Fonts.h"
#include "toolbox/Resources.h"
#include "toolbox/Strings.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::ProgramFolder;
using gamerun::Result;

using PilotGameRun = SampleUniverseRun;

TEST_F(PilotGameRun, TheLastPilotIsLoadedAtStartUp)
{
    const ProgramFolder program;
    SavePilotFor(program);
    const Result run = program.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    size_t at = run.log.find("opening last pilot file");
    ASSERT_NE(at, std::string::npos) << run.log;
    for (int step = 1; step <= 9; ++step) {
        const std::string line = "\nload pilot data " + std::to_string(step) + "\n";
        const size_t next = run.log.find(line, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << line << run.log;
        at = next + 1;
    }
    EXPECT_NE(run.log.find("clean exit", at), std::string::npos) << run.log;
}

// A pilot file cut short is not taken, and the start-up goes on to its end.
TEST_F(PilotGameRun, ADamagedLastPilotLeavesStartUpRunning)
{
    const ProgramFolder program;
    const std::filesystem::path file = SavePilotFor(program);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    const Result run = program.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.log.find("load pilot data 1"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("load pilot data 9"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("propagating mission bit effects", run.log.find("opening last pilot file")),
              std::string::npos);
    EXPECT_NE(run.log.find("clean exit"), std::string::npos) << run.log;
}

// A plug-in whose shïp 128 cannot be read (its data lie past the file's end)
// leaves the sample's first class in place: the last pilot, who flies it, is
// loaded whole at start-up, and the log names the plug-in.
TEST_F(PilotGameRun, AnUnreadablePlugInClassLeavesThePilotItsShip)
{
    const ProgramFolder program;
    Ships[0].shipClass = 0;
    SavePilotFor(program);
    ResourceWriter writer;
    Add(&writer, kResTypeShip, 128, std::string(1860, 0));
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
    PointEntryPastTheEnd(&image, 1);
    std::filesystem::create_directories(program.Root() / "Halcyra Plug-Ins");
    WriteImage(program.Root() / "Halcyra Plug-Ins" / "Damaged.rez", image);

    const Result run = program.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"warning: sh\x95p 128 of Damaged.rez cannot be read and is passed over",
                                       "opening last pilot file", "load pilot data 9", "clean exit"}))
        << run.log;
    EXPECT_EQ(run.log.find("ship class out of range"), std::string::npos) << run.log;
}

// The main screen's status column names the legal status in the pilot's
// system and the combat rating. A new pilot starts in a Concord system with
// the government's opening record (10: trusted) and no kills; a pilot with a
// record of -500 in Halcyon (tolerance 20) and 150 kills is wanted there and
// blooded. Each run's main screen, named while it waits for "q", shows its
// two names and neither of the other's, and the same again when run twice.
TEST_F(PilotGameRun, TheMainScreenNamesLegalStatusAndCombatRating)
{
    const auto mask = [](const char* text) {
        return gamerun::MaskOf(text, InterfaceColors.fontA, InterfaceColors.fontSizeA);
    };
    const gamerun::TextMask trusted = mask("Trusted");
    const gamerun::TextMask untested = mask("Untested");
    const gamerun::TextMask wanted = mask("Wanted");
    const gamerun::TextMask blooded = mask("Blooded");
    const auto shown = [&](const Result& run) {
        const gamerun::Frame frame = gamerun::NamedFrame(run, "main");
        std::string names;
        for (const auto& [name, text] : {std::pair{"trusted ", &trusted}, std::pair{"untested ", &untested},
                                         std::pair{"wanted ", &wanted}, std::pair{"blooded ", &blooded}})
            if (gamerun::FrameShows(frame, *text)) names += name;
        return names;
    };
    gamerun::Options fresh;
    fresh.inputScript =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n"
        "5550 up Return\n7900 frame main\n8000 text q\n";
    const ProgramFolder newPilot(fresh);
    const Result made = newPilot.Run();
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(shown(made), "trusted untested ");

    gamerun::Options reopened;
    reopened.inputScript = "3900 frame main\n4000 text q\n";
    reopened.digest = true;
    const ProgramFolder program(reopened);
    int16_t stellar = 0;
    while (StellarAt(stellar).exists == 0) ++stellar;
    const int16_t halcyon = StellarAt(stellar).systemIndex;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(SystemAt(halcyon).name + 1), SystemAt(halcyon).name[0]),
              "Halcyon");
    PlayerLegalRecord[halcyon] = -500;
    KillScore = 150;
    SavePilotFor(program);
    const Result wanting = program.Run();
    EXPECT_EQ(wanting.exitCode, 0) << wanting.err;
    EXPECT_EQ(shown(wanting), "wanted blooded ");
    EXPECT_EQ(wanting.digest["exit"].Text("legal record"), "-500");

    // The same pilot, seed and clock give the same run.
    const ProgramFolder second(reopened);
    SavePilotFor(second);
    const Result again = second.Run();
    EXPECT_EQ(again.log, wanting.log);
    EXPECT_EQ(again.digest["exit"].values, wanting.digest["exit"].values);
    ASSERT_EQ(again.namedFrames.count("main"), 1u);
    EXPECT_EQ(gamerun::ReadAll(again.namedFrames.at("main")), gamerun::ReadAll(wanting.namedFrames.at("main")));
}

// A pilot flying with a hired escort and a carried fighter is reopened at
// start-up: both ships are made beside the player's (the pilot log lists them
// as escorts), the pilot flies for five seconds among the system's traffic and
// comes back to the main screen, and nothing in the run is worth a warning.
TEST_F(PilotGameRun, APilotsEscortsComeBackWithThePilot)
{
    const auto escort = [](int16_t slot, const char* className, int16_t aiType, uint8_t hired) {
        int16_t shipClass = 0;
        while (shipClass < kShipClassCount &&
               std::string(reinterpret_cast<const char*>(ShipClasses[shipClass].name + 1),
                           ShipClasses[shipClass].name[0]) != className)
            ++shipClass;
        ASSERT_LT(shipClass, kShipClassCount) << className;
        ShipObject& ship = Ships[slot];
        ship.active = 1;
        ship.leader = 0;
        ship.missionSlot = -1;
        ship.shipClass = shipClass;
        ship.aiType = aiType;
        ship.hiredEscort = hired;
    };
    escort(1, "Halberd", 6, 1);
    escort(2, "Gnat Fighter", 5, 0);
    gamerun::Options options;
    options.inputScript = "3000 text e\n9000 down Escape\n9050 up Escape\n12000 text q\n";
    const ProgramFolder program(options);
    SavePilotFor(program);
    std::ofstream(program.Root() / "pilotlog.txt");
    std::ofstream(program.Root() / "profile.txt");
    const Result run = program.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(LinesInOrder(run.log, {"opening last pilot file", "load pilot data 9", "entering game", "playing game",
                                       "showing main screen again", "clean exit"}))
        << run.log;
    EXPECT_EQ(run.log.find("warning"), std::string::npos) << run.log;
    const std::string pilotLog = gamerun::ReadAll(program.Root() / "pilotlog.txt");
    const size_t escorts = pilotLog.find("\nEscorts:\n");
    ASSERT_NE(escorts, std::string::npos) << pilotLog;
    const std::string listed = pilotLog.substr(escorts, pilotLog.find("\n\n", escorts + 1) - escorts);
    EXPECT_NE(listed.find("Halberd (130) - hired"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Gnat Fighter (133) - fighter"), std::string::npos) << listed;
    // Other ships flew: the loop's section for them ran.
    const std::string profile = gamerun::ReadAll(program.Root() / "profile.txt");
    EXPECT_NE(profile.find("HandleShip:"), std::string::npos) << profile;
}

// In flight the status bar stands on the window's right: a new pilot has no
// destination, no secondary weapon and no target, and the panels say so in
// the sample interface's dim colour and font. Leaving the flight (Escape at
// 14.5 s) fades the screen to black in half a second, a step every few
// milliseconds: frames named 40 ms apart through the fade each darker than
// the one before, and one at its end, black.
TEST_F(PilotGameRun, FlightShowsTheStatusBar)
{
    const uint8_t geneva[] = "\x06Geneva";
    int16_t font = 0;
    GetFNum(geneva, &font);
    const int16_t size = 9;  // the sample interface's first text size
    constexpr int32_t kFadeFrames = 12;
    std::string fade;
    for (int32_t i = 0; i < kFadeFrames; ++i)
        fade += std::to_string(14520 + 40 * i) + " frame fading-" + std::to_string(i) + "\n";
    gamerun::Options options;
    options.inputScript =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
        "8000 text e\n10000 down Space\n10050 up Space\n11500 down Return\n11550 up Return\n14400 frame flight\n"
        "14500 down Escape\n14550 up Escape\n" +
        fade + "15010 frame black\n17500 text q\n";
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const gamerun::Frame flight = gamerun::NamedFrame(run, "flight");
    for (const char* text : {"No destination", "No secondary weapon", "No target"})
        EXPECT_TRUE(gamerun::FrameShows(flight, gamerun::MaskOf(text, font, size))) << text;
    const auto brightness = [&](const std::string& name) {
        const gamerun::Frame frame = gamerun::NamedFrame(run, name);
        uint64_t sum = 0;
        for (uint8_t channel : frame.rgb) sum += channel;
        return sum;
    };
    uint64_t before = brightness("flight");
    for (int32_t i = 0; i < kFadeFrames; ++i) {
        const uint64_t now = brightness("fading-" + std::to_string(i));
        EXPECT_LT(now, before) << "fading-" << i;
        EXPECT_GT(now, 0u) << "fading-" << i;
        before = now;
    }
    EXPECT_EQ(brightness("black"), 0u);
}

// A pilot wanted in the guard post's system is fired on by its armed stellar
// as soon as the flight starts; one with a clean record is not. (The battery
// is weak: a destroyed player's ship burns until the player's own handler,
// not built yet, ends it, and the flight could not be left.) The flight
// starts at about 4.5 s; the shield is taken before the first shot and two
// seconds later. A shot lives for one frame on its way to the ship, one
// about every 0.3 s: frames named 10 ms apart over 0.3 s see one.
TEST_F(PilotGameRun, AnArmedStellarFiresOnAWantedPilotOnly)
{
    struct Case {
        int16_t record;
        bool firedOn;
    };
    constexpr int32_t kShotFrames = 30;
    std::string frames;
    for (int32_t i = 0; i < kShotFrames; ++i)
        frames += std::to_string(5500 + 10 * i) + " frame shot-" + std::to_string(i) + "\n";
    for (const Case c : {Case{-1000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.record);
        gamerun::Options options;
        options.digest = true;
        options.inputScript = "3000 text e\n4500 digest before\n" + frames +
                              "6900 digest after\n7000 down Escape\n7050 up Escape\n10000 text q\n";
        const ProgramFolder folder(options);
        guardpost::WritePlugIn(folder, {.stellarWeapon = guardpost::kLightBattery});
        PlayerLegalRecord[0] = c.record;  // in Halcyon
        SavePilotFor(folder);
        const Result run = folder.Run();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(LinesInOrder(run.log, {"playing game"})) << run.log;
        const double shieldBefore = run.digest["before"].Number("shield");
        const double shieldAfter = run.digest["after"].Number("shield");
        EXPECT_EQ(shieldAfter < shieldBefore, c.firedOn) << shieldBefore << " to " << shieldAfter;
        bool shot = false;
        for (int32_t i = 0; i < kShotFrames && !shot; ++i) {
            const gamerun::Frame frame = gamerun::NamedFrame(run, "shot-" + std::to_string(i));
            for (int32_t v = 0; v < frame.height && !shot; ++v) {
                for (int32_t h = 0; h < guardpost::kViewWidth && !shot; ++h)
                    shot = guardpost::IsShot(frame.Pixel(h, v));
            }
        }
        EXPECT_EQ(shot, c.firedOn);
    }
}

}  // namespace
