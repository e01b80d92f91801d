/*
 * Gives ships arriving from hyperspace their place, heading, state and speed. PlaceFacingCentre
 * has to come before SetArrivingFromHyperspace, which takes the direction of flight from the
 * ship's heading.
 */
#include "game/ships/ArrivalDistance.h"
#include "game/ships/Arrivals.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kEntryBeyondArrival = 1000.0f;
constexpr float kArrivingState = -999.0f;
constexpr float kArrivalSpeed = 50.0f;

}  // namespace

FloatPoint ArrivalEntryPoint(int16_t angle)
{
    FloatPoint point{0.0f, 0.0f};
    // About 2098 from the centre: the arrival distance of 1098 plus 1000.
    MoveByAngle(angle, ArrivalDistance() + kEntryBeyondArrival, &point);
    return point;
}

void PlaceFacingCentre(int16_t slot, FloatPoint position)
{
    ShipObject& ship = Ships[slot];
    ship.x = position.x;
    ship.y = position.y;
    ship.heading = AngleBetween(position, FloatPoint{0.0f, 0.0f});
}

void SetArrivingFromHyperspace(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    ship.jumpTimer = kArrivingState;
    ship.jumpStartTick = TickCount();
    FloatPoint velocity{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(ship.heading), kArrivalSpeed, &velocity);
    ship.vx = velocity.x;
    ship.vy = velocity.y;
}
