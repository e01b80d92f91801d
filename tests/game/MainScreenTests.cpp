// The main screen's keys and quit, and the version check against a tracker of
// our own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/flow/DebugLog.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreen.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenVersion.h"
#include "game/flow/Preferences.h"
#include "host/HostWindow.h"
#include "net/VersionCheck.h"
#include "platform/Events.h"
#include "platform/Platform.h"
#include "platform/PlatformClock.h"
#include "tests/net/FakeTracker.h"
#include "tests/support/TestClock.h"
#include "tests/support/UniqueTag.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kDate = 1151150400;

void SetKey(uint8_t code, bool down)
{
    HostEvent event;
    event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
    event.scanCode = code;
    HandleInputMessage(event);
}

TEST(MainScreenKeys, EachKeyRunsItsActionAndOWaitsForTheBlockingKeys)
{
    const struct {
        uint8_t character;
        int16_t heldKey;  // -1 none
        int16_t action;
    } cases[] = {
        {'n', -1, kActionNewPilot},    {'N', -1, kActionNewPilot},    {'o', -1, kActionOpenPilot},
        {'O', -1, kActionOpenPilot},   {'o', 31, kActionNone},        {'O', 38, kActionNone},
        {'o', 30, kActionOpenPilot},   {'q', -1, kActionQuit},        {'Q', 31, kActionQuit},
        {'e', -1, kActionEnterGame},   {'p', -1, kActionPreferences}, {'a', -1, kActionAbout},
        {'x', -1, kActionExtraText},   {'X', -1, kActionExtraText},   {'z', -1, kActionNone},
        {' ', -1, kActionNone},        {'\r', -1, kActionNone},       {0x1B, -1, kActionNone},
        {'N' + 0x80, -1, kActionNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.character)) + " held " + std::to_string(c.heldKey));
        if (c.heldKey >= 0) SetKey(static_cast<uint8_t>(c.heldKey), true);
        EXPECT_EQ(MainScreenKeyAction(c.character), c.action);
        if (c.heldKey >= 0) SetKey(static_cast<uint8_t>(c.heldKey), false);
    }
}

TEST(MainScreenActions, TheQuitButtonQuitsWithoutAQuestion)
{
    PlatformClock_UseTestClock(kDate);
    QuitConfirmed = false;
    DoMainScreenAction(kActionQuit);
    EXPECT_TRUE(QuitConfirmed);
    QuitConfirmed = false;
    PlatformClock_UseReal();
}

TEST(MainScreenActions, ReleasingOutsideEveryButtonOnlyRedraws)
{
    for (const int action : {-1, 7, -2, 100}) {
        DoMainScreenAction(static_cast<int16_t>(action));
        EXPECT_FALSE(QuitConfirmed);
        EXPECT_FALSE(PilotLoaded);
    }
}

TEST(VersionOrder, OnlyAVersionSortingAfterOursAsks)
{
    const struct {
        const char* version;
        bool newer;
    } cases[] = {
        {"1.0.A", false}, {"1.0.9", false}, {"0.9", false}, {"", false},     {"1.0", false},      {"1.0.B", true},
        {"1.1.A", true},  {"1.0.A1", true}, {"2", true},    {"1.0.a", true}, {"1.0.A\x80", true}, {"1.0.10", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.version), c.newer) << '"' << c.version << '"';
    }
}

