// What an input script asks of the test facility itself: a named frame (the
// screen as it stands when the line's time comes) and a state digest (a
// record the game writes at the next pump). Runs on the manual clock, so that
// a line comes due exactly when the test moves the clock and pumps.
#include "host/HostTestFacility.h"
#include "host/HostWindow.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/StateDigestFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(InputScript, DigestAndFrameLinesAreRequestsByName)
{
    std::vector<std::string> errors;
    const std::vector<HostScriptEvent> script = HostTestFacility_ParseInputScript(
        "100 digest after the jump\n"
        "110 frame map-open\n"
        "120 digest\n"
        "130 frame\n"
        "140 frame ../outside\n"
        "150 frame .hidden\n",
        errors);
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(script[0].request, HostScriptRequest::Digest);
    EXPECT_EQ(script[0].name, "after the jump");
    EXPECT_EQ(script[1].atMs, 110u);
    EXPECT_EQ(script[1].request, HostScriptRequest::Frame);
    EXPECT_EQ(script[1].name, "map-open");
    EXPECT_EQ(errors.size(), 4u) << "no name, or one that would leave the dump folder";
}

std::string Label(const char* label) { return std::string("label: ") + label + "\n"; }

// A window and a 640 x 480 display of 5:5:5 pixels, a script, the dump folder
// and the digest file.
class ScriptRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("halcyra-requests-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "frames");
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("HALCYRA_INPUT_SCRIPT", (dir_ / "input.txt").c_str(), 1);
        setenv("HALCYRA_FRAME_DUMP", (dir_ / "frames").c_str(), 1);
        SetStateDigestProc(Label);
    }
    void TearDown() override
    {
        CloseDisplay();
        HostWindow_Close();
        PlatformClock_UseReal();
        SetStateDigestProc(nullptr);
        for (const char* name :
             {"HALCYRA_INPUT_SCRIPT", "HALCYRA_FRAME_DUMP", "HALCYRA_FRAME_DUMP_ALL", "HALCYRA_STATE_DIGEST"})
            unsetenv(name);
        fs::remove_all(dir_);
    }
    // The window opens with the script; the clock stands still until At.
    void Open(const std::string& script)
    {
        std::ofstream(dir_ / "input.txt") << script;
        PlatformClock_UseManual();
        opened_ = Platform_Milliseconds();
        CloseDisplay();
        HostWindow_Close();
        CreateGameWindow();
        ASSERT_TRUE(HostWindow_Exists()) << HostWindow_Error();
        ASSERT_EQ(SetDisplayMode(640, 480, 15, 0), 0);
    }
    void Show(uint16_t colour)
    {
        FillScreenRect(0, 0, 640, 480, colour);
        RepresentScreen();
    }
    // The script's time ms has come: one pump.
    void At(uint64_t ms)
    {
        PlatformClock_Set(opened_ + ms);
        PumpMessages();
    }
    std::set<std::string> Dumped() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / "frames")) names.insert(entry.path().filename());
        return names;
    }
    std::vector<uint8_t> Png(const char* name) const
    {
        std::ifstream file(dir_ / "frames" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::vector<uint8_t> Solid(uint32_t xrgb)
    {
        const std::vector<uint32_t> pixels(640 * 480, xrgb);
        return HostTestFacility_EncodePng(pixels.data(), 640, 480);
    }
    std::string Digest() const
    {
        std::ifstream file(dir_ / "digest.txt");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    uint64_t opened_ = 0;
};

constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F;

// Each named frame is the screen when its time came, however many frames
// were presented before it; nothing else is written.
TEST_F(ScriptRequests, ANamedFrameIsTheScreenAtItsTime)
{
    Open("100 frame first\n300 frame second\n");
    Show(kRed);
    At(99);
    EXPECT_TRUE(Dumped().empty());
    At(100);
    Show(kGreen);
    Show(kBlue);
    At(300);
    Show(kRed);
    EXPECT_EQ(Dumped(), (std::set<std::string>{"first.png", "second.png"}));
    EXPECT_EQ(Png("first.png"), Solid(0xFF0000));
    EXPECT_EQ(Png("second.png"), Solid(0x0000FF));
}

// The sequence of every frame is there only when asked for, one file for
// each frame that differs from the one before, beside the named ones.
TEST_F(ScriptRequests, EveryChangedFrameOnlyWhenAskedFor)
{
    setenv("HALCYRA_FRAME_DUMP_ALL", "1", 1);
    Open("100 frame green\n");
    Show(kRed);
    Show(kRed);
    Show(kGreen);
    At(100);
    EXPECT_EQ(Dumped(), (std::set<std::string>{"frame-00001.png", "frame-00002.png", "green.png"}));
    EXPECT_EQ(Png("frame-00001.png"), Solid(0xFF0000));
    EXPECT_EQ(Png("frame-00002.png"), Solid(0x00FF00));
    EXPECT_EQ(Png("green.png"), Solid(0x00FF00));
}

// Digests are written in the script's order at the first pump after their
// time, the one at the end on top; without the file named nothing is.
TEST_F(ScriptRequests, DigestsComeAtThePumpAfterTheirTime)
{
    setenv("HALCYRA_STATE_DIGEST", (dir_ / "digest.txt").c_str(), 1);
    Open("50 digest one\n50 digest two\n80 digest three\n");
    At(49);
    EXPECT_FALSE(fs::exists(dir_ / "digest.txt"));
    At(60);
    EXPECT_EQ(Digest(), "label: one\n\nlabel: two\n\n");
    At(80);
    WriteStateDigest("exit");
    EXPECT_EQ(Digest(), "label: one\n\nlabel: two\n\nlabel: three\n\nlabel: exit\n\n");

    unsetenv("HALCYRA_STATE_DIGEST");
    Open("10 digest four\n");
    At(10);
    WriteStateDigest("exit");
    EXPECT_EQ(Digest(), "label: one\n\nlabel: two\n\nlabel: three\n\nlabel: exit\n\n");
}

}  // namespace
