// The loading bar on the splash screen: where its done part ends, what it
// draws with no ship classes and half of them, and when its opening ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/data/InterfaceColors.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/ScreenBounds.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/PlatformClock.h"
#include "platform/Ticks.h"
#include "tests/platform/SdlTestWindow.h"
#include "tests/support/UniqueTag.h"
#include "toolbox/Ports.h"
#include "toolbox/ResType.h"
#include "toolbox/ResourceWriter.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

namespace fs = std::filesystem;

TEST(LoadingBarEdge, TheDonePartEndsAtItsShareOfTheInnerPixels)
{
    // A 200-pixel bar: inner left 413, right edge 612.
    const Rect bar{554, 412, 566, 612};
    struct Case {
        const char* what;
        double progress;
        double total;
        int16_t edge;
    } const cases[] = {
        {"25 of 50 classes: 99 pixels", 25, 50, 413 + 99},
        {"a seventh is truncated", 1, 7, 413 + 28},
        {"none loaded", 0, 50, 413},
        {"all loaded", 50, 50, 611},
        {"progress above the total", 60, 50, 611},
        {"a quotient past every integer", 1e300, 1e-300, 611},
        {"no ship classes, nothing loaded", 0, 0, 413},
        {"no ship classes, one advance", 1, 0, 413},
        {"a step back past the start", -5, 50, 413},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingBarDoneEdge(bar, c.progress, c.total), c.edge) << c.what;
    }
}

constexpr int64_t kClockDate = 1151150400;  // 2006-06-24T12:00:00
constexpr RGBColor kBarFrame{0xFFFF, 0x6060, 0x6060};
constexpr RGBColor kDoneFill{0xFFFF, 0xD0D0, 0x6060};
constexpr RGBColor kDoneFrame{0x8080, 0xFFFF, 0x8080};
constexpr RGBColor kBlack{0, 0, 0};

// The flight view of a 1024 x 768 window on the test clock, the bar's colours
// and rectangle set as a cölr record would.
class LoadingBarTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        OpenTestWindow();
    }
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("loading-bar-test-" + UniqueTag());
        fs::create_directories(folder_);
        char* mac = WindowsPathToMac(folder_.c_str());
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(9, mac), 0);
        DisposePtr(mac);
        ASSERT_EQ(SetDisplayMode(1024, 768, 16, kDisplayNotStored), 0);
        MainWindowRect = Rect{0, 0, 768, 1024};
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        CreateOffscreenBuffers();
        InitColorConstants();
        SetColor(10, kBarFrame);
        SetColor(8, kDoneFill);
        SetColor(9, kDoneFrame);
        SetBarRect(170, -100, 182, 100);
        PlatformClock_UseTestClock(kClockDate);
    }
    void TearDown() override
    {
        PlatformClock_UseReal();
        CloseAllResFiles();
        DoCleanup();
        CloseDisplay();
        fs::remove_all(folder_);
    }
    static void SetColor(int number, const RGBColor& colour)
    {
        InterfaceColors.colors[number - 1] = RecordColor{colour.red, colour.green, colour.blue};
    }
    static void SetBarRect(int16_t top, int16_t left, int16_t bottom, int16_t right)
    {
        InterfaceColors.rect[0] = top;
        InterfaceColors.rect[1] = left;
        InterfaceColors.rect[2] = bottom;
        InterfaceColors.rect[3] = right;
    }
    // A data file of that many (empty) ship classes.
    void OpenShipClasses(int16_t count)
    {
        ResourceWriter writer;
        for (int16_t i = 0; i < count; ++i) ResourceWriter_Add(&writer, kResTypeShip, 128 + i, nullptr, "", 0);
        ASSERT_EQ(ResourceWriter_Save(&writer, "9:classes.rez"), 0);
        ASSERT_EQ(OpenResFile("9:classes.rez"), 0);
    }
    static uint16_t WindowPixel(int16_t h, int16_t v)
    {
        const PixMap* pixels = GetWindowPixMap(MainWindow);
        return reinterpret_cast<const uint16_t*>(pixels->baseAddr + v * pixels->rowBytes)[h];
    }
    // Pixels from..to - 1 of the bar's middle row (the window's row 560).
    static void ExpectRow(int16_t from, int16_t to, const RGBColor& colour, const char* what)
    {
        for (int16_t h = from; h < to; ++h) {
            EXPECT_EQ(WindowPixel(h, 560), RGBToPixel(&colour)) << what << " at " << h;
        }
    }

    fs::path folder_;
};

TEST_F(LoadingBarTest, NoShipClassesShowAnEmptyBarThatAdvancingLeavesEmpty)
{
    ShowLoadingBar();
    AdvanceLoadingBar(1.0);
    ExpectRow(412, 413, kBarFrame, "left edge");
    ExpectRow(413, 611, kBlack, "inside");
    ExpectRow(611, 612, kBarFrame, "right edge");
    EXPECT_EQ(WindowPixel(500, 554), RGBToPixel(&kBarFrame)) << "top edge";
    EXPECT_EQ(WindowPixel(500, 565), RGBToPixel(&kBarFrame)) << "bottom edge";
}

TEST_F(LoadingBarTest, HalfTheClassesLoadedFillHalfTheBar)
{
    OpenShipClasses(2);
    ShowLoadingBar();
    AdvanceLoadingBar(1.0);
    ExpectRow(412, 413, kBarFrame, "bar frame");
    ExpectRow(413, 414, kDoneFrame, "done part's left edge");
    ExpectRow(414, 511, kDoneFill, "done part");
    ExpectRow(511, 512, kDoneFrame, "done part's right edge");
    ExpectRow(512, 611, kBlack, "rest");
    ExpectRow(611, 612, kBarFrame, "bar's right edge");
    AdvanceLoadingBar(5.0);
    ExpectRow(414, 610, kDoneFill, "more loaded than counted: full");
    ExpectRow(610, 611, kDoneFrame, "full done part's right edge");
}

TEST_F(LoadingBarTest, TheOpeningEndsAtTheBarsBottomOrTheWindowsWhicheverComesFirst)
{
    struct Case {
        const char* what;
        Rect rect;  // the cölr record's, from the window's centre (512, 384)
        uint32_t ticks;
    } const cases[] = {
        // The rectangle grows from row 560 to 566: seven steps of two ticks.
        {"a bar on the window", {170, -100, 182, 100}, 14},
        // Rows 384 to 768, the last step reaching the window's bottom edge;
        // growing on would wrap its bottom at row 32767 and never end.
        {"a bar down to row 32767", {-32384, -100, 32383, 100}, 768},
        {"a bar below the window", {500, -100, 512, 100}, 0},
    };
    for (const Case& c : cases) {
        SetBarRect(c.rect.top, c.rect.left, c.rect.bottom, c.rect.right);
        const uint32_t start = TickCount();
        ShowLoadingBar();
        EXPECT_EQ(TickCount() - start, c.ticks) << c.what;
    }
}

}  // namespace
