// An installed game: a program folder the player cannot write, and the
// start-up failures that such a place can bring, which must reach the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;
namespace fs = std::filesystem;

// A plug-in with one string list of its own.
void WritePlugIn(const fs::path& path)
{
    ResourceWriter writer;
    const std::string list("\0\1\3own", 6);
    ResourceWriter_Add(&writer, kResTypeStrList, 30000, nullptr, list.data(), static_cast<uint32_t>(list.size()));
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

TEST(InstalledGameRun, AReadOnlyProgramFolderKeepsThePlayersFoldersInTheDataFolder)
{
    if (!gamerun::ReadOnlyRunsPossible()) GTEST_SKIP() << "no setpriv to take the superuser's writes away";
    Options options;
    options.readOnly = true;
    const ProgramFolder folder(options);
    const fs::path data = folder.Root() / "xdg-data" / "Halcyra";

    const Result first = folder.Run();
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.log.find("main screen disposed"), std::string::npos) << first.log << first.err;
    EXPECT_TRUE(fs::is_directory(data / "Halcyra Plug-Ins"));
    EXPECT_TRUE(fs::is_directory(data / "Pilots"));
    EXPECT_FALSE(fs::exists(folder.Root() / "Halcyra Plug-Ins")) << "the program folder was written";

    WritePlugIn(data / "Halcyra Plug-Ins" / "Own.rez");
    const Result second = folder.Run();
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(
        LinesInOrder(second.log, {"opening files in Halcyra Plug-Ins folder:", "  Own.rez", "doing main screen"}))
        << second.log;
}

// Neither the program folder nor the data folder can hold the plug-ins
// folder: the fatal note is drawn in the window before the game has made its
// own, and Return ends the run; the frame named before it shows the note.
TEST(InstalledGameRun, AFatalFolderErrorIsDrawnInTheWindow)
{
    Options options;
    options.inputScript = "5900 frame note\n6000 down Return\n6050 up Return\n";
    const ProgramFolder folder(options);
    std::ofstream(folder.Root() / "Halcyra Plug-Ins") << "x";
    fs::create_directories(folder.Root() / "xdg-data" / "Halcyra");
    std::ofstream(folder.Root() / "xdg-data" / "Halcyra" / "Halcyra Plug-Ins") << "x";

    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.log.find("creating window"), std::string::npos) << run.log;
    ASSERT_EQ(run.namedFrames.count("note"), 1u) << "nothing was shown in the window";
    EXPECT_GT(gamerun::MostWhitePixels({run.namedFrames.at("note")}), 20000) << "the note's white face is not shown";
}

}  // namespace
