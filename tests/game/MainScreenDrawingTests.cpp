// The main screen composed from the sample universe in a 1024 x 768 work
// frame: buttons show only once the slide of their panel has finished, and
// the window receives the composition only when the whole screen is asked for.
#include <gtest/gtest.h>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteLoading.h"
#include "game/data/SpriteTables.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/ScreenBounds.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "tests/platform/SdlTestWindow.h"
#include "toolbox/Ports.h"
#include "toolbox/Resources.h"

#include "platform/Forbidden.h"

namespace {

class MainScreenDrawingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MM_SetBudget(256u << 20);
        MM_Start();
        OpenTestWindow();
    }
    void SetUp() override
    {
        char* mac = WindowsPathToMac(HALCYRA_BINARY_DIR "/Halcyra Files");
        ASSERT_NE(mac, nullptr);
        ASSERT_EQ(SetPathPrefix(9, mac), 0);
        DisposePtr(mac);
        ASSERT_EQ(OpenResFile("9:Universe.rez"), 0);
        ASSERT_EQ(SetDisplayMode(1024, 768, 16, kDisplayNotStored), 0);
        MainWindowRect = Rect{0, 0, 768, 1024};
        InitArrays();
        CreateMainWindow();
        InitSpriteWorld();
        CreateOffscreenBuffers();
        LoadSprites();
        ASSERT_NE(MainScreenButtonSprites[0], nullptr);
        DrawMainBackground();
    }
    void TearDown() override
    {
        DisposeMainScreenAnimations();
        DoCleanup();
        CloseDisplay();
        CloseAllResFiles();
    }
    static uint16_t Pixel(GrafPort* port, Point at)
    {
        const PixMap* pixels = GetPortBitMapForCopyBits(port);
        return reinterpret_cast<const uint16_t*>(pixels->baseAddr + at.v * pixels->rowBytes)[at.h];
    }
    // A point on button i's face, on the window (the work frame lies over the
    // window's top left).
    static Point OnButton(int i)
    {
        const Rect r = MainScreenRect(kMainButtonPlaces[i], 140, 48);
        return Point{static_cast<int16_t>(r.top + 24), static_cast<int16_t>(r.left + 4)};
    }
    static bool ButtonDrawn(int i)
    {
        return Pixel(GameWorld->workFrame->port, OnButton(i)) != Pixel(FlightBuffer.port, OnButton(i));
    }
};

TEST_F(MainScreenDrawingTest, AButtonShowsOnceTheSlideOfItsPanelHasFinished)
{
    ASSERT_EQ(MainButtonOrigin.h, 0);
    ASSERT_EQ(MainButtonOrigin.v, 0);
    MainSlides[0].strip.frameCount = 10;
    MainSlides[0].counter = kSlideCopied;
    MainSlides[1].strip.frameCount = 8;
    MainSlides[1].counter = 8;  // complete, not yet copied
    MainSlides[2].strip.frameCount = 6;
    MainSlides[2].counter = 3;
    DrawMainScreen(0);
    const bool expected[6] = {true, true, false, true, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ButtonDrawn(i), expected[i]) << "button " << i;
}

TEST_F(MainScreenDrawingTest, TheWholeScreenReachesTheWindowOnlyInModeOne)
{
    for (MainScreenSlide& slide : MainSlides) {
        slide.strip.frameCount = 4;
        slide.counter = kSlideCopied;
    }
    const Point button = OnButton(3);
    DrawMainScreen(0);
    EXPECT_NE(Pixel(MainWindow, button), Pixel(GameWorld->workFrame->port, button));
    DrawMainScreen(1);
    EXPECT_EQ(Pixel(MainWindow, button), Pixel(GameWorld->workFrame->port, button));
    const Point strip{400, 1000};  // beside the sprite world, from the picture
    EXPECT_EQ(Pixel(MainWindow, strip), Pixel(FlightBuffer.port, strip));
}

}  // namespace
