// The title music's start, service, fade and end, with a recording movie and
// the test clock; and which file plays, with the media layer's own calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "game/flow/TitleMusic.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/Media.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/support/TitleMusicFile.h"
#include "tests/toolbox/ResourceFixture.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

// What the title music asked of its movie, in order.
struct Recording {
    // The function names below in the order they ran. Take empties this list but not the others,
    // so a test that compares volumes or paths again clears those itself.
    std::vector<std::string> calls;
    std::vector<int16_t> volumes;
    // Parallel to volumes: SetVolume appends to both, so entry i is the tick at which volumes[i]
    // was set. Clear the two together or the pairing is lost.
    std::vector<uint32_t> volumeTicks;
    std::vector<std::string> triedPaths;
    std::string openedPath;
    bool done = false;
    bool realFiles = false;  // open files through the media layer
};
Recording rec;

// Only the addresses of these two ints matter. They give non-null handles of the right pointer
// types, and nothing here reads through them. With realFiles set the handles come from the media
// layer instead, so set it before the music starts.
int fakeFile;
int fakeMovie;
PlatformMovieFile* const kFakeFile = reinterpret_cast<PlatformMovieFile*>(&fakeFile);
PlatformMovie* const kFakeMovie = reinterpret_cast<PlatformMovie*>(&fakeMovie);

// Without realFiles only a path ending in ".mp3" opens, so a search has to get past the bare name
// and the ".mov" first, and triedPaths shows the whole order. openedPath changes only on success
// and so keeps the last file that opened.
PlatformMovieFile* OpenFile(const char* path)
{
    rec.triedPaths.push_back(path);
    PlatformMovieFile* file = nullptr;
    if (rec.realFiles) {
        file = Platform_OpenMovieFile(path);
    } else if (fs::path(path).extension() == ".mp3") {
        file = kFakeFile;
    }
    if (file != nullptr) rec.openedPath = path;
    return file;
}
PlatformMovie* NewMovie(PlatformMovieFile* file)
{
    rec.calls.push_back("new");
    return rec.realFiles ? Platform_NewMovieFromFile(file) : kFakeMovie;
}
void CloseFile(PlatformMovieFile* file)
{
    rec.calls.push_back("close");
    if (rec.realFiles) Platform_CloseMovieFile(file);
}
// Start, Stop, SetVolume and Task record and go no further, even with realFiles set: a real movie
// is opened, made and disposed of but not played from here.
void Start(PlatformMovie*) { rec.calls.push_back("start"); }
void Stop(PlatformMovie*) { rec.calls.push_back("stop"); }
void SetVolume(PlatformMovie*, int16_t volume)
{
    rec.calls.push_back("volume");
    rec.volumes.push_back(volume);
    rec.volumeTicks.push_back(TickCount());
}
void Task(PlatformMovie*) { rec.calls.push_back("task"); }
// The movie ends when a test sets rec.done, not when its sound runs out, so the end can be placed
// between any two calls.
bool IsDone(const PlatformMovie*)
{
    rec.calls.push_back("done?");
    return rec.done;
}
void Dispose(PlatformMovie* movie)
{
    rec.calls.push_back("dispose");
    if (rec.realFiles) Platform_DisposeMovie(movie);
}

// The functions are matched to the members of TitleMovieCalls by position, so this list has to
// keep the order of that struct.
constexpr TitleMovieCalls kRecordingCalls{OpenFile, NewMovie, CloseFile, Start, Stop, SetVolume, Task, IsDone, Dispose};
constexpr int64_t kDate = 1151150400;

using Calls = std::vector<std::string>;

class TitleMusic : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        PlatformClock_UseTestClock(kDate);
        rec = Recording{};
        SetTitleMovieCalls(&kRecordingCalls);
        SetDefaultPrefs();
        UseMusicName("Halcyra Music");
    }
    void TearDown() override
    {
        // The movie is stopped while the recording calls are still set, so it is disposed of by
        // the table that made it. rec is reset in the next SetUp and not here, because Dispose
        // still has to see the realFiles the movie was made with.
        StopTitleMusic(false);
        SetTitleMovieCalls(nullptr);
        PlatformClock_UseReal();
        ResourceTest::TearDown();
    }
    // The name is the second string of list 130. SetUp opens a file with the usual name, so a test
    // that wants another closes that file first.
    void UseMusicName(const std::string& name)
    {
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 130, StringList({"Halcyra Prefs", name}));
        OpenResources(writer);
    }
    // The calls since the last look.
    static Calls Take()
    {
        Calls calls = rec.calls;
        rec.calls.clear();
        return calls;
    }
};

