/*
 * Runs the opening of resource files from the base and plug-ins folders against small folder trees
 * built for each test. Most tests lay out files, call OpenDataFiles and then compare the debug
 * log's text, the folders that now exist, or the copy of test resource 128 that a lookup finds. As
 * WriteRez puts that resource into each file it makes, its text tells which file is in front.
 * Tests with plug-ins count them into PlugInCount before OpenDataFiles runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/DataFiles.h"
#include "game/flow/DebugLog.h"
#include "platform/Files.h"
#include "toolbox/Strings.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

const ResType kTestType = MakeResType('t', 'e', 's', 't');

// Makes the test's own folder the current one, with an open log in it and a subfolder "user data"
// as the application-data folder. Nothing is created in "user data" here, so what a test finds
// there was made by the test or by the code it runs.
class DataFilesTest : public ResourceTest {
protected:
    void SetUp() override
    {
        // Has to come first: folder_ is used from here on.
        ResourceTest::SetUp();
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // OpenDebugLog writes only to a file that exists already, so one is made first.
        std::ofstream(folder_ / "debuglog.txt").put('x');
        OpenDebugLog("debuglog.txt");
        ASSERT_TRUE(IsDebugLogOpen());
        PlugInCount = 0;
        char* mac = WindowsPathToMac((folder_ / "user data").c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(kPrefixApplicationData, mac), 0);
        DisposePtr(mac);
        freeBytes_ = FreeMemWithPurging();  // the prefix stays until the check is done
    }
    void TearDown() override
    {
        // The log is closed and the old current folder restored before the base class cleans up.
        // The prefix goes last because freeBytes_ was measured with it set, and clearing it sooner
        // would shift the free memory that is compared.
        CloseDebugLog();
        fs::current_path(previous_);
        ResourceTest::TearDown();
        SetPathPrefix(kPrefixApplicationData, nullptr);
    }

    // A resource file holding test resource 128 with the given text.
    void WriteRez(const fs::path& path, const std::string& text, bool withGameStrings = false, int strings = 0)
    {
        ResourceWriter writer;
        Add(&writer, kTestType, 128, text);
        // The list has as many entries as asked for, each "s"; the check made on list 2002 expects
        // 396 of them.
        if (withGameStrings) Add(&writer, kResTypeStrList, 2002, StringList(std::vector<std::string>(strings, "s")));
        std::vector<uint8_t> image;
        ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be opened right away.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    // What the list file took, read back from its start; the file is closed.
    static std::string ListText(std::FILE* list)
    {
        // The position is at the end of what was written, so without this nothing would be read. A
        // list can be read once, since a temporary file is gone when closed.
        std::rewind(list);
        std::string text;
        for (int c = std::fgetc(list); c != EOF; c = std::fgetc(list)) text += static_cast<char>(c);
        std::fclose(list);
        return text;
    }

    // The log after its heading (title, blank line, date line, blank line).
    std::string LogBody()
    {
        std::ifstream in(folder_ / "debuglog.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        size_t at = 0;
        // Each pass steps over one line; the heading is dropped because its date changes. When no
        // newline is left, npos + 1 wraps to 0, so a log that is too short is read from its start
        // again and substr stays in range.
        for (int line = 0; line < 4; ++line) at = text.find('\n', at) + 1;
        return text.substr(at);
    }

    std::string TestResource()
    {
        Handle h = GetResource(kTestType, 128);
        std::string text = Bytes(h);
        if (h != nullptr) ReleaseResource(h);
        return text;
    }

    fs::path previous_;
};

// A file that does not open is listed as failed and then named in a warning.
TEST_F(DataFilesTest, OpensOnlyNonEmptyRezFilesOfTheBaseFolder)
{
    const fs::path base = folder_ / "Halcyra Files";
    // Makes the base folder and, inside it, a directory whose name ends like a resource file's.
    // Like the empty y.rez and notes.rez.txt, it must not appear in the log.
    fs::create_directories(base / "x.rez");
    WriteRez(base / "a.rez", "from a");
    WriteRez(base / "EXTRA.REZ", "from extra");
    WriteRez(base / "notes.rez.txt", "from notes");
    std::ofstream(base / "y.rez").close();
    std::ofstream(base / "bad.rez") << "not a container";

    OpenDataFiles();

    // The names are sorted without regard to case, as byte order would put EXTRA.REZ first. No
    // file here has list 2002, so all 396 strings count as missing.
    EXPECT_EQ(LogBody(),
              "opening files in Halcyra Files folder:\n"
              "  a.rez\n"
              "  bad.rez - failed or has no resource fork\n"
              "warning: bad.rez could not be opened as a resource file and is skipped\n"
              "  EXTRA.REZ\n"
              "warning: STR# resource 2002 is missing strings (396)\n");
    EXPECT_EQ(TestResource(), "from extra") << "the later file takes precedence";
    EXPECT_TRUE(fs::is_directory(folder_ / "Halcyra Plug-Ins")) << "a missing plug-ins folder is created";
}

TEST_F(DataFilesTest, PlugInsReplaceBaseResourcesAndAreListed)
{
    fs::create_directories(folder_ / "Halcyra Files");
    fs::create_directories(folder_ / "Halcyra Plug-Ins");
    // 400 strings are four too many, and 396 - 400 gives the -4 in the warning: it is logged for a
    // surplus as well as for a lack.
    WriteRez(folder_ / "Halcyra Files" / "base.rez", "from base", true, 400);
    WriteRez(folder_ / "Halcyra Plug-Ins" / "plug.rez", "from plug-in");

    std::FILE* list = std::tmpfile();
    ASSERT_NE(list, nullptr);
    PlugInCount = CountFolderFiles(kPlugInsFolder, ".rez", list);
    EXPECT_EQ(PlugInCount, 1);
    OpenDataFiles();

    EXPECT_EQ(LogBody(),
              "opening files in Halcyra Files folder:\n"
              "  base.rez\n"
              "opening files in Halcyra Plug-Ins folder:\n"
              "  plug.rez\n"
              "warning: STR# resource 2002 is missing strings (-4)\n");
    EXPECT_EQ(TestResource(), "from plug-in");

    // The count wrote this line; opening the same file afterwards adds nothing to the list.
    EXPECT_EQ(ListText(list), "  plug.rez\n");
}

TEST_F(DataFilesTest, EmptyBaseFolderAndCompleteGameStrings)
{
    fs::create_directories(folder_ / "Halcyra Files");
    // The strings lie in a file opened before OpenDataFiles. They still count, so an empty base
    // folder leaves just its heading in the log and no warning.
    WriteRez(folder_ / "Halcyra.rez", "program", true, 396);
    ASSERT_EQ(OpenResFile("9:Halcyra.rez"), 0);
    OpenDataFiles();
    EXPECT_EQ(LogBody(), "opening files in Halcyra Files folder:\n");
}

TEST_F(DataFilesTest, ThePilotFolderIsNamedByTheOverrideFile)
{
    fs::copy_file(fs::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/toolbox/Halcyra.ini", folder_ / "Halcyra.ini");
    // The overrides must be open before the folders are made, since the pilot folder takes its
    // name from them.
    OpenStringOverrides();
    OpenDataFiles();
    EXPECT_TRUE(fs::is_directory(folder_ / "Pilots"));
    EXPECT_TRUE(fs::is_directory(folder_ / "Halcyra Files")) << "a missing base folder is created";
}

// A player's own plug-ins lie in the application-data folder; they are
// opened after the program folder's, so that they take precedence.
TEST_F(DataFilesTest, ThePlayersPlugInsFollowTheProgramFolders)
{
    fs::create_directories(folder_ / "Halcyra Files");
    fs::create_directories(folder_ / "Halcyra Plug-Ins");
    fs::create_directories(folder_ / "user data" / "Halcyra Plug-Ins");
    WriteRez(folder_ / "Halcyra Files" / "base.rez", "from base", true, 396);
    // By name this file would come after "a own.rez", so the expected order can come only from the
    // order of the folders.
    WriteRez(folder_ / "Halcyra Plug-Ins" / "z installed.rez", "installed");
    WriteRez(folder_ / "user data" / "Halcyra Plug-Ins" / "a own.rez", "own");

    std::FILE* list = std::tmpfile();
    ASSERT_NE(list, nullptr);
    // Counts both plug-ins folders into one list, in the order in which they are opened later.
    PlugInCount = CountPlugInFiles(list);
    EXPECT_EQ(PlugInCount, 2);
    OpenDataFiles();

    EXPECT_EQ(LogBody(),
              "opening files in Halcyra Files folder:\n"
              "  base.rez\n"
              "opening files in Halcyra Plug-Ins folder:\n"
              "  z installed.rez\n"
              "  a own.rez\n");
    EXPECT_EQ(TestResource(), "own");
    EXPECT_EQ(ListText(list), "  z installed.rez\n  a own.rez\n");
    EXPECT_FALSE(fs::exists(folder_ / "user data" / "Pilots")) << "the program folder holds what it can";
}

// An installed game's folder cannot be written: the pilot and plug-ins
// folders are made in the application-data folder instead, and pilots are
// saved there. (Files in the folders' places stand for the folder that
// cannot be written.)
TEST_F(DataFilesTest, FoldersTheProgramFolderCannotHoldGoToTheApplicationDataFolder)
{
    fs::copy_file(fs::path(HALCYRA_SOURCE_DIR) / "tests/fixtures/toolbox/Halcyra.ini", folder_ / "Halcyra.ini");
    OpenStringOverrides();
    InitFolderPaths();
    fs::create_directories(folder_ / "Halcyra Files");
    // A directory cannot be made where a file of that name lies, whatever rights the user running
    // the test has.
    std::ofstream(folder_ / "Pilots") << "x";
    std::ofstream(folder_ / "Halcyra Plug-Ins") << "x";

    OpenDataFiles();
    EXPECT_TRUE(fs::is_directory(folder_ / "user data" / "Pilots"));
    EXPECT_TRUE(fs::is_directory(folder_ / "user data" / "Halcyra Plug-Ins"));
    // The path used for pilots has to move along with the folder, or saving would still aim at the
    // blocked place.
    EXPECT_STREQ(PilotFolderPath, "@:Pilots:");
}

TEST_F(DataFilesTest, APipeInPlaceOfAResourceFileDoesNotOpen)
{
    // Opening a pipe for reading normally waits for a writer, and there is none here: the pipe has
    // to be refused without waiting, or the test would hang.
    ASSERT_EQ(mkfifo((folder_ / "pipe.rez").c_str(), 0644), 0);
    EXPECT_NE(OpenResFile("9:pipe.rez"), 0);
}

TEST_F(DataFilesTest, FolderResultsAndListFile)
{
    // A missing folder is -1 when opening and 0 when counting. The ending is given without its dot
    // here and with it below, and the folder name without and with its colon.
    EXPECT_EQ(OpenFolderResFiles("No Such Folder", "rez", nullptr), -1);
    EXPECT_EQ(CountFolderFiles("No Such Folder", "rez", nullptr), 0);

    fs::create_directories(folder_ / "Some Folder");
    WriteRez(folder_ / "Some Folder" / "one.REZ", "one");
    std::ofstream(folder_ / "Some Folder" / "two.rez") << "junk";
    std::FILE* list = std::tmpfile();
    ASSERT_NE(list, nullptr);
    // The result is 0 although two.rez fails: one bad file shows in the list, not in the return
    // value.
    EXPECT_EQ(OpenFolderResFiles("Some Folder:", ".rez", list), 0);
    EXPECT_EQ(ListText(list), "  one.REZ\n  two.rez - failed or has no resource fork\n");
}

}  // namespace
