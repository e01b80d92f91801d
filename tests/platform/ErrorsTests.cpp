#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Errors.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh temporary current folder, where "LogFile.Txt" lands.
// The fatal cases run in a forked child ("fast" death tests fork without
// re-running the program), which keeps this folder and these exit handlers.
class ErrorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("errors-test-" + UniqueTag());
        fs::create_directory(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static std::string Log()
    {
        std::ifstream in("LogFile.Txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool LogExists() { return fs::exists("LogFile.Txt"); }

private:
    fs::path previous_;
    fs::path folder_;
};

TEST_F(ErrorsTest, FatalErrorAppendsToTheLogAndExitsWith55)
{
    {
        std::ofstream("LogFile.Txt") << "earlier\n";
    }
    EXPECT_EXIT(FatalError("Can't allocate my window %d\n", 7), testing::ExitedWithCode(55),
                "Can't allocate my window 7");
    EXPECT_EQ(Log(), "earlier\nCan't allocate my window 7\n");
}

TEST_F(ErrorsTest, FatalMessagesAreCutTo575Characters)
{
    const std::string longText(1000, 'x');
    EXPECT_EXIT(FatalError("%s", longText.c_str()), testing::ExitedWithCode(55), "");
    EXPECT_EQ(Log(), std::string(575, 'x'));
}

TEST_F(ErrorsTest, FatalErrorWithoutFormatLogsNothing)
{
    EXPECT_EXIT(FatalError(nullptr), testing::ExitedWithCode(55), "");
    EXPECT_FALSE(LogExists());
}

TEST_F(ErrorsTest, ReportedErrorsGoNowhereUnlessErrorsAreFatal)
{
    EXPECT_FALSE(SetErrorsFatal(false));
    EXPECT_EQ(ReportError("Invalid prefix number\n"), 22);
    EXPECT_EQ(ReportError("%s", std::string(1000, 'y').c_str()), 575);
    EXPECT_EQ(ReportError(nullptr), 0);
    EXPECT_FALSE(LogExists());

    EXPECT_EXIT(
        {
            EXPECT_FALSE(SetErrorsFatal(true));
            EXPECT_TRUE(SetErrorsFatal(true));
            ReportError("Out of memory, I need %ld bytes\n", 4096L);
        },
        testing::ExitedWithCode(55), "Out of memory, I need 4096 bytes");
    EXPECT_EQ(Log(), "Out of memory, I need 4096 bytes\n");
}

TEST_F(ErrorsTest, LogWritesTextWithoutTerminatorAndSkipsEmptyText)
{
    WriteLogFile("");
    EXPECT_FALSE(LogExists());
    WriteLogFile("Total free mem with purging ");
    WriteLogNumber(-1234567890123LL);
    WriteLogFile("\n");
    EXPECT_EQ(Log(), "Total free mem with purging -1234567890123\n");
}

// Another thread reporting errors all the while must not change the text that
// a fatal error logs.
TEST_F(ErrorsTest, ConcurrentReportsDoNotChangeTheFatalMessage)
{
    const std::string fatalText(500, 'A');
    EXPECT_EXIT(
        {
            std::atomic<bool> reporting{false};
            std::thread([&reporting] {
                const std::string other(500, 'B');
                for (;;) {
                    ReportError("%s", other.c_str());
                    reporting = true;
                }
            }).detach();
            while (!reporting) std::this_thread::yield();
            FatalError("%s", fatalText.c_str());
        },
        testing::ExitedWithCode(55), "");
    EXPECT_EQ(Log(), fatalText);
}

// --- A fatal error raised again while the process is already ending ----------

void RaiseAgainOnTheSameThread()
{
    FatalError("second fatal error\n");
    WriteLogFile("returned to the exit handler\n");
}

TEST_F(ErrorsTest, FatalErrorInsideAnExitHandlerReturnsWithoutLogging)
{
    EXPECT_EXIT(
        {
            std::atexit(RaiseAgainOnTheSameThread);
            FatalError("first fatal error\n");
        },
        testing::ExitedWithCode(55), "");
    EXPECT_EQ(Log(), "first fatal error\nreturned to the exit handler\n");
}

std::atomic<bool> otherThreadCalling{false};

void RaiseOnAnotherThread()
{
    otherThreadCalling = true;
    FatalError("fatal error on another thread\n");
    WriteLogFile("returned on the other thread\n");
}

// The exit handler gives the other thread ample time to come back from
// FatalError (which it must not do) before letting the exit finish.
void StartAnotherThreadAndLetItRun()
{
    std::thread(RaiseOnAnotherThread).detach();
    while (!otherThreadCalling) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST_F(ErrorsTest, FatalErrorOnAnotherThreadNeverReturns)
{
    EXPECT_EXIT(
        {
            std::atexit(StartAnotherThreadAndLetItRun);
            FatalError("first fatal error\n");
        },
        testing::ExitedWithCode(55), "");
    EXPECT_EQ(Log(), "first fatal error\n");
}

// An exit handler that waits for a thread stuck in FatalError must not hang the
// process: the stuck thread ends it, still with code 55.
void WaitForAnotherThreadRaising() { std::thread(RaiseOnAnotherThread).join(); }

TEST_F(ErrorsTest, ExitHandlerWaitingForAThreadInFatalErrorStillEnds)
{
    EXPECT_EXIT(
        {
            std::atexit(WaitForAnotherThreadRaising);
            FatalError("first fatal error\n");
        },
        testing::ExitedWithCode(55), "");
    EXPECT_EQ(Log(), "first fatal error\n");
}

}  // namespace
