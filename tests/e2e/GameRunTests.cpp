// The program as a whole: started from a folder of its own, headless, on the
// test clock.
#include <sys/file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/Frames.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NamedFrame.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"

#include "platform/Forbidden.h"

namespace {

using gamerun::LinesInOrder;
using gamerun::Options;
using gamerun::ProgramFolder;
using gamerun::Result;

// A process that takes the lock as a running copy would: true once it holds it.
pid_t HoldLockInChild(const std::filesystem::path& lockFile)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const int descriptor = open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
        const char held = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        (void)!write(ready[1], &held, 1);
        for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    const bool told = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    EXPECT_TRUE(told && held == 1) << "the helper could not take the lock";
    return pid;
}

void Reap(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The default run ("q" at once) with frames of its start-up, on the test
// clock's fixed times: the title near its brightest, the splash screen with
// its bar framed and empty (no class has loaded yet) and full (all have,
// before the splash fades out), the main screen fading in and up.
constexpr char kStartUpFrames[] =
    "0 down Q\n0 text q\n30 up Q\n"
    "1050 frame title\n2220 frame splash\n2270 frame loaded\n3000 frame main-fading-in\n3400 frame main\n";

// The start-up's and the clean-up's progress lines, in the order they must
// come; other lines (folder listings, warnings) may stand between them.
const char* const kStepLines[] = {
    "opening data files & loading prefs",
    "initializing monitor",
    "initializing QuickTime",
    "building trig table",
    "opening platform tool",
    "initializing arrays",
    "opening data files",
    "loading sounds",
    "creating window",
    "main window rect: (0, 0, 1024, 768)",
    "initializing sprite world",
    "creating offscreen buffers",
    "starting music",
    "initializing strings",
    "initializing status bar",
    "initializing objects",
    "initializing buttons",
    "loading object data",
    "loading mission data",
    "propagating mission bit effects",
    "showing splash screen",
    "loading sprites",
    "checking memory",
    "loading ship sprites",
    "configuring sprites",
    "initializing player",
    "initializing main screen",
    "opening last pilot file",
    "propagating mission bit effects",
    "---",
    "main screen disposed",
    "doing cleanup",
    "disposing sprite world",
    "disposing window",
    "clean exit",
};

TEST(GameRun, StartsLogsItsStartUpAndEndsCleanly)
{
    const ProgramFolder folder;
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.logExists);
    const std::string& log = run.log;
    EXPECT_EQ(log.rfind("Halcyra debug log\n\nOutput on 6/24/2006 at 12:00 PM\n\n", 0), 0u) << log;
    // The build date is the program's own, compiled apart from this test: its
    // form is checked, not its value.
    const std::regex version(
        "game engine was compiled [A-Z][a-z]{2} [ 0-9]\\d \\d{4}\ngame engine version is 1\\.0\\.A Linux\n\n");
    std::smatch heading;
    ASSERT_TRUE(std::regex_search(log, heading, version)) << log;
    size_t at = static_cast<size_t>(heading.position(0));
    for (const char* line : kStepLines) {
        const size_t next = log.find(std::string("\n") + line + "\n", at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = next + 1;
    }
    const std::string ending = "clean exit\n\n\n- end of log -";
    EXPECT_EQ(log.substr(log.size() - std::min(log.size(), ending.size())), ending) << log;
}

TEST(GameRun, WithoutTheLogFileNoneIsMade)
{
    Options options;
    options.debugLog = false;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(run.logExists);
}

TEST(GameRun, ARunningCopyMakesTheSecondExitAtOnce)
{
    Options options;
    options.inputScript = kStartUpFrames;
    const ProgramFolder folder(options);
    const pid_t holder = HoldLockInChild(folder.LockFile());
    const Result run = folder.Run();
    Reap(holder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.namedFrames.empty()) << "the second copy showed its window";
    EXPECT_EQ(run.log, "") << "the second copy started the game";
}

TEST(GameRun, AKilledCopysLockDoesNotBlock)
{
    const ProgramFolder folder;
    Reap(HoldLockInChild(folder.LockFile()));
    ASSERT_TRUE(std::filesystem::exists(folder.LockFile()));
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.log.find("main screen disposed"), std::string::npos) << run.log;
}

TEST(GameRun, ALockThatCannotBeMadeIsReportedAndTheGameStarts)
{
    const ProgramFolder folder;
    std::filesystem::remove_all(folder.LockFile().parent_path());
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("no single-instance lock"), std::string::npos) << run.err;
    EXPECT_NE(run.log.find("main screen disposed"), std::string::npos) << run.log;
}

