// Behaviours aimed at things other than ships: mining the system's first
// asteroid, scooping floating cargo and attacking a stellar.

#include <cmath>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/ships/Geometry.h"

#include "platform/Forbidden.h"

namespace {

// Steering at an asteroid, a cargo box or a stellar follows one pattern: find the object, set
// desiredHeading to it, then thrust or select a weapon once Facing holds. StepKillAst goes further
// and adjusts the ship's velocity and position directly, one axis at a time, through MatchMotion
// and KeepMiningDistance. Missing tables and invalid links end a step early, while StepScoop drops
// to kBehaviourLoJack when no box is left.
constexpr float kMiningRange = 150.0f;
constexpr float kMiningSpacing = 80.0f;
constexpr float kMiningFactor = 1.5f;
constexpr float kScoopBrakeFactor = 1.75f;

FloatPoint AsteroidPosition(const AsteroidObject& a) { return {a.x, a.y}; }

// Toward the asteroid's motion by at most s a frame.
void MatchMotion(float& v, float target, float s)
{
    // The last stretch snaps to the target instead of stepping past it: with s 0.3 and a target of
    // 0, a speed of 1.0 runs 0.7, 0.4, 0.1, 0.
    if (v >= target + s)
        v -= s;
    else if (v <= target - s)
        v += s;
    else
        v = target;
}

// Closes to the mining range, then keeps the spacing.
void KeepMiningDistance(float& c, float a, float s)
{
    // This shifts the position itself. With the asteroid at 1000, a ship at 1200 is drawn in until
    // 1150 and one at 1050 is pushed out to 1080; between those it is left alone.
    if (a + kMiningRange < c) c -= s;
    if (a - kMiningRange > c) c += s;
    if (c > a && c < a + kMiningSpacing) c += s;
    if (c < a && c > a - kMiningSpacing) c -= s;
}

void BrakeAxis(float& v, float s)
{
    // Stopping at 0 keeps the brake from reversing the ship: with s 0.2, 0.5 runs 0.3, 0.1, 0.
    if (v >= s)
        v -= s;
    else if (v <= -s)
        v += s;
    else
        v = 0.0f;
}

// The nearest box still afloat and shown; the first found wins a tie.
const CargoBox* NearestBox(const ShipObject& ship)
{
    if (CargoBoxes == nullptr) return nullptr;
    const CargoBox* nearest = nullptr;
    double best = 0.0;
    for (int i = 0; i < kCargoBoxCount; ++i) {
        const CargoBox& box = CargoBoxes[i];
        if (box.life <= 0.0f || box.collectable == 0) continue;
        // Squared distances order the boxes without a root. Dropping the fraction makes 100.2 and
        // 100.9 a tie.
        const double d = std::trunc(DistanceSquared(PositionOf(ship), {box.x, box.y}));
        if (nearest == nullptr || d < best) {
            nearest = &box;
            best = d;
        }
    }
    return nearest;
}

}  // namespace

void StepChaseAst(BehaviourFrame& f)
{
    if (Asteroids == nullptr) return;
    f.ship.desiredHeading = BearingTo(f, AsteroidPosition(Asteroids[0]));
    if (Facing(f, f.turn + 15.0f)) ThrustAlone(f);
}

void StepKillAst(BehaviourFrame& f)
{
    if (Asteroids == nullptr) return;
    ShipObject& ship = f.ship;
    const AsteroidObject& a = Asteroids[0];
    const float s = f.acceleration * kMiningFactor * f.step;
    MatchMotion(ship.vx, a.dx, s);
    MatchMotion(ship.vy, a.dy, s);
    KeepMiningDistance(ship.x, a.x, s);
    KeepMiningDistance(ship.y, a.y, s);
    // Nothing selected yet: aim straight at the rock.
    const FloatPoint from = PositionOf(ship);
    // The aim starts from the position just corrected above, and leads by the asteroid's own
    // motion.
    ship.desiredHeading = ship.secondaryWeapon == -1
                              ? BearingTo(f, AsteroidPosition(a))
                              : LeadAngleToPoint(ship, AsteroidPosition(a), {a.dx, a.dy}, ship.secondaryWeapon, &from);
    if (Facing(f, f.turn + 10.0f)) {
        ship.target = -1;
        AISelectAsteroidWeapon(f.slot);
    }
}

void StepScoop(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    // The choice is made afresh on each call, so the ship may change boxes on the way.
    const CargoBox* box = NearestBox(ship);
    if (box == nullptr) {
        ship.aiBehaviour = kBehaviourLoJack;
        return;
    }
    ship.desiredHeading = BearingTo(f, {box->x, box->y});
    if (Facing(f, f.turn + 15.0f)) {
        ThrustAlone(f);
        return;
    }
    // While still turning, the ship sheds its old motion so that it does not drift past the box.
    const float s = f.acceleration * kScoopBrakeFactor * f.step;
    BrakeAxis(ship.vx, s);
    BrakeAxis(ship.vy, s);
}

void StepAttkStel(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    // StellarAt needs a valid index, so this check has to stay ahead of it.
    if (!StellarInTable(ship.navTarget)) return;
    const Stellar& s = StellarAt(ship.navTarget);
    ship.desiredHeading = BearingTo(f, {static_cast<float>(s.x), static_cast<float>(s.y)});
    if (Facing(f, f.turn + 15.0f)) AISelectStellarWeapon(f.slot);
}
