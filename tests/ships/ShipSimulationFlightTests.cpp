// Ships other than the player's fly through the frame update in the sample
// universe.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/data/ShipObject.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"
#include "tests/ships/FlightFixture.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

void RunFrames(int frames, ManualClock& manual)
{
    const DateTimeRec today{};
    for (int frame = 0; frame < frames; ++frame) {
        UpdateFrame(true);
        AdvanceFrameCounter(today);
        manual.Advance(33);
    }
}

float Speed(const ShipObject& ship) { return std::hypot(ship.vx, ship.vy); }

// A ship coming in from hyperspace at 50 slows by its thrust each frame until
// it is down to its top speed, heading for the system's centre, and then
// waits before it flies on.
TEST_F(FlightTest, AnArrivingShipSlowsToItsTopSpeedThenWaits)
{
    const int16_t slot = CreateShipFromDude(0, Ships[0].systemIndex, 8, true);
    ASSERT_GT(slot, 0);
    ShipObject& ship = Ships[slot];
    ship.leader = -1;
    PlaceHyperspaceArrival(slot);
    ship.desiredHeading = static_cast<int16_t>(ship.heading);
    // As the arrival's AI sets them, and sets them again every frame.
    constexpr float kArrivalThrust = -1.165f;
    ship.speedLimit = -50.0f;
    ship.thrust = kArrivalThrust;
    ship.waitTimer = 0.0f;
    const float top = GetTopSpeed(slot);
    ASSERT_GT(top, 0.0f);
    ASSERT_LT(top, 48.0f);

    std::vector<float> speeds;
    const double startDistance = std::hypot(ship.x, ship.y);
    while (ship.waitTimer <= 0.0f && speeds.size() < 60) {
        RunFrames(1, *clock_);
        speeds.push_back(Speed(ship));
    }
    ASSERT_GT(ship.waitTimer, 0.0f) << "never arrived";
    for (size_t i = 0; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i], 50.0f + kArrivalThrust * i, 0.01f) << i;
    // The arrival is over: the AI's errand ends with its thrust and cap.
    EXPECT_EQ(ship.speedLimit, 0.0f);
    EXPECT_EQ(ship.thrust, 0.0f);
    EXPECT_GE(ship.waitTimer, 29.0f);
    EXPECT_LT(ship.waitTimer, 59.0f);
    EXPECT_LT(std::hypot(ship.x, ship.y), startDistance);
    EXPECT_EQ(ship.active, 1);
}

}  // namespace