TEST(GameRun, AFolderWithOnlyTheProgramStartsAndEnds)
{
    Options options;
    options.universe = false;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.log.find("clean exit"), std::string::npos) << run.log;
    for (const char* made : {"Halcyra Files", "Halcyra Plug-Ins"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder.Root() / made)) << made;
    }
}

// The file's first word, the format.
int PrefsFormat(const std::string& bytes)
{
    return bytes.size() < 2 ? -1 : static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8);
}

TEST(GameRun, ThePreferencesFileLandsInTheProgramsDataFolder)
{
    const ProgramFolder folder;
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string prefs = gamerun::ReadAll(folder.Root() / "xdg-data" / "Halcyra" / "Halcyra Prefs.prf");
    EXPECT_EQ(prefs.size(), 140u);
    EXPECT_EQ(PrefsFormat(prefs), 105);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root() / "xdg-data"), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / ".local")) << "the data folder setting was not followed";
}

TEST(GameRun, AForeignPreferencesFileIsReportedAndRewritten)
{
    const ProgramFolder folder;
    const std::filesystem::path data = folder.Root() / "xdg-data" / "Halcyra";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Halcyra Prefs.prf", std::ios::binary) << std::string("\x68\x00", 2) << std::string(138, '\1');
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("another version of Halcyra"), std::string::npos) << run.err;
    EXPECT_EQ(PrefsFormat(gamerun::ReadAll(data / "Halcyra Prefs.prf")), 105);
}

// Features of the start-up pictures on the 1024 x 768 window, where a 640 x
// 480 picture lands at (192, 144): the first letter's stem of the name on
// the title (near the bottom, pale gold) and on the splash screen (near the
// top, pale blue), and the bar (the cölr rectangle 170, -100, 182, 100 from
// the window's centre) framed in red and empty while no class has loaded.
bool TitleShown(const gamerun::Frame& frame)
{
    const uint32_t name = frame.Pixel(192 + 120, 144 + 400);
    const uint32_t red = name >> 16, green = (name >> 8) & 0xFF, blue = name & 0xFF;
    return red > 0xC0 && green > 0xA0 && blue + 0x40 < red;
}
bool SplashShown(const gamerun::Frame& frame)
{
    const uint32_t name = frame.Pixel(192 + 159, 144 + 80);
    const uint32_t red = name >> 16, green = (name >> 8) & 0xFF, blue = name & 0xFF;
    return green > 0xC0 && blue > 0xE0 && red + 0x40 < blue;
}
bool BarFrameShown(const gamerun::Frame& frame)
{
    for (const uint32_t edge : {frame.Pixel(412, 560), frame.Pixel(611, 560), frame.Pixel(512, 554)}) {
        if (edge >> 16 < 0xE0 || ((edge >> 8) & 0xFF) > 0x80 || (edge & 0xFF) > 0x80) return false;
    }
    return frame.Pixel(512, 560) == 0;
}

TEST(GameRun, StartUpShowsTheTitleThenTheSplashScreenWithTheLoadingBar)
{
    Options options;
    options.inputScript = kStartUpFrames;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(TitleShown(gamerun::NamedFrame(run, "title")));
    const gamerun::Frame splash = gamerun::NamedFrame(run, "splash");
    EXPECT_TRUE(SplashShown(splash));
    EXPECT_TRUE(BarFrameShown(splash));
}

// The bar's inner pixels on its middle line, from its left to its right
// edge, are all lit once every ship class has loaded.
bool BarFull(const gamerun::Frame& frame)
{
    for (int x = 414; x <= 609; ++x) {
        if (frame.Pixel(x, 560) == 0) return false;
    }
    return true;
}

TEST(GameRun, TheSplashScreenEndsWithAFullBarAndNothingFailedToLoad)
{
    Options options;
    options.inputScript = kStartUpFrames;
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
    }
    const gamerun::Frame loaded = gamerun::NamedFrame(run, "loaded");
    EXPECT_TRUE(SplashShown(loaded));
    EXPECT_TRUE(BarFull(loaded));
}

// The same log, the same state at the end and the same pictures at the same
// moments of the start-up, the main screen's fade among them.
TEST(GameRun, OneSeedAndClockGiveTheSameRun)
{
    Options options;
    options.inputScript = kStartUpFrames;
    options.digest = true;
    const ProgramFolder first(options);
    const ProgramFolder second(options);
    const Result a = first.Run();
    const Result b = second.Run();
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.digest["exit"].values, b.digest["exit"].values);
    ASSERT_EQ(a.namedFrames.size(), 5u);
    for (const auto& [name, path] : a.namedFrames) {
        ASSERT_EQ(b.namedFrames.count(name), 1u) << name;
        EXPECT_EQ(gamerun::ReadAll(path), gamerun::ReadAll(b.namedFrames.at(name))) << name;
    }
}