// Both products stop at 256. Volume 5 gives 5 * 48 = 240 at the start and 5 * 32 = 160 at service;
// volume 8 gives 384, held to 256, and then exactly 256; volume 12 is over the limit both times.
TEST_F(TitleMusic, StartsAtTheVolumeTimes48AndIsServicedAtTimes32)
{
    const struct {
        int16_t volume;
        int16_t atStart;
        int16_t atService;
    } cases[] = {{5, 240, 160}, {8, 256, 256}, {12, 256, 256}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        rec.volumes.clear();
        Prefs.volume = c.volume;
        StartTitleMusic();
        EXPECT_EQ(Take(), (Calls{"new", "close", "volume", "start"}));
        IdleTitleMusic(true);
        EXPECT_EQ(Take(), (Calls{"done?", "volume", "task"}));
        EXPECT_EQ(rec.volumes, (std::vector<int16_t>{c.atStart, c.atService}));
        StopTitleMusic(false);
        EXPECT_EQ(Take(), (Calls{"stop", "dispose"}));
    }
}

// After a service, 39 ticks are too few and the 40th brings the next one. That service starts the
// count again, so a second call on the same tick does nothing.
TEST_F(TitleMusic, UnforcedServiceComesEvery40Ticks)
{
    StartTitleMusic();
    IdleTitleMusic(true);
    Take();
    WaitFrameTicks(0);
    WaitFrameTicks(39);
    IdleTitleMusic(false);
    EXPECT_EQ(Take(), Calls{});
    WaitFrameTicks(1);
    IdleTitleMusic(false);
    EXPECT_EQ(Take(), (Calls{"done?", "volume", "task"}));
    IdleTitleMusic(false);
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(TitleMusic, AnEndedMovieIsDisposedAndNeverPlaysAgain)
{
    StartTitleMusic();
    Take();
    rec.done = true;
    IdleTitleMusic(true);
    EXPECT_EQ(Take(), (Calls{"done?", "dispose"}));
    EXPECT_FALSE(TitleMusicPlaying());
    // rec.done is still true here, yet not even "done?" is asked: once the movie is gone, service
    // and stop return without touching the calls.
    IdleTitleMusic(true);
    StopTitleMusic(true);
    EXPECT_EQ(Take(), Calls{});
}

// The fade begins at the service level, 160, not at the 240 of the start. Steps of 8 give 160, 152
// and so on down to 8, which is 20 levels one tick apart; 0 is never set, the movie being stopped
// instead.
TEST_F(TitleMusic, AFadeFrom160Takes20Ticks)
{
    StartTitleMusic();
    Take();
    rec.volumes.clear();
    rec.volumeTicks.clear();
    const uint32_t start = TickCount();
    StopTitleMusic(true);
    std::vector<int16_t> levels;
    for (int16_t level = 160; level > 0; level -= 8) levels.push_back(level);
    EXPECT_EQ(rec.volumes, levels);
    EXPECT_EQ(TickCount() - start, 20u);
    for (size_t i = 1; i < rec.volumeTicks.size(); ++i) EXPECT_EQ(rec.volumeTicks[i] - rec.volumeTicks[i - 1], 1u);
    EXPECT_EQ(Calls(rec.calls.end() - 3, rec.calls.end()), (Calls{"volume", "stop", "dispose"}));
}

// The end is checked before the fade, so no volume is set and no ticks are spent on a movie that
// has nothing left to play.
TEST_F(TitleMusic, AnEndedMovieStopsWithoutAFade)
{
    StartTitleMusic();
    Take();
    rec.done = true;
    StopTitleMusic(true);
    EXPECT_EQ(Take(), (Calls{"done?", "stop", "dispose"}));
}

TEST_F(TitleMusic, MusicOffMakesNoMovie)
{
    Prefs.musicOn = 0;
    StartTitleMusic();
    IdleTitleMusic(true);
    EXPECT_EQ(Take(), Calls{});
    EXPECT_TRUE(rec.triedPaths.empty());
    EXPECT_FALSE(TitleMusicPlaying());
}

// A name is refused when a whole part of it, between ':' or '/' separators, is "..". Dots inside a
// longer part, as in "..Music" or "...", are ordinary characters.
TEST_F(TitleMusic, NamesLeadingOutOfTheMusicFoldersAreRefused)
{
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Halcyra Music", true},
        {"Tunes:Title", true},
        {"Tunes/Title", true},
        {"..Music", true},
        {"Music..", true},
        {"...", true},
        {"..", false},
        {"../Music", false},
        {"Tunes:..:Music", false},
        {"Tunes/../../x", false},
        {"Tunes:..", false},
    };
    for (const auto& c : cases) {
        uint8_t name[256];
        name[0] = static_cast<uint8_t>(std::strlen(c.name));
        std::memcpy(name + 1, c.name, name[0]);
        EXPECT_EQ(IsMusicNameAllowed(name), c.allowed) << c.name;
    }
    CloseAllResFiles();
    UseMusicName("..:..:Halcyra Music");
    StartTitleMusic();
    // The refusal comes before any path is built and tried, so a bad name never reaches the file
    // calls.
    EXPECT_TRUE(rec.triedPaths.empty());
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(TitleMusic, EachFolderIsTriedBareThenMovThenMp3)
{
    StartTitleMusic();
    ASSERT_EQ(rec.triedPaths.size(), 3u);
    EXPECT_EQ(fs::path(rec.triedPaths[0]).filename(), "Halcyra Music");
    EXPECT_EQ(fs::path(rec.triedPaths[1]).filename(), "Halcyra Music.mov");
    EXPECT_EQ(fs::path(rec.triedPaths[2]).filename(), "Halcyra Music.mp3");
}

// With the media layer's own files: the data folder's ".mp3" plays unless the
// plug-ins folder ("Plug-Ins" here, found without regard to case) has a copy
// that opens; files that do not open are passed over.
TEST_F(TitleMusic, ThePlugInsFoldersCopyWinsOverTheDataFolders)
{
    rec.realFiles = true;
    fs::create_directories(folder_ / "Halcyra Files");
    fs::create_directories(folder_ / "Halcyra Plug-Ins");
    fs::copy_file(BuiltTitleMusic(), folder_ / "Halcyra Files" / "Halcyra Music.mp3");

    StartTitleMusic();
    EXPECT_EQ(fs::path(rec.openedPath), folder_ / "Halcyra Files" / "Halcyra Music.mp3");
    StopTitleMusic(false);

    // An empty bare file, a ".mov" that is no MPEG audio, a folder named as
    // the ".mp3": none of them opens.
    std::ofstream(folder_ / "Halcyra Plug-Ins" / "Halcyra Music");
    std::ofstream(folder_ / "Halcyra Plug-Ins" / "Halcyra Music.mov") << std::string(3000, 'm');
    fs::create_directories(folder_ / "Halcyra Plug-Ins" / "Halcyra Music.mp3");
    // Cleared so that the path left by the first start cannot satisfy the next check.
    rec.openedPath.clear();
    StartTitleMusic();
    EXPECT_EQ(fs::path(rec.openedPath), folder_ / "Halcyra Files" / "Halcyra Music.mp3");
    StopTitleMusic(false);

    // The empty file has to go first, since copy_file reports an error when its target exists. The
    // copy keeps the bare name, which is tried before ".mov" and ".mp3", so it opens without an
    // extension to tell its kind.
    fs::remove(folder_ / "Halcyra Plug-Ins" / "Halcyra Music");
    fs::copy_file(BuiltTitleMusic(), folder_ / "Halcyra Plug-Ins" / "Halcyra Music");
    rec.openedPath.clear();
    StartTitleMusic();
    EXPECT_EQ(fs::path(rec.openedPath), folder_ / "Halcyra Plug-Ins" / "Halcyra Music");
    EXPECT_TRUE(TitleMusicPlaying());
}

// The game going behind other applications stops the movie where it is and
// coming back starts it again; without music only the flag changes.
TEST_F(TitleMusic, SuspendingPausesTheMusicAndResumingGoesOn)
{
    for (const bool music : {true, false}) {
        SCOPED_TRACE(music);
        if (music) StartTitleMusic();
        // Drops the calls of the start and, on the second turn, the "stop" and "dispose" left from
        // the first.
        Take();
        SuspendGame(0);
        EXPECT_TRUE(GameInBackground);
        EXPECT_EQ(Take(), music ? Calls{"stop"} : Calls{});
        EXPECT_EQ(TitleMusicPlaying(), music) << "a paused movie stays open";
        ResumeGame(0);
        EXPECT_FALSE(GameInBackground);
        EXPECT_EQ(Take(), music ? Calls{"start"} : Calls{});
        // Leaves no movie for the second turn, which has to suspend and resume without one.
        StopTitleMusic(false);
    }
}

}  // namespace
