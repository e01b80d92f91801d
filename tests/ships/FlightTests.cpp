// The flight fixture itself: the sample universe flies, frame after frame.
#include <gtest/gtest.h>

#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"
#include "toolbox/EventServices.h"
#include "tests/ships/FlightFixture.h"

#include "platform/Forbidden.h"

namespace {

// With no key down the player's ship neither turns nor moves, each full step
// counts one frame, and every ship the steps bring in is in the player's
// system.
TEST_F(FlightTest, PlayerAtRestKeepsItsPlaceWhileFramesPass)
{
    const ShipObject& player = Ships[0];
    const int16_t start = player.systemIndex;
    ASSERT_TRUE(start == 0 || start == 1) << start;  // the Freelancer's start systems
    ASSERT_EQ(GetCurrentSystem(), start);
    ASSERT_EQ(player.active, 1);
    const float x = player.x, y = player.y, heading = player.heading;

    constexpr int kFrames = 12;
    const DateTimeRec today{};
    for (int frame = 0; frame < kFrames; ++frame) {
        UpdateFrame(true);
        AdvanceFrameCounter(today);
        clock_->Advance(33);
    }

    EXPECT_EQ(FrameCounter, kFrames);
    EXPECT_EQ(player.active, 1);
    EXPECT_EQ(player.systemIndex, start);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.y, y);
    EXPECT_EQ(player.heading, heading);
    for (int16_t s = 1; s < kShipSlots; ++s) {
        if (Ships[s].active != 0) {
            EXPECT_EQ(Ships[s].systemIndex, start) << "slot " << s;
        }
    }
}

}  // namespace
