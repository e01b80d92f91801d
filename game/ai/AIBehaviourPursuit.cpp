// Behaviours that keep a ship on another ship's track: the chase (and its
// slow form for escorts closing in) and flying beside a leader.

#include <cmath>
#include <cstdlib>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIBehaviours.h"
#include "game/ai/AIGoals.h"
#include "game/ai/Formations.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// Following another ship has two forms. The chases pick a ship with Chased and let SteerAfter
// choose a heading, either straight at it or one that corrects the drift. StepFormFly first sheds
// the motion relative to the leader, then MatchLeader copies the leader's velocity and eases the
// ship into its place. The three steps end with AIEscortTurretStep, unless there is no ship to
// follow.
constexpr float kFarAway = 200.0f;
constexpr float kSlowRange = 100.0f;
constexpr int16_t kOffCourse = 15;
constexpr float kFormationThrust = 0.66f;
constexpr float kTurnSlowlyWithin = 25.0f;
constexpr float kInspectDistance = 48.0f;
constexpr int16_t kInspectSide = 135;
constexpr float kCreepFactor = 10.0f;

// The target, else the ship named by the navigation target.
const ShipObject* Chased(const ShipObject& ship)
{
    // A target that LinkedShip rejects gives no ship at all; the navigation target is not tried as
    // a second choice.
    if (ship.target >= 0) return LinkedShip(ship.target);
    if (ship.navTarget >= 0) return LinkedShip(ship.navTarget);
    return nullptr;
}

// Heads for the chased ship, or corrects the motion once near it.
void SteerAfter(BehaviourFrame& f, const ShipObject& c)
{
    ShipObject& ship = f.ship;
    const int16_t bearing = BearingTo(f, PositionOf(c));
    if (AxisDistance(ship.x, c.x) > kFarAway || AxisDistance(ship.y, c.y) > kFarAway) {
        ship.desiredHeading = bearing;
    } else {
        // Whole degrees compared as they stand: 359 and 0 count as far apart.
        const int16_t motion = AngleBetween({0.0f, 0.0f}, {ship.vx * 100.0f, ship.vy * 100.0f});
        if (std::abs(motion - bearing) > kOffCourse) {
            FloatPoint wanted{0.0f, 0.0f};
            // The wanted velocity is top speed along the bearing, and the ship steers along what
            // its own motion lacks. Wanted (3, 0) against an actual (1, 2) leaves (2, -2), which
            // gains speed and cancels the sideways drift.
            MoveByAngle(bearing, f.topSpeed, &wanted);
            const FloatPoint correction{wanted.x - ship.vx, wanted.y - ship.vy};
            if (std::fabs(correction.x) > kMoving || std::fabs(correction.y) > kMoving)
                ship.desiredHeading = AngleBetween({0.0f, 0.0f}, correction);
        }
    }
    if (Facing(f, f.turn + 1.0f)) ThrustAlone(f);
}

// The heading one degree nearer the leader's, for the last few degrees.
int16_t OneDegreeToward(int16_t h, int16_t leaderHeading)
{
    // The offset is wrapped to 0..359 to find the shorter way round. Heading 5 behind a leader at
    // 359 gives 6 and steps to 4; heading 359 with a leader at 2 gives 357 and steps to 0.
    const int16_t ahead = static_cast<int16_t>(((h - leaderHeading) % 360 + 360) % 360);
    return static_cast<int16_t>(((ahead <= 180 ? h - 1 : h + 1) + 360) % 360);
}

void MatchLeader(BehaviourFrame& f, const ShipObject& n)
{
    ShipObject& ship = f.ship;
    ship.vx = n.vx;
    ship.vy = n.vy;
    const int16_t leaderHeading = WholeHeading(n);
    const int16_t d = AngleDiff(f.h, leaderHeading);
    // A larger classScale narrows the slow zone: scale 2 gives 12 degrees, so a gap of 11 closes
    // one degree at a time. A scale of 0 must not reach the division and uses 25.
    const int32_t slowTurn = ship.classScale > 0.0f ? TruncToInt32(kTurnSlowlyWithin / ship.classScale)
                                                    : static_cast<int32_t>(kTurnSlowlyWithin);
    ship.desiredHeading = d > 0 && d < slowTurn ? OneDegreeToward(f.h, leaderHeading) : leaderHeading;
    if (ship.aiGoal == kGoalInspect && ship.navTarget != -1) {
        FloatPoint beside = PositionOf(n);
        // An inspecting ship holds a point 48 away at 135 degrees from the leader's heading,
        // rather than a formation slot.
        MoveByAngle(static_cast<int16_t>((leaderHeading + kInspectSide) % 360), kInspectDistance, &beside);
        const float s = f.acceleration * kCreepFactor * f.step;
        CreepToward(ship.x, beside.x, s);
        CreepToward(ship.y, beside.y, s);
    } else {
        AIMoveToFormationSlot(f.slot, false);
    }
    ship.engineGlow = n.engineGlow;
}

}  // namespace

void StepChase(BehaviourFrame& f)
{
    const ShipObject* c = Chased(f.ship);
    if (c == nullptr) return;
    SteerAfter(f, *c);
    f.ship.speedLimit = 0.0f;
    AIEscortTurretStep(f.slot);
}

void StepChasSlw(BehaviourFrame& f)
{
    const ShipObject* c = Chased(f.ship);
    if (c == nullptr) return;
    // Syncing comes first so that a heading chosen by SteerAfter stands.
    FormationSync(f);
    SteerAfter(f, *c);
    ShipObject& ship = f.ship;
    const bool near = AxisDistance(ship.x, c->x) <= kSlowRange && AxisDistance(ship.y, c->y) <= kSlowRange;
    // Within 100 on both axes the limit is half the top speed, so 4 becomes 2.
    ship.speedLimit = near ? f.topSpeed * 0.5f : 0.0f;
    AIEscortTurretStep(f.slot);
}

void StepFormFly(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    const ShipObject* n = LinkedShip(ship.navTarget);
    if (n == nullptr) return;
    const float rx = ship.vx - n->vx;
    const float ry = ship.vy - n->vy;
    // Ships with special motion skip the matching phase and take on the leader's velocity at once.
    if (!UsesSpecialMotion(f.slot) && (std::fabs(rx) >= kMatched || std::fabs(ry) >= kMatched)) {
        ship.desiredHeading = OppositeOf(rx, ry);
        if (Facing(f, f.turn + 1.0f)) {
            ship.thrust = f.acceleration * kFormationThrust;
            ship.speedLimit = 0.0f;
        }
        // The damping applies even while the ship is still turning toward its braking heading.
        DampRelativeMotion(ship, *n, rx, ry);
    } else {
        MatchLeader(f, *n);
    }
    AIEscortTurretStep(f.slot);
}
