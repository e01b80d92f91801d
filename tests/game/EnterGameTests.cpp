// Entering the game and leaving it: the introduction's pictures, waits and
// skipping, the strict-play deletion and the debug switch that skips the
// flight. Without a window: the waits are measured on the test clock.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/flow/DebugLog.h"
#include "game/flow/EnterGame.h"
#include "game/flow/GameFlags.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotIntro.h"
#include "game/flow/Preferences.h"
#include "game/flow/TitleMusic.h"
#include "game/player/KeyBindings.h"
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/game/DebugLogFile.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int64_t kDate = 1151150400;
constexpr uint32_t kTicksPerSecond = 60;

void SetKey(int16_t code, bool down)
{
    HostEvent event;
    event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
    event.scanCode = static_cast<uint8_t>(code);
    HandleInputMessage(event);
}

// A title movie that plays until it is stopped.
int fakeFile;
int fakeMovie;
PlatformMovieFile* OpenFile(const char*) { return reinterpret_cast<PlatformMovieFile*>(&fakeFile); }
PlatformMovie* NewMovie(PlatformMovieFile*) { return reinterpret_cast<PlatformMovie*>(&fakeMovie); }
void Ignore(PlatformMovieFile*) {}
void IgnoreMovie(PlatformMovie*) {}
void IgnoreVolume(PlatformMovie*, int16_t) {}
bool NeverDone(const PlatformMovie*) { return false; }
constexpr TitleMovieCalls kEndlessMovie{OpenFile,     NewMovie,    Ignore,    IgnoreMovie, IgnoreMovie,
                                        IgnoreVolume, IgnoreMovie, NeverDone, IgnoreMovie};

// Lets a held key go once the clock has passed a tick, from inside the
// message pump that every wait runs.
struct KeyRelease {
    int16_t code;
    uint32_t atTick;
    bool released = false;
};
void ReleaseWhenDue(void* data)
{
    auto* release = static_cast<KeyRelease*>(data);
    if (release->released || TickCount() < release->atTick) return;
    release->released = true;
    SetKey(release->code, false);
}

class EnterGameTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        PlatformClock_UseTestClock(kDate);
        InitArrays();
        InitObjects();
        SetDefaultPrefs();
        // The pictures' own waits are measured here; the fades around them
        // are timed by their own tests.
        Prefs.skipFades = 1;
        SetDefaultKeys();
        LoadKeyBindings();
        std::strcpy(PilotFolderPath, "9:");
        PilotName[0] = 3;
        std::memcpy(PilotName + 1, "Ace", 3);
        StrictPlay = 0;
        IntroSeen = 1;
        QuitConfirmed = false;
        NewPilotIntro.textId = -1;
        for (int i = 0; i < kIntroPictures; ++i) {
            NewPilotIntro.pictureIds[i] = -1;
            NewPilotIntro.seconds[i] = 0;
        }
        SetTitleMovieCalls(&kEndlessMovie);
    }
    void TearDown() override
    {
        StopTitleMusic(false);
        SetTitleMovieCalls(nullptr);
        Prefs.skipFades = 0;
        DisposeArrays();
        PlatformClock_UseReal();
        ResourceTest::TearDown();
    }
    void UseResources(bool skipFlightSwitch)
    {
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 130, StringList({"Halcyra Prefs", "Halcyra Music"}));
        std::string switches(64, '\0');
        if (skipFlightSwitch) switches[2 * 10 + 1] = 1;
        Add(&writer, kResTypeBug, 128, switches);
        OpenResources(writer);
    }
    void SetIntro(std::vector<int16_t> pictures, std::vector<int16_t> seconds)
    {
        for (size_t i = 0; i < pictures.size(); ++i) {
            NewPilotIntro.pictureIds[i] = pictures[i];
            NewPilotIntro.seconds[i] = seconds[i];
        }
    }
    // The ticks the call took on the test clock.
    template <typename Call>
    static uint32_t Ticks(Call call)
    {
        const uint32_t start = TickCount();
        call();
        return TickCount() - start;
    }
};

