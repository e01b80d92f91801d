// The full-screen movie player and the shipyard's preview: where the box
// goes, which file plays, the skip keys, refused names and the looping
// preview, checked on the window's and the dialog's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/Preferences.h"
#include "game/screens/MovieParts.h"
#include "game/screens/Movies.h"
#include "platform/Ticks.h"
#include "toolbox/EventServices.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/KeyEvents.h"
#include "tests/support/SmallMovies.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint32_t kRed = 0xE02020;
constexpr uint32_t kGreen = 0x20E020;
constexpr uint32_t kBlue = 0x2020E0;
constexpr uint32_t kYellow = 0xE0E020;
const std::vector<uint32_t> kColours{kRed, kGreen, kBlue, kYellow};

std::vector<std::string>& OpenedPaths()
{
    static std::vector<std::string> paths;
    return paths;
}

PlatformMovieFile* WatchedOpen(const char* hostPath)
{
    OpenedPaths().emplace_back(hostPath);
    return Platform_OpenPictureFile(hostPath);
}

std::vector<uint8_t> PName(const std::string& text)
{
    std::vector<uint8_t> name{static_cast<uint8_t>(text.size())};
    name.insert(name.end(), text.begin(), text.end());
    return name;
}

class MovieTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Prefs.moviesOff = 0;
        OpenedPaths().clear();
        SetMovieFileOpener(WatchedOpen);
        PaintPort(&GameWindowPort, kBackground);
    }
    void TearDown() override
    {
        CloseShipMovie();
        SetMovieFileOpener(nullptr);
        ScreenTest::TearDown();
    }
    // A movie of the colours at folder/name under the program folder.
    void AddMovie(const std::string& folder, const std::string& name, const std::vector<uint32_t>& colours)
    {
        const std::filesystem::path dir = folder_ / folder;
        std::filesystem::create_directories(dir);
        SmallMovie movie;
        movie.colours = colours;
        ASSERT_TRUE(WriteSmallMovie(dir / name, movie));
    }
    void Play(const std::string& name) { PlayMovieFullScreen(PName(name).data(), false, false); }
    // The window's pixel at the centre, where every full-screen test movie lies.
    static uint16_t Centre() { return PortPixel(&GameWindowPort, 320, 240); }
};