// A program folder for the debug log, the version state cleared, the tracker
// pointed at and the test clock running.
class VersionPoll : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("version-poll-" + UniqueTag());
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
        std::ofstream("debuglog.txt");
        OpenDebugLog("debuglog.txt");
        ASSERT_EQ(Platform_Open(), 0);
        const std::string endpoint = "127.0.0.1:" + std::to_string(Net_NetToHost16(PortOf(tracker_.Address())));
        setenv(kTrackerEnvironmentVariable, endpoint.c_str(), 1);
        PlatformClock_UseTestClock(kDate);
        Prefs.windowed = 1;
        VersionCheckStart = 0;
        VersionKnown = false;
        LatestVersion[0] = '\0';
        for (MainScreenSlide& slide : MainSlides) slide.counter = kSlideCopied;
    }
    void TearDown() override
    {
        Tracker_ShutdownHook();
        unsetenv(kTrackerEnvironmentVariable);
        PlatformClock_UseReal();
        CloseDebugLog();
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static uint16_t PortOf(const NetAddress& address)
    {
        uint16_t port = 0;
        NetAddress_GetIPv4(&address, &port, nullptr);
        return port;
    }

    // The check begun as the main screen begins it, and its request seen.
    void Begin()
    {
        ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, kVersionProduct), 0);
        VersionCheckStart = GetDateTimeSeconds();
        ASSERT_EQ(tracker_.Next(), std::string("ZOLPER VERSION $PRODUCT='") + kVersionProduct + "'");
    }
    void Reply(const std::string& fields)
    {
        tracker_.Send(std::string("ZOLPER RESULT VERSION $PRODUCT='") + kVersionProduct + "' " + fields);
    }
    // Passes until the version is known, for a few seconds of real time.
    static bool PollUntilKnown()
    {
        return WaitUntil([] {
            PollVersionCheck();
            return VersionKnown;
        });
    }
    static std::string Log()
    {
        std::stringstream all;
        all << std::ifstream("debuglog.txt").rdbuf();
        return all.str();
    }

    FakeTracker tracker_{false, false};
    fs::path folder_;
    fs::path previous_;
};

TEST_F(VersionPoll, AReplyIsTakenOnceTheThirdSlideIsDone)
{
    for (const char* version : {"1.0.B", "1.0.A"}) {
        SCOPED_TRACE(version);
        VersionKnown = false;
        // A third slide far from its end, which the polls' animation steps
        // cannot finish.
        MainSlides[2].strip.frameCount = 30000;
        MainSlides[2].counter = 3;
        Begin();
        Reply(std::string("$VERSION='") + version + "'");
        for (int i = 0; i < 200; ++i) PollVersionCheck();
        EXPECT_FALSE(VersionKnown) << "polled while the slides ran";
        MainSlides[2] = MainScreenSlide{};
        MainSlides[2].counter = kSlideCopied;
        ASSERT_TRUE(PollUntilKnown());
        EXPECT_STREQ(LatestVersion, version);
        EXPECT_EQ(VersionCheckStart, 0);
        EXPECT_NE(Log().find(std::string("latest version is ") + version + "\n"), std::string::npos);
    }
}

TEST_F(VersionPoll, ControlCharactersOfTheReplyNeverReachTheLog)
{
    Begin();
    Reply("$VERSION='1.0.B\x1b[2J\x07\x7f!'");
    ASSERT_TRUE(PollUntilKnown());
    EXPECT_STREQ(LatestVersion, "1.0.B\x1b[2J\x07\x7f!");
    EXPECT_NE(Log().find("latest version is 1.0.B?[2J??!\n"), std::string::npos);
}

TEST_F(VersionPoll, WithoutAVersionTheCheckTimesOutOnce)
{
    Begin();
    Reply("$NOTE='none'");
    PlatformClock_Advance(5000);
    for (int i = 0; i < 50; ++i) PollVersionCheck();
    EXPECT_NE(VersionCheckStart, 0) << "gave up at five seconds, not after them";
    PlatformClock_Advance(1000);
    PollVersionCheck();
    PollVersionCheck();
    EXPECT_EQ(VersionCheckStart, 0);
    EXPECT_FALSE(VersionKnown);
    const std::string log = Log();
    const size_t at = log.find("timeout contacting version server\n");
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(log.find("timeout contacting version server", at + 1), std::string::npos);
    EXPECT_EQ(log.find("latest version is"), std::string::npos);
}

}  // namespace
