#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/HostProcess.h"
#include "net/WebAddress.h"
#include "platform/Platform.h"
#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A stand-in opener on the PATH that writes its argument count and arguments,
// one a line, to a file beside it.
class WebAddress : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("halcyra-opener-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "bin");
        output_ = folder_ / "arguments";
        const fs::path stub = folder_ / "bin" / kWebOpenerProgram;
        std::ofstream(stub) << "#!/bin/sh\n"
                            << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                            << output_.string() << ".part'\n"
                            << "mv '" << output_.string() << ".part' '" << output_.string() << "'\n";
        fs::permissions(stub, fs::perms::owner_all);
        const char* path = HostProcess_GetEnvironment("PATH");
        oldPath_ = path != nullptr ? path : "";
        UsePath((folder_ / "bin").string() + ":" + oldPath_);
    }
    void TearDown() override
    {
        UsePath(oldPath_);
        fs::remove_all(folder_);
    }
    static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

    // The arguments the opener got; empty when it never ran.
    std::vector<std::string> OpenerArguments(std::chrono::milliseconds wait = 3s)
    {
        for (auto waited = 0ms; !fs::exists(output_) && waited < wait; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        std::vector<std::string> lines;
        std::ifstream in(output_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.empty()) return lines;
        EXPECT_EQ(lines.front(), std::to_string(lines.size() - 1));
        lines.erase(lines.begin());
        fs::remove(output_);
        return lines;
    }

    fs::path folder_;
    fs::path output_;
    std::string oldPath_;
};

TEST_F(WebAddress, WebPagesReachTheOpenerEncodedAsOneArgument)
{
    struct Case {
        const char* address;
        const char* argument;
    } cases[] = {
        {"https://example.org/download", "https://example.org/download"},
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"HTTP://example.org/it's", "HTTP://example.org/it%27s"},
        {"http://example.org/%41", "http://example.org/%2541"},
        {"http://example.org/50%", "http://example.org/50%"},
        {"http://example.org/\xE9t\xE9", "http://example.org/%E9t%E9"},
        {"http://example.org/x;rm -rf ~ && echo $(id) `id` | cat > y \"q\"",
         "http://example.org/x;rm%20-rf%20~%20&&%20echo%20$(id)%20`id`%20|%20cat%20>%20y%20\"q\""},
        {"http://example.org/\tline\nend", "http://example.org/%09line%0Aend"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenWebAddress(c.address), 0) << c.address;
        EXPECT_EQ(OpenerArguments(), std::vector<std::string>{c.argument}) << c.address;
    }
}

TEST_F(WebAddress, EverythingButWebPagesIsRefused)
{
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "-h",
                                " http://example.org", "httpx://example.org", "mailto:a@example.org", ""}) {
        EXPECT_EQ(OpenWebAddress(address), kWebOpenRefused) << address;
    }
    EXPECT_TRUE(OpenerArguments(200ms).empty());
}

TEST_F(WebAddress, AMissingOpenerIsACleanFailure)
{
    UsePath((folder_ / "nothing-here").string());
    EXPECT_EQ(OpenWebAddress("https://example.org/"), kWebOpenNoOpener);
}

TEST(Cursor, SettingTheCurrentCursorAgainOrNoneChangesNothing)
{
    const int16_t before = CurrentCursorID;
    EXPECT_EQ(SetCursorByID(-1), 0);
    EXPECT_EQ(CurrentCursorID, before);
    // Without a display there is no system cursor to show.
    EXPECT_EQ(SetCursorByID(kCursorWait), -7005);
    EXPECT_EQ(CurrentCursorID, before);
}

}  // namespace