TEST(MovieBoxTest, ScaledThenCentredInsideTheScreen)
{
    struct Case {
        int32_t width, height;
        bool doubleSize;
        int32_t screenWidth, screenHeight;
        Rect box;  // top, left, bottom, right
    };
    const Case cases[] = {
        // 641 x 481 is scaled to the width, keeping its proportions (480.7 rows).
        {320, 240, true, 640, 480, {0, 0, 480, 640}},      {320, 240, true, 800, 600, {59, 79, 540, 720}},
        {320, 240, false, 800, 600, {180, 240, 420, 560}}, {1000, 200, false, 640, 480, {176, 0, 304, 640}},
        {200, 1000, false, 640, 480, {0, 272, 480, 368}},  {4000, 3000, true, 640, 480, {0, 0, 480, 640}},
        {0, 240, false, 640, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect box = FullScreenMovieBox(c.width, c.height, c.doubleSize, c.screenWidth, c.screenHeight);
        EXPECT_EQ(box.top, c.box.top) << c.width << " x " << c.height;
        EXPECT_EQ(box.left, c.box.left) << c.width << " x " << c.height;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.width << " x " << c.height;
        EXPECT_EQ(box.right, c.box.right) << c.width << " x " << c.height;
    }
}

TEST_F(MovieTest, WithMoviesOffNoFileIsOpened)
{
    AddMovie("Halcyra Files", "m.avi", kColours);
    Prefs.moviesOff = 1;
    Play("m.avi");
    DialogRecord dialog{};
    PlayShipMovie(&dialog, PName("m.avi").data(), Rect{0, 0, 10, 10});
    ServiceShipMovie();
    EXPECT_TRUE(OpenedPaths().empty());
    EXPECT_EQ(Centre(), kBackground);
}

TEST_F(MovieTest, PlaysFromThePlugInsFolderFirstWhateverTheCase)
{
    AddMovie("Halcyra Plug-ins", "Intro.AVI", {kBlue});
    AddMovie("Halcyra Files", "intro.avi", {kGreen});
    Play("intro.avi");
    ASSERT_EQ(OpenedPaths().size(), 1u);
    EXPECT_NE(OpenedPaths()[0].find("/Halcyra Plug-ins/Intro.AVI"), std::string::npos) << OpenedPaths()[0];
    EXPECT_TRUE(NearPixel(Centre(), Pixel555(kBlue)));
    // Box 64 x 48 at (288, 216), framed one pixel outside in the foreground colour.
    EXPECT_EQ(PortPixel(&GameWindowPort, 287, 215), 0);
    EXPECT_EQ(PortPixel(&GameWindowPort, 286, 214), kBackground);

    OpenedPaths().clear();
    AddMovie("Halcyra Files", "only.avi", {kGreen});
    Play("only.avi");
    EXPECT_EQ(OpenedPaths().size(), 2u);
    EXPECT_TRUE(NearPixel(Centre(), Pixel555(kGreen)));
}

// The skip keys are looked at after each frame: held from the start, the
// first frame is the only one shown; else the movie plays to its last.
TEST_F(MovieTest, SkipKeysStopAfterTheFirstFrame)
{
    AddMovie("Halcyra Files", "m.avi", kColours);
    struct Case {
        const char* what;
        int16_t key;  // 0 none, -1 the mouse button
        uint32_t shown;
    };
    const Case cases[] = {
        {"nothing held", 0, kYellow},   {"Space", 57, kRed}, {"Return", 28, kRed}, {"keypad Enter", 106, kRed},
        {"the mouse button", -1, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintPort(&GameWindowPort, kBackground);
        if (c.key > 0) {
            ASSERT_TRUE(SendKeyEvent(c.key, true));
        }
        if (c.key < 0) HandleInputMessage(MouseButton(true));
        const uint32_t start = TickCount();
        Play("m.avi");
        EXPECT_TRUE(NearPixel(Centre(), Pixel555(c.shown)));
        // The movie lasts 24 ticks; a skip ends it at once.
        if (c.key != 0) EXPECT_LT(TickCount() - start, 12u);
        if (c.key > 0) SendKeyEvent(c.key, false);
        if (c.key < 0) HandleInputMessage(MouseButton(false));
        FlushEvents(0, 0);
    }
}

TEST_F(MovieTest, MissingAndBrokenFilesReturnAtOnce)
{
    AddMovie("Halcyra Files", "good.avi", kColours);
    std::ifstream in(folder_ / "Halcyra Files" / "good.avi", std::ios::binary);
    const std::string good(std::istreambuf_iterator<char>(in), {});
    std::ofstream(folder_ / "Halcyra Files" / "truncated.avi", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(folder_ / "Halcyra Files" / "garbage.avi", std::ios::binary) << std::string(5000, '\x33');
    for (const char* name : {"missing.avi", "truncated.avi", "garbage.avi"}) {
        SCOPED_TRACE(name);
        const uint32_t start = TickCount();
        Play(name);
        // The truncated movie shows what it has, never more than its length.
        EXPECT_LT(TickCount() - start, 30u);
    }
}

TEST_F(MovieTest, NamesReachOnlyIntoTheMovieFolders)
{
    AddMovie("Halcyra Files/Ships", "inner.avi", {kBlue});
    AddMovie("", "outside.avi", {kGreen});
    // The host path of the program folder's movie, as an absolute name.
    const std::string absolute = (folder_ / "outside.avi").string();
    char* colonForm = WindowsPathToMac(absolute.c_str());
    ASSERT_NE(colonForm, nullptr);
    const std::string colonAbsolute = colonForm;
    DisposePtr(colonForm);
    for (const std::string& refused :
         {std::string("..:outside.avi"), std::string("Ships:..:..:outside.avi"), std::string(".:Ships:inner.avi"),
          std::string("::outside.avi"), std::string("Ships::inner.avi"), std::string(":Ships:inner.avi"), absolute,
          colonAbsolute, std::string("9:outside.avi")}) {
        SCOPED_TRACE(refused);
        Play(refused);
        EXPECT_TRUE(OpenedPaths().empty());
        EXPECT_EQ(Centre(), kBackground);
    }
    Play("Ships:inner.avi");
    EXPECT_TRUE(NearPixel(Centre(), Pixel555(kBlue)));
}

TEST_F(MovieTest, ThePreviewLoopsInItsRectangle)
{
    AddMovie("Halcyra Files", "ship.avi", kColours);
    ResourceWriter writer;
    AddDialog(&writer, 1005, Rect{0, 0, 200, 300}, {{kUserItem, Rect{20, 20, 68, 84}, ""}});
    OpenResources(writer);
    DialogRecord* dialog = GetNewDialog(1005, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    PlayShipMovie(dialog, PName("ship.avi").data(), Rect{20, 20, 68, 84});
    // The colours seen in the rectangle, each change once, until the first
    // one comes back after the last.
    std::vector<uint32_t> seen;
    for (int pass = 0; pass < 2000 && seen.size() < kColours.size() + 1; ++pass) {
        ServiceShipMovie();
        const uint16_t pixel = PortPixel(GetDialogPort(dialog), 50, 40);
        for (uint32_t colour : kColours) {
            if (NearPixel(pixel, Pixel555(colour)) && (seen.empty() || seen.back() != colour)) seen.push_back(colour);
        }
        WaitFrameTicks(1);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{kRed, kGreen, kBlue, kYellow, kRed}));
    // Outside the rectangle the dialog stays its own.
    EXPECT_FALSE(NearPixel(PortPixel(GetDialogPort(dialog), 10, 10), Pixel555(kRed)));
    CloseShipMovie();
    ServiceShipMovie();
}

}  // namespace
