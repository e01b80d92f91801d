// Behaviours of a ship at its target: running away, turning and firing,
// veering off a head-on pass, the afterburner run, the missile run and
// waiting in place. Each needs a target ship and does nothing without one.

#include <cmath>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/player/CombatRating.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// Combat steps steer by writing to the frame's ship: they set desiredHeading, and Facing then
// gates much of the thrust and weapon choice. StepTurnAndFire is the centre. Its two helpers hand
// over to the veer or the afterburner run by writing aiBehaviour, and those two steps hand back to
// kBehaviourTurnAndFire. StepMissile and StepRunAwy can also enter the afterburner run. Order
// matters within a step, since a later write to the heading, speed limit or behaviour replaces an
// earlier one.
constexpr float kCloseRange = 165.0f;
constexpr float kVeerRange = 123.0f;
constexpr float kRunRange = 100.0f;
constexpr float kAfterBurnStart = 82.0f;
constexpr int16_t kHeadOnCone = 30;
constexpr int16_t kVeerAngle = 135;
constexpr int16_t kHeaviestVeering = 200;
constexpr int16_t kLedGuidance = -1;
constexpr int16_t kDriftingGuidance = 6;

ShipObject* Target(const BehaviourFrame& f) { return LinkedShip(f.ship.target); }

int16_t LeadOrBearing(const BehaviourFrame& f, const ShipObject& t, int16_t weapon)
{
    if (weapon == -1) return BearingTo(f, PositionOf(t));
    const FloatPoint from = PositionOf(f.ship);
    return LeadAngleToShip(f.ship, t, weapon, &from);
}

int16_t ClassMass(const ShipObject& ship)
{
    // A class outside the table weighs 0, so such a target never counts as the heavier ship.
    return ShipClassInTable(ship.shipClass) ? ShipClasses[ship.shipClass].mass : 0;
}

// Leaves for the afterburner run when the target is ahead but still far.
void AfterBurnWhenAhead(BehaviourFrame& f, const ShipObject& t, int16_t bearing)
{
    const ShipObject& ship = f.ship;
    // Both axes must exceed 82: a target 300 off in x but only 50 in y starts no run.
    if (ship.trait != 0 && AxisDistance(ship.x, t.x) > kAfterBurnStart && AxisDistance(ship.y, t.y) > kAfterBurnStart &&
        AngleDiff(f.h, bearing) <= kHeadOnCone)
        f.ship.aiBehaviour = kBehaviourAfterBurn;
}

// Two light warships closing nose to nose: the higher slot gives way, and the
// lower as well when it is the lighter. The draws happen in this order, and
// only as far as the test gets.
void VeerWhenHeadOn(BehaviourFrame& f, const ShipObject& t, int16_t bearing)
{
    ShipObject& ship = f.ship;
    const bool special = UsesSpecialMotion(f.slot);
    // The range test binds only ships with special motion. The tighter box of 123 on both axes
    // below still decides the veer, so this one merely spares far ships the random draws.
    if (!(AxisDistance(ship.x, t.x) < kCloseRange || AxisDistance(ship.y, t.y) < kCloseRange || !special)) return;
    // Against slot 0, the player, the first draw is skipped and RollCombatRating alone decides.
    // Against other ships that roll is a second chance once RandomInt(2) has failed.
    if (!((ship.target != 0 && RandomInt(2) == 0) || RollCombatRating())) return;
    if (!ShipClassInTable(ship.shipClass) || ShipClasses[ship.shipClass].aiType < kAIWarship) return;
    const int16_t mass = ClassMass(ship);
    if (mass >= kHeaviestVeering || !Within(ship, t, kVeerRange)) return;
    const bool givesWay = ship.target < f.slot || (ship.target > f.slot && mass < ClassMass(t));
    if (!givesWay) return;
    // Nose to nose means this ship points at the target and the target points back, each within 30
    // degrees. With a bearing of 90 the target must head within 30 of 270.
    if (AngleDiff(f.h, bearing) > kHeadOnCone ||
        AngleDiff(WholeHeading(t), static_cast<int16_t>((bearing + 180) % 360)) > kHeadOnCone)
        return;
    // Even slots turn by +135 and odd ones by -135. The remainder of a negative sum stays
    // negative, hence the added 360: an odd slot heading 20 gets -115, stored as 245.
    const int16_t turn = f.slot % 2 == 0 ? kVeerAngle : static_cast<int16_t>(-kVeerAngle);
    ship.aiBehaviour = kBehaviourVeerOff;
    ship.veerHeading = static_cast<int16_t>(((f.h + turn) % 360 + 360) % 360);
}

}  // namespace

void StepRunAwy(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    FormationSync(f);
    ship.desiredHeading = AwayFrom(f, PositionOf(*t));
    if (Facing(f, f.turn + 20.0f)) Burn(f);
    if (ship.aiGoal == kGoalDefRet || ship.aiGoal == kGoalFightSh) AISelectTurretWeapon(f.slot);
    // One near axis is enough here: a target 1000 away in x but 100 in y still starts the run.
    if (ship.trait != 0 && (AxisDistance(ship.x, t->x) < kCloseRange || AxisDistance(ship.y, t->y) < kCloseRange))
        ship.aiBehaviour = kBehaviourAfterBurn;
}

