/*
 * Checks that PresentScreen leaves the display alone while PresentHold is set, locks the drawing
 * target again once it has presented, and repoints the window port, calling the refresh hook, when
 * the target has moved. The fixture opens a 640 by 480, 16-bit display for each test and puts the
 * global state back afterwards.
 */
#include "toolbox/Present.h"

#include <gtest/gtest.h>

#include "platform/Display.h"
#include "tests/platform/SdlTestWindow.h"
#include "toolbox/Ports.h"

namespace {

int gRefreshes = 0;
void CountRefresh() { ++gRefreshes; }

class Presenting : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTestWindow();
        ASSERT_EQ(SetDisplayMode(640, 480, 16, kDisplayNotStored), 0);
        const Rect rect{0, 0, 480, 640};
        NewCWindow(&rect);
        gRefreshes = 0;
        SetScreenFrameRefresh(CountRefresh);
    }
    void TearDown() override
    {
        SetScreenFrameRefresh(nullptr);
        SetPort(nullptr);
        PresentHold = false;
        CloseDisplay();
    }
};

TEST_F(Presenting, HoldLeavesTheScreenAsItIs)
{
    // Starting unlocked makes a lock seen after PresentScreen the work of that call.
    UnlockBackBuffer();
    PresentHold = true;
    PresentScreen();
    EXPECT_FALSE(gDisplay.locked) << "nothing was presented or locked";
    PresentHold = false;
    PresentScreen();
    EXPECT_TRUE(gDisplay.locked) << "the drawing target is locked again after presenting";
    EXPECT_TRUE(gDisplay.backBuffer);
}

TEST_F(Presenting, TheWindowPortFollowsAMovedTarget)
{
    PresentScreen();
    EXPECT_EQ(GameWindowPort.pixMap.baseAddr, gDisplay.target);
    EXPECT_EQ(gRefreshes, 0) << "the target did not move";

    // Serves only as an address that differs from gDisplay.target.
    uint8_t elsewhere[4];
    GameWindowPort.pixMap.baseAddr = elsewhere;  // as after a page flip
    PresentScreen();
    EXPECT_EQ(GameWindowPort.pixMap.baseAddr, gDisplay.target);
    EXPECT_EQ(gRefreshes, 1) << "the sprite world's screen frame is re-read";
}

}  // namespace
