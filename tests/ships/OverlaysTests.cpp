// The flight view's panels over the sprites: how strongly each is laid over
// the work frame, and the copies to the window after the render.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/player/EscortPanel.h"
#include "game/data/Setup.h"
#include "game/data/SpriteSetup.h"
#include "game/flow/GameFlags.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Overlays.h"
#include "platform/Ticks.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteWorld.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kWhite = 0x7FFF;

uint16_t* PixelAddress(SpriteFrame* frame, int32_t h, int32_t v)
{
    return reinterpret_cast<uint16_t*>(frame->baseAddr + (v - frame->frameRect.top) * frame->rowBytes +
                                       (h - frame->frameRect.left) * 2);
}

void Fill(SpriteFrame* frame, const Rect& rect, uint16_t pixel)
{
    for (int32_t v = rect.top; v < rect.bottom; ++v)
        for (int32_t h = rect.left; h < rect.right; ++h) *PixelAddress(frame, h, v) = pixel;
}

uint16_t Red(uint16_t pixel) { return static_cast<uint16_t>((pixel >> 10) & 31); }

class OverlaysTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        AdvanceTicks(100000);
        world_ = GameWorld;
        ASSERT_NE(MapPanelFrame, nullptr);
        ASSERT_NE(EscortPanelFrame, nullptr);
        ASSERT_FALSE(EmptyRect(&MapPanelRect));
        StatusMessageLine.remainingFrames = -1;
        NavMapPanelCounter = -1;
        EscortPanelTime = -1;
    }
    void TearDown() override
    {
        GameInBackground = false;
        NavMapPanelCounter = -1;
        EscortPanelTime = 0;
        EscortPanelRedrawPending = false;
        FlightTest::TearDown();
    }
    static int16_t CentreH(const Rect& r) { return static_cast<int16_t>((r.left + r.right) / 2); }
    static int16_t CentreV(const Rect& r) { return static_cast<int16_t>((r.top + r.bottom) / 2); }

    SpriteWorld* world_ = nullptr;
};

// Shown at tick T, the navigation-map panel lies at full strength until
// T + 118, fades over the next 32 ticks and is gone from T + 150.
TEST_F(OverlaysTest, NavMapPanelFadesOutAfterItsTime)
{
    Fill(MapPanelFrame, MapPanelFrame->frameRect, kWhite);
    const struct {
        uint32_t age;
        int low, high;  // the red channel laid over black
    } cases[] = {
        {0, 31, 31}, {117, 31, 31}, {118, 31, 31}, {134, 15, 16}, {149, 0, 1}, {150, 0, 0}, {400, 0, 0},
    };
    NavMapPanelCounter = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        Fill(world_->workFrame, MapPanelRect, 0);
        NavMapShownTick = TickCount() - c.age;
        DrawOverlays(world_);
        const int red = Red(*PixelAddress(world_->workFrame, CentreH(MapPanelRect), CentreV(MapPanelRect)));
        EXPECT_GE(red, c.low);
        EXPECT_LE(red, c.high);
    }
}

// The escort-orders panel is laid at level 32 - its counter and redrawn
// when asked; nothing is laid over while the game is in the background or
// a panel is not shown.
TEST_F(OverlaysTest, PanelsLaidOverOnlyWhenShownAndInFront)
{
    Fill(MapPanelFrame, MapPanelFrame->frameRect, kWhite);
    NavMapShownTick = TickCount();
    const struct {
        const char* what;
        bool background;
        int16_t navCounter, escortTime;
        int navRed, escortRed;
    } cases[] = {
        {"both shown", false, 5, 32, 31, 31},     {"escort half faded", false, 5, 16, 31, 15},
        {"counters at 0", false, 0, 0, 0, 0},     {"inactive", false, -1, -1, 0, 0},
        {"in the background", true, 5, 32, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel's own drawing paints its frame after it is laid over:
        // each case starts from white again.
        Fill(EscortPanelFrame, EscortPanelFrame->frameRect, kWhite);
        Fill(world_->workFrame, MapPanelRect, 0);
        Fill(world_->workFrame, EscortPanelRect, 0);
        GameInBackground = c.background;
        NavMapPanelCounter = c.navCounter;
        EscortPanelTime = c.escortTime;
        EscortPanelRedrawPending = true;
        DrawOverlays(world_);
        EXPECT_EQ(Red(*PixelAddress(world_->workFrame, CentreH(MapPanelRect), CentreV(MapPanelRect))), c.navRed);
        EXPECT_NEAR(Red(*PixelAddress(world_->workFrame, CentreH(EscortPanelRect), CentreV(EscortPanelRect))),
                    c.escortRed, 1);
        EXPECT_EQ(EscortPanelRedrawPending, c.escortTime <= 0 || c.background);
    }
}

// A panel is copied to the window while its counter is 0 or more; at 0 it
// gets that one last copy and becomes inactive. In the background the copy
// still happens, through the slow path.
TEST_F(OverlaysTest, PostAnimateCopiesActivePanelsOnceMoreAtZero)
{
    const struct {
        const char* what;
        bool background;
        int16_t counter, after;
        bool copied;
    } cases[] = {
        {"shown", false, 5, 5, true},
        {"last copy", false, 0, -1, true},
        {"last copy in the background", true, 0, -1, true},
        {"inactive", false, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameInBackground = c.background;
        Fill(world_->workFrame, MapPanelRect, kWhite);
        Fill(world_->workFrame, EscortPanelRect, kWhite);
        DrawIntoScreenFrame(world_);
        Fill(world_->screenFrame, MapPanelRect, 0);
        Fill(world_->screenFrame, EscortPanelRect, 0);
        NavMapPanelCounter = c.counter;
        EscortPanelTime = c.counter;
        PostAnimate();
        EXPECT_EQ(NavMapPanelCounter, c.after);
        EXPECT_EQ(EscortPanelTime, c.after);
        const uint16_t expected = c.copied ? kWhite : 0;
        EXPECT_EQ(*PixelAddress(world_->screenFrame, CentreH(MapPanelRect), CentreV(MapPanelRect)), expected);
        EXPECT_EQ(*PixelAddress(world_->screenFrame, CentreH(EscortPanelRect), CentreV(EscortPanelRect)), expected);
    }
}

// The message line: erased from the background while active, and laid over
// the sprites as the background's text on the work frame.
TEST_F(OverlaysTest, MessageLineErasedAndLaidOverWhileActive)
{
    ASSERT_FALSE(EmptyRect(&OverlayRect));
    const int16_t h = CentreH(OverlayRect), v = CentreV(OverlayRect);
    for (const int16_t frames : {int16_t{-1}, int16_t{0}, int16_t{40}}) {
        SCOPED_TRACE(frames);
        StatusMessageLine.remainingFrames = frames;
        Fill(world_->backFrame, OverlayRect, 0x001F);
        Fill(world_->workFrame, OverlayRect, 0x7C00);
        EraseOverlays(world_);
        EXPECT_EQ(*PixelAddress(world_->workFrame, h, v), frames >= 0 ? 0x001F : 0x7C00);
        Fill(world_->workFrame, OverlayRect, 0x7C00);
        DrawOverlays(world_);
        EXPECT_EQ(*PixelAddress(world_->workFrame, h, v), frames >= 0 ? 0x7C1F : 0x7C00);
    }
}

}  // namespace