void StepTurnAndFire(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    const int16_t bearing = BearingTo(f, PositionOf(*t));
    const int16_t weapon = ship.secondaryWeapon;
    if (weapon == -1) {
        ship.desiredHeading = LeadOrBearing(f, *t, ship.leadWeapon);
    } else {
        // WeaponExists must come first, as it guards the table index. Weapons of any other
        // guidance are pointed along the plain bearing.
        const bool led = WeaponExists(weapon) &&
                         (Weapons[weapon].guidance == kLedGuidance || Weapons[weapon].guidance == kDriftingGuidance);
        ship.desiredHeading = led ? LeadOrBearing(f, *t, weapon) : bearing;
    }
    AISelectTurretWeapon(f.slot);
    if (Facing(f, f.turn + 15.0f)) Burn(f);
    if (Facing(f, f.turn * 3.0f)) {
        AISelectGunWeapon(f.slot, false);
        // This has to follow Burn, which works up to the ship's own top speed. The lower limit
        // keeps a faster ship from overrunning a target within 100 on both axes.
        if (UsesSpecialMotion(f.slot) && Within(ship, *t, kRunRange) && ship.speed > t->speed)
            ship.speedLimit = t->speed;
    }
    // The helpers get the plain bearing, not the led heading, so the 30 degree cones measure where
    // the target really is. The second call wins if both apply, as can happen with the target 100
    // away on both axes.
    VeerWhenHeadOn(f, *t, bearing);
    AfterBurnWhenAhead(f, *t, bearing);
}

void StepVeerOff(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    ship.desiredHeading = ship.veerHeading;
    ship.thrust = f.acceleration * 1.5f;
    ship.speedLimit = 0.0f;
    if (Within(ship, *t, kCloseRange)) AISelectTurretWeapon(f.slot);
    // A ship with special motion ends the veer by distance, the others by reaching the stored
    // heading within three turn steps. The veer starts inside 123 and ends beyond 165, and that
    // gap keeps the ship from flipping straight back.
    if (UsesSpecialMotion(f.slot)) {
        if (AxisDistance(ship.x, t->x) > kCloseRange || AxisDistance(ship.y, t->y) > kCloseRange)
            ship.aiBehaviour = kBehaviourTurnAndFire;
    } else if (static_cast<float>(AngleDiff(f.h, ship.veerHeading)) < f.turn * 3.0f) {
        ship.aiBehaviour = kBehaviourTurnAndFire;
    }
}

void StepAfterBurn(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    ship.thrust = f.acceleration * 2.75f;
    ship.speedLimit = f.topSpeed * 1.8f;
    ship.desiredHeading = BearingTo(f, PositionOf(*t));
    FormationSync(f);
    if (Within(ship, *t, kCloseRange)) {
        AISelectTurretWeapon(f.slot);
        if (Facing(f, f.turn * 3.0f)) AISelectGunWeapon(f.slot, false);
    } else if (Facing(f, f.turn * 3.0f)) {
        AISelectMissile(f.slot);
    }
    const bool close = AxisDistance(ship.x, t->x) <= kCloseRange && AxisDistance(ship.y, t->y) <= kCloseRange;
    // Beyond close range there is a one in a hundred chance per step of giving up, so a run that
    // never catches its target still ends. No number is drawn when the ship is close.
    if (close || RandomInt(100) == 0) ship.aiBehaviour = kBehaviourTurnAndFire;
}

void StepMissile(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    FormationSync(f);
    const int16_t bearing = BearingTo(f, PositionOf(*t));
    // Without a selected weapon the aim leads as the last weapon fired.
    const int16_t weapon = ship.secondaryWeapon != -1 ? ship.secondaryWeapon : ship.leadWeapon;
    // When leadWeapon is set, weapon cannot be -1 here, as it falls back to leadWeapon.
    ship.desiredHeading = ship.leadWeapon == -1 ? bearing : LeadOrBearing(f, *t, weapon);
    if (Facing(f, f.turn * 3.0f)) {
        AISelectGunWeapon(f.slot, false);
        AISelectTurretWeapon(f.slot);
    }
    // The cone for missiles and thrust is wider than the one for guns: with a turn of 5, guns need
    // less than 15 degrees and missiles less than 20.
    if (Facing(f, f.turn * 4.0f)) {
        Burn(f);
        AISelectMissile(f.slot);
    }
    AfterBurnWhenAhead(f, *t, bearing);
}

void StepWaitTarg(BehaviourFrame& f)
{
    const ShipObject* t = Target(f);
    if (t == nullptr) return;
    ShipObject& ship = f.ship;
    // Motion of 0.35 or more on either axis is killed first. Guns, missiles and turrets wait until
    // the ship has stopped, while fighters are launched in both cases.
    if (std::fabs(ship.vx) >= kMoving || std::fabs(ship.vy) >= kMoving) {
        if (UsesSpecialMotion(f.slot)) {
            ship.thrust = -f.acceleration;
        } else {
            ship.desiredHeading =
                ship.leadWeapon != -1 ? LeadOrBearing(f, *t, ship.leadWeapon) : OppositeOf(ship.vx, ship.vy);
            if (Facing(f, f.turn + 1.0f)) ThrustAlone(f);
        }
    } else {
        // The remaining drift fades by 5 percent a step, so 0.30 becomes 0.285.
        ship.vx *= kSettle;
        ship.vy *= kSettle;
        ship.desiredHeading = BearingTo(f, PositionOf(*t));
        if (Facing(f, f.turn * 3.0f)) {
            AISelectGunWeapon(f.slot, false);
            AISelectMissile(f.slot);
        }
        AISelectTurretWeapon(f.slot);
    }
    AILaunchFighters(f.slot);
}
