/*
 * Checks that the debug log is written only where its file exists already, and what its writers
 * put there. Each test runs in a fresh folder made the current one, and reads the file back
 * through a second stream while the log is still open, so text that was not flushed would be
 * missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/flow/DebugLog.h"
#include "game/player/GameDate.h"
#include "platform/MMMemoryManager.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

class DebugLogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(16u << 20);
        MM_Start();
    }
    void SetUp() override
    {
        // The tag keeps runs at the same time out of each other's folder, which TearDown deletes
        // whole.
        folder_ = fs::temp_directory_path() / ("debuglog-test-" + UniqueTag());
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        CloseDebugLog();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    std::string Contents()
    {
        std::ifstream in(folder_ / "debuglog.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path folder_;
    fs::path previous_;
};

TEST_F(DebugLogTest, WithoutTheFileNothingIsWrittenOrCreated)
{
    OpenDebugLog("debuglog.txt");
    EXPECT_FALSE(IsDebugLogOpen());
    DebugLogLine("lost");
    EXPECT_FALSE(fs::exists(folder_ / "debuglog.txt"));
}

TEST_F(DebugLogTest, AnExistingFileIsReplacedAndEveryWriterFlushes)
{
    std::ofstream(folder_ / "debuglog.txt") << "old content that must go";
    OpenDebugLog("debuglog.txt");
    ASSERT_TRUE(IsDebugLogOpen());
    const std::string heading = Contents();
    // rfind from position 0 can match only at the very start, so this tests a prefix. The date and
    // time after it vary and are not compared.
    EXPECT_EQ(heading.rfind("Halcyra debug log\n\nOutput on ", 0), 0u) << heading;
    EXPECT_EQ(heading.find("old content"), std::string::npos);
    // With fewer than four characters the subtraction below would wrap around.
    ASSERT_GE(heading.size(), 4u);
    const std::string ending = heading.substr(heading.size() - 4);
    EXPECT_TRUE(ending == "AM\n\n" || ending == "PM\n\n") << heading;

    const uint8_t name[] = {4, 'S', 'o', 'l', '!'};
    DebugLogString("a ");
    DebugLogPString(name);
    DebugLogString(" ");
    DebugLogNumber(-42);
    DebugLogString(" ");
    DebugLogDate(GameDate{2250, 3, 7});
    DebugLogLine("");
    EXPECT_EQ(Contents().substr(heading.size()), "a Sol! -42 03/07/2250\n") << "flushed at once";
}

TEST_F(DebugLogTest, ControlBitTestLines)
{
    std::ofstream(folder_ / "debuglog.txt").close();
    OpenDebugLog("debuglog.txt");
    const size_t start = Contents().size();
    const uint8_t pascalName[] = {3, 'S', 'o', 'l'};
    // A name replaces the index and is followed by the ID unless that is 0; without a name the
    // index is shown, as in "cron 7". An empty expression logs just the name, an empty kind drops
    // the brackets, and a null expression logs nothing.
    DebugLogControlBitTest("stellar", pascalName, 1, 128, "b1");
    DebugLogControlBitTest("stellar", pascalName, 1, 128, "");
    DebugLogControlBitTest("mission", "Rescue", 0, 0, "b2 b3");
    DebugLogControlBitTest("cron", nullptr, 7, 0, "b4");
    DebugLogControlBitTest("", nullptr, 0, 0, "b5");
    DebugLogControlBitTest("ignored", nullptr, 0, 0, nullptr);
    EXPECT_EQ(Contents().substr(start),
              "evaluating ncb set string 'b1' (stellar Sol (128))\n"
              "stellar Sol (128)\n"
              "evaluating ncb set string 'b2 b3' (mission Rescue)\n"
              "evaluating ncb set string 'b4' (cron 7)\n"
              "evaluating ncb set string 'b5'\n");
}

}  // namespace