std::filesystem::path PreferencesFile(const ProgramFolder& folder)
{
    return folder.Root() / "xdg-data" / "Halcyra" / "Halcyra Prefs.prf";
}

// The preferences file of a run: the default settings but the music off
// (word 1 clear; 70 little-endian words of format 105).
void WriteMusicOffPreferences(const ProgramFolder& folder)
{
    uint16_t words[70] = {};
    words[0] = 105;
    words[2] = 1;
    words[3] = 5;
    for (const int on : {48, 50, 53, 54, 55, 56, 57, 58, 61}) words[on] = 1;
    words[62] = 3;
    std::string bytes;
    for (const uint16_t word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    std::filesystem::create_directories(PreferencesFile(folder).parent_path());
    std::ofstream(PreferencesFile(folder), std::ios::binary) << bytes;
}

// Whether any sample the disk driver wrote is not zero.
bool HeardAnything(const ProgramFolder& folder, const Options& options)
{
    const std::string samples = gamerun::ReadAll(folder.Root() / options.audioFile);
    return std::any_of(samples.begin(), samples.end(), [](char byte) { return byte != 0; });
}

TEST(GameRun, TheTitleMusicIsHeard)
{
    Options options;
    options.audioFile = "sound.raw";
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(HeardAnything(folder, options));
}

// A plug-in whose main-screen sounds (snd 600 to 603) cannot be read, so
// that the main screen, which plays them whatever the settings, stays silent.
void SilenceMainScreenSounds(const ProgramFolder& folder)
{
    ResourceWriter writer;
    const std::string notASound = "not a sound";
    for (int16_t id = 600; id <= 603; ++id) {
        ResourceWriter_Add(&writer, kResTypeSnd, id, nullptr, notASound.data(),
                           static_cast<uint32_t>(notASound.size()));
    }
    std::vector<uint8_t> image;
    ASSERT_EQ(ResourceWriter_Build(&writer, &image), 0);
    std::filesystem::create_directories(folder.Root() / "Halcyra Plug-Ins");
    std::ofstream(folder.Root() / "Halcyra Plug-Ins" / "Quiet.rez", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

TEST(GameRun, WithTheMusicOffNothingIsHeard)
{
    Options options;
    options.audioFile = "sound.raw";
    const ProgramFolder folder(options);
    WriteMusicOffPreferences(folder);
    SilenceMainScreenSounds(folder);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / options.audioFile));
    EXPECT_FALSE(HeardAnything(folder, options));
}

}  // namespace

// A pilot made with the main screen's keys: "n", a name over the suggested
// one, OK, the suggested ship name, OK. The next start reloads it, and "o"
// reopens it through the chooser, whose first entry it is.
TEST(GameRun, APilotMadeOnTheMainScreenIsSavedReloadedAndReopened)
{
    Options options;
    options.inputScript =
        "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
        "8000 text q\n";
    ProgramFolder folder(options);
    const Result made = folder.Run();
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Root() / "Pilots" / "Vega.plt")) << made.log;
    EXPECT_TRUE(LinesInOrder(made.log, {"doing main screen", "starting character Freelancer", "main screen disposed"}))
        << made.log;

    folder.SetInputScript("3000 text o\n4000 down Return\n4050 up Return\n6000 text q\n");
    const Result reopened = folder.Run();
    EXPECT_EQ(reopened.exitCode, 0) << reopened.err;
    EXPECT_TRUE(LinesInOrder(reopened.log, {"opening last pilot file", "load pilot data 9", "doing main screen",
                                            "opening pilot file", "loading pilot data", "load pilot data 9",
                                            "finished opening pilot file", "main screen disposed", "clean exit"}))
        << reopened.log;
}

