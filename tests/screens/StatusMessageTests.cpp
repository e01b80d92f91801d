// The message line over a real flight view: what a post draws where, how long
// it stays, and what a redraw keeps of its time.
#include "game/screens/StatusMessage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/data/SpriteSetup.h"
#include "game/player/BackColors.h"
#include "game/ships/OverlayTimers.h"
#include "sprites/SpriteFrame.h"
#include "tests/ships/FlightFixture.h"

namespace {

class StatusMessageTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(EmptyRect(&OverlayRect));
        SetSystemBackColor();  // the colour the line is erased in
        background_ = static_cast<uint16_t>(GameWorld->backPixel);
        Fill(GameWorld->backFrame, background_);
        Fill(GameWorld->workFrame, background_);
    }
    void TearDown() override
    {
        StatusMessageLine.remainingFrames = -1;
        FlightTest::TearDown();
    }

    static void Fill(SpriteFrame* frame, uint16_t pixel)
    {
        for (int32_t v = OverlayRect.top; v < OverlayRect.bottom; ++v) {
            for (int32_t h = OverlayRect.left; h < OverlayRect.right; ++h) {
                std::memcpy(frame->pixMap->baseAddr + v * frame->pixMap->rowBytes + h * 2, &pixel, 2);
            }
        }
    }
    // Pixels of the line's rectangle unlike the given one.
    static int32_t Differing(const SpriteFrame* frame, uint16_t pixel)
    {
        int32_t count = 0;
        for (int32_t v = OverlayRect.top; v < OverlayRect.bottom; ++v) {
            for (int32_t h = OverlayRect.left; h < OverlayRect.right; ++h) {
                uint16_t p = 0;
                std::memcpy(&p, frame->pixMap->baseAddr + v * frame->pixMap->rowBytes + h * 2, 2);
                if (p != pixel) ++count;
            }
        }
        return count;
    }
    static void Post(const char* text, int16_t frames, bool backgroundOnly = false)
    {
        uint8_t line[256];
        line[0] = static_cast<uint8_t>(std::strlen(text));
        std::memcpy(line + 1, text, line[0]);
        ShowStatusMessage(line, frames, 0, 12, White, false, backgroundOnly);
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) UpdateOverlayTimers();
    }

    uint16_t background_ = 0;
};

TEST_F(StatusMessageTest, RedrawKeepsTheTimeLeft)
{
    Post("Docking clearance granted.", 240);
    EXPECT_GT(Differing(GameWorld->workFrame, background_), 0) << "shown with the next picture";
    Frames(100);

    // A repaint loses the work frame; the redraw brings the line back for
    // the 140 frames it had left, not another 240.
    Fill(GameWorld->workFrame, background_);
    RedrawStatusMessage(false);
    EXPECT_EQ(StatusMessageLine.remainingFrames, 140);
    EXPECT_GT(Differing(GameWorld->workFrame, background_), 0);
    Frames(139);
    EXPECT_GT(Differing(GameWorld->workFrame, background_), 0);
    Frames(1);
    EXPECT_EQ(Differing(GameWorld->workFrame, background_), 0);
    EXPECT_EQ(Differing(GameWorld->backFrame, background_), 0);
}

TEST_F(StatusMessageTest, BackgroundOnlyAndSpentLines)
{
    Post("Cargo jettisoned.", 40, true);
    EXPECT_GT(Differing(GameWorld->backFrame, background_), 0);
    EXPECT_EQ(Differing(GameWorld->workFrame, background_), 0) << "the caller presents it";

    // With its time spent a redraw draws nothing.
    for (const int16_t spent : {int16_t{0}, int16_t{-1}}) {
        Fill(GameWorld->backFrame, background_);
        StatusMessageLine.remainingFrames = spent;
        RedrawStatusMessage(false);
        EXPECT_EQ(Differing(GameWorld->backFrame, background_), 0) << spent;
        EXPECT_EQ(StatusMessageLine.remainingFrames, spent);
    }

    // An empty post for one frame clears the line at the next frame.
    Post("Hostile fighter destroyed.", 400);
    Post("", 1);
    Frames(1);
    EXPECT_EQ(Differing(GameWorld->workFrame, background_), 0);
}

TEST_F(StatusMessageTest, LongTextIsKeptWhole)
{
    char text[256];
    std::memset(text, 'W', 255);
    text[255] = 0;
    Post(text, 70);
    EXPECT_EQ(StatusMessageLine.text[0], 255) << "kept for redraws";
    EXPECT_GT(Differing(GameWorld->workFrame, background_), 0);
}

}  // namespace