// Pictures wait their seconds, a picture 0 or below shows black at once, and
// only the first entry into the game after a new pilot shows them.
TEST_F(EnterGameTest, TheIntroductionIsShownOncePerPilot)
{
    UseResources(false);
    SetIntro({8201, 0, 8202, -1}, {3, 30, 2, 30});
    IntroSeen = 0;
    const uint32_t first = Ticks([] { EnterGame(); });
    EXPECT_GE(first, 5 * kTicksPerSecond);
    EXPECT_LT(first, 6 * kTicksPerSecond);
    EXPECT_EQ(IntroSeen, 1);
    EXPECT_LT(Ticks([] { EnterGame(); }), kTicksPerSecond);
}

// The leave key held when the introduction starts keeps the first picture
// only while it is held, then skips the rest and the text, and leaves the
// title music playing; watched to the end, the music stops for the text.
TEST_F(EnterGameTest, SkippingAllKeepsTheTitleMusic)
{
    const struct {
        const char* name;
        bool holdLeaveKey;
        uint32_t minTicks;
        uint32_t maxTicks;
        bool musicPlays;
    } cases[] = {
        {"skipped", true, kTicksPerSecond, 2 * kTicksPerSecond, true},
        {"watched", false, 24 * kTicksPerSecond, 25 * kTicksPerSecond, false},
    };
    UseResources(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetIntro({8201, 8202}, {12, 12});
        NewPilotIntro.textId = 4000;
        StartTitleMusic();
        ASSERT_TRUE(TitleMusicPlaying());
        const int16_t leaveKey = GameKeys[kLeaveKeySlot];
        KeyRelease release{leaveKey, TickCount() + kTicksPerSecond};
        if (c.holdLeaveKey) {
            SetKey(leaveKey, true);
            AddPumpCallback(ReleaseWhenDue, &release);
        }
        const uint32_t ticks = Ticks([] { ShowIntro(); });
        if (c.holdLeaveKey) RemovePumpCallback(ReleaseWhenDue, &release);
        EXPECT_GE(ticks, c.minTicks);
        EXPECT_LT(ticks, c.maxTicks);
        EXPECT_EQ(TitleMusicPlaying(), c.musicPlays);
        StopTitleMusic(false);
    }
}

// A strict-play pilot whose ship was destroyed loses the pilot file when the
// flight ends, unless the ship is of the class that stands for no hull.
TEST_F(EnterGameTest, AStrictPlayDeathDeletesThePilotFile)
{
    const struct {
        const char* name;
        uint8_t strict;
        float armour;
        int16_t shipClass;
        bool fileKept;
    } cases[] = {
        {"strict and destroyed", 1, 0.0f, 3, false},
        {"strict and alive", 1, 50.0f, 3, true},
        {"destroyed without strict play", 0, 0.0f, 3, true},
        {"strict, destroyed, class 767", 1, 0.0f, 767, true},
    };
    UseResources(false);
    const std::filesystem::path pilotFile = folder_ / "Ace.plt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(pilotFile) << "pilot";
        StrictPlay = c.strict;
        Ships[0].armour = c.armour;
        Ships[0].shipClass = c.shipClass;
        EnterGame();
        EXPECT_EQ(std::filesystem::exists(pilotFile), c.fileKept);
    }
}

// With debug switch 10 the flight screen is built and left again at once:
// the game loop, which reports its profile when it ends, does not run.
TEST_F(EnterGameTest, DebugSwitch10SkipsTheFlight)
{
    UseResources(true);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    std::ofstream("debuglog.txt") << "";
    std::ofstream("profile.txt") << "";
    OpenDebugLog("debuglog.txt");
    EnterGame();
    CloseDebugLog();
    std::filesystem::current_path(previous);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "profile.txt"), 0u);
    const std::string log = ReadDebugLog(folder_);
    const char* const lines[] = {
        "---\n",
        "entering game\n",
        "adjusting sounds\n",
        "showing intro screen\n",
        "drawing stuff\n",
        "drawing more stuff\n",
        "changing window attributes\n",
        "playing game\n",
        "paused\n",
        "resetting window attributes\n",
        "restoring stuff\n",
        "showing main screen again\n",
        "---\n",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << log;
        at = found + std::strlen(line);
    }
}

}  // namespace