namespace {

// A new pilot: "n", a name, OK, the suggested ship name, OK; "e" enters the
// game: the introduction's picture (ended by Space) and text (closed by
// Return, at 11.5 s), then the flight from about 12.5 s.
constexpr char kNewPilotEntersWithFrames[] =
    "3000 text n\n4000 text Vega\n4500 down Return\n4550 up Return\n5500 down Return\n5550 up Return\n"
    "8000 text e\n10000 down Space\n10050 up Space\n11400 frame intro\n11500 down Return\n11550 up Return\n"
    "12600 frame flight\n";

// The default character starts in Halcyon (0x081020, 0x081021 in the
// frame's 16-bit colours) or Meridian (0x000010). The flight view is filled
// with it from its top left corner, where the main screen is black.
bool IsFlight(const gamerun::Frame& frame)
{
    const uint32_t corner = frame.Pixel(0, 0);
    return (corner == 0x081021 || corner == 0x000010) && frame.Pixel(400, 400) == corner;
}

// The introduction's text: the light rim of its dialog, centred.
bool IsIntroText(const gamerun::Frame& frame)
{
    return frame.Pixel(302, 224) == 0x94C6F7 && frame.Pixel(721, 224) == 0x94C6F7;
}

// The main screen at any brightness: the strokes of its logo's "H" and "L"
// alike and lit.
bool IsMainScreen(const gamerun::Frame& frame)
{
    constexpr std::pair<int32_t, int32_t> kStrokes[] = {{254, 230}, {270, 216}, {286, 200}, {350, 200}, {350, 240}};
    const uint32_t stroke = frame.Pixel(254, 200);
    for (const auto& [h, v] : kStrokes) {
        if (frame.Pixel(h, v) != stroke) return false;
    }
    return (stroke >> 16) > 0x20;
}

}  // namespace

// After the flight, Esc and the main screen again until "q".
TEST(GameRun, ANewPilotEntersTheGameAndComesBackToTheMainScreen)
{
    Options options;
    options.inputScript = std::string(kNewPilotEntersWithFrames) + "14500 down Escape\n14550 up Escape\n17500 text q\n";
    const ProgramFolder folder(options);
    std::ofstream(folder.Root() / "profile.txt");
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"doing main screen", "starting character Freelancer", "entering game",
                               "adjusting sounds", "showing intro screen", "drawing stuff", "drawing more stuff",
                               "changing window attributes", "playing game", "paused", "resetting window attributes",
                               "restoring stuff", "showing main screen again", "main screen disposed", "clean exit"}))
        << run.log;
    EXPECT_EQ(run.log.find("deleting pilot file"), std::string::npos) << run.log;
    // The flight's profile, asked for by the file made beforehand, names the
    // loop's sections that ran, "HandleShip" among them for the system's
    // traffic (the world's "locking" never runs).
    const std::string profile = gamerun::ReadAll(folder.Root() / "profile.txt");
    for (const char* section :
         {"game loop",          "pre draw tasks",     "drawing",     "post draw tasks", "HandleShip:",    "AI routines",
          "HandleShot",         "misc handlers",      "collisions",  "player",          "misc handlers2", "DrawStatus",
          "ProcessSpriteWorld", "AnimateSpriteWorld", "PostAnimate", "erase",           "draw",           "update",
          "calc AI odds",       "HandleShipDisplay"}) {
        EXPECT_NE(profile.find(section), std::string::npos) << section << "\n" << profile;
    }
    EXPECT_TRUE(IsIntroText(gamerun::NamedFrame(run, "intro")));
    EXPECT_TRUE(IsFlight(gamerun::NamedFrame(run, "flight")));
}

// From the introduction's text to the flight, only black or the flight
// fading in: the main screen is never presented in between. The run ends by
// a signal once the flight is up.
TEST(GameRun, ANewPilotsIntroductionStaysOnBlackUntilTheFlight)
{
    Options options;
    // Every frame: the main screen brought back on closing the text was
    // presented and painted over in one instant of the test clock, so no
    // frame the script names could show it.
    options.allFrames = true;
    options.inputScript = std::string(kNewPilotEntersWithFrames) + "13000 signal TERM\n";
    const ProgramFolder folder(options);
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    bool textSeen = false;
    bool flightSeen = false;
    std::string mainScreenBetween;
    for (const auto& path : run.frames) {
        const gamerun::Frame frame = gamerun::ReadFrame(path);
        flightSeen = IsFlight(frame);
        if (flightSeen) break;
        textSeen = textSeen || IsIntroText(frame);
        if (textSeen && mainScreenBetween.empty() && IsMainScreen(frame)) mainScreenBetween = path.filename();
    }
    EXPECT_TRUE(textSeen) << run.frames.size() << " frames";
    EXPECT_TRUE(flightSeen) << run.frames.size() << " frames";
    EXPECT_EQ(mainScreenBetween, "");
}

TEST(GameRun, QQuitsTheMainScreenWithoutAQuestion)
{
    const ProgramFolder folder;  // its script types "q" and nothing else
    const Result run = folder.Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        LinesInOrder(run.log, {"---", "preparing main screen", "setting up world", "setting up main screen graphics",
                               "doing main screen", "main screen disposed", "clean exit"}))
        << run.log;
    // The check is off in a fresh installation.
    EXPECT_EQ(run.log.find("checking network stack"), std::string::npos) << run.log;
}
