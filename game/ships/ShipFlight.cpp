// A ship under its own power: the jump out of the system, thrust and the
// arrival's slowdown, banking and engine glow, queued secondary fire and the
// wait timer.

#include <algorithm>
#include <cmath>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/AIWeapons.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SoundPlay.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipFrame.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDriftingClass = 767;  // drifts on while its wait timer runs
constexpr float kJumpBrake = 0.95f;
constexpr float kMaxJumpSpeed = 50.0f;
constexpr float kEscortJumpLead = 45.0f;
constexpr float kShipJumpLead = 35.0f;
constexpr int16_t kMaxGlow = 32;
constexpr int16_t kCruiseGlow = 24;
constexpr int16_t kJumpGlowRise = 3;
constexpr float kMaxBank = 8.0f;
constexpr float kBankTurn = 4.0f;
constexpr uint16_t kBankGlows = 0x0002;  // the banking word's second bit
constexpr int16_t kBankGlowRise = 2;
constexpr int16_t kArrivalWait = 30;

// The jump sound's length in ticks; a missing or unmeasured sound must not
// divide by zero.
float JumpSoundTicks()
{
    const int16_t ticks = GetPlayerModeValue();
    return static_cast<float>(ticks > 0 ? ticks : kDefaultSpoolTicks);
}

// Speed grows with the time since startTick, measured against the jump sound's length, less a lead
// that holds the ship back at first. With a sound of 200 ticks, pace and factor 1 and a lead of
// 35, it is 0 at 70 ticks, 15 at 100 and reaches the cap of 50 at 170.
float JumpSpeed(uint32_t startTick, float pace, float factor, float lead)
{
    float speed = static_cast<float>(TickCount() - startTick) * pace * factor / (JumpSoundTicks() * 0.01f);
    // A factor of 0 would divide by zero; the speed is then already 0 and the ship stays.
    if (factor != 0.0f) speed -= lead / factor;
    return std::min(speed, kMaxJumpSpeed);
}

void AccelerateOut(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    // The old drift fades by a twentieth per call while the jump's own motion takes over.
    ship.vx *= kJumpBrake;
    ship.vy *= kJumpBrake;
    if (ship.leader >= 0 && ship.leader < kShipSlots) ship.desiredHeading = Ships[ship.leader].desiredHeading;
    float speed = 0.0f;
    if (ship.leader == 0) {
        const ShipObject& player = Ships[0];
        // The player's escorts time their run by the player's jump and not their own, so they wait
        // until it is under way. Their larger lead makes them start after a ship jumping alone: at
        // 90 ticks instead of 70 in the case worked for JumpSpeed.
        if (player.jumpTimer <= 1.0f) return;
        const float factor = player.shipClass >= 0 && player.shipClass < kShipClassCount
                                 ? ShipClasses[player.shipClass].hyperSpeed
                                 : 0.0f;
        speed = JumpSpeed(player.jumpStartTick, DoubleSpeed ? 0.667f : 1.0f, factor, kEscortJumpLead);
    } else {
        speed = JumpSpeed(ship.jumpStartTick, DoubleSpeed ? 0.5f : 1.0f, f.shipClass.hyperSpeed, kShipJumpLead);
    }
    if (speed <= 0.0f) return;
    // The jump moves the position directly and leaves the velocity out of it, so top speed does
    // not hold it back.
    FloatPoint at{ship.x, ship.y};
    MoveByAngle(static_cast<int16_t>(ship.heading), speed * f.step, &at);
    ship.x = at.x;
    ship.y = at.y;
    ship.engineGlow = static_cast<int16_t>(std::min(ship.engineGlow + kJumpGlowRise, int{kMaxGlow}));
}

void Thrust(ShipFrame& f, float limit, bool special)
{
    ShipObject& ship = f.ship;
    if (special) {
        // Special motion keeps one speed figure in place of a velocity vector. The inner max keeps
        // the upper bound from falling below the lower, which std::clamp does not allow.
        ship.speed = std::clamp(ship.speed + ship.thrust * f.step, 0.0f, std::max(limit, 0.0f));
        return;
    }
    FloatPoint v{ship.vx, ship.vy};
    AddThrust(static_cast<int16_t>(ship.heading), ship.thrust * f.step, &v, limit);
    ship.vx = v.x;
    ship.vy = v.y;
}

// Runs while speedLimit is negative: its size is the speed still held along the heading, and
// thrust wears it down. From -50 with a thrust of 2 the ship goes at 50, then 48, and the arrival
// ends once the limit is no longer below minus the top speed.
void Arrive(ShipFrame& f, bool special)
{
    ShipObject& ship = f.ship;
    const float magnitude = -ship.speedLimit;
    if (special) {
        ship.speed = magnitude;
    } else {
        FloatPoint v{0.0f, 0.0f};
        MoveByAngle(static_cast<int16_t>(ship.heading), magnitude, &v);
        ship.vx = v.x;
        ship.vy = v.y;
    }
    ship.speedLimit += std::abs(ship.thrust);
    float limit = f.topSpeed;
    // An escort slows to its leader's top speed if that is lower, so that it does not arrive
    // faster than the leader can fly.
    if (ship.leader >= 0 && ship.leader < kShipSlots) limit = std::min(limit, GetTopSpeed(ship.leader));
    if (ship.speedLimit < -limit) return;
    AIStopErrand(f.slot);
    if (special) {
        ship.speedLimit = limit;
        ship.vx = ship.vy = 0.0f;
    }
    // Only a ship without a leader pauses after arriving; an escort is ready at once.
    if (ship.leader < 0) ship.waitTimer = static_cast<float>(kArrivalWait + RandomInt(kArrivalWait));
}

void RunThrust(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.thrust == 0.0f) return;
    const bool special = UsesSpecialMotion(f.slot);
    // The sign of speedLimit picks the mode: 0 flies up to the ship's top speed, a positive value
    // is a limit of its own, a negative one is an arrival. A running jump timer holds back thrust
    // only in the first case.
    if (ship.speedLimit == 0.0f) {
        if (ship.jumpTimer <= 0.0f) Thrust(f, f.topSpeed, special);
    } else if (ship.speedLimit > 0.0f) {
        Thrust(f, ship.speedLimit, special);
    } else {
        Arrive(f, special);
    }
}

bool Banks(const ShipFrame& f) { return (f.shipClass.animFlags & kAnimBanking) != 0; }

void Bank(ShipFrame& f)
{
    if (!Banks(f)) return;
    ShipObject& ship = f.ship;
    if (f.turnDirection > 0) {
        if (ship.bank < kMaxBank) ship.bank += f.step;
    } else if (f.turnDirection < 0) {
        if (ship.bank > -kMaxBank) ship.bank -= f.step;
    } else if (std::abs(ship.bank) <= f.step) {
        ship.bank = 0.0f;
    } else {
        ship.bank += ship.bank > 0.0f ? -f.step : f.step;
    }
    // The frame changes only past 4 of the 8 steps of bank, so a short turn does not tip the ship,
    // and the tilt outlasts the end of a long one.
    ship.bankFrame = ship.bank > kBankTurn ? 1 : ship.bank < -kBankTurn ? -1 : 0;
    if (ship.bankFrame != 0 && (f.shipClass.animFlags & kBankGlows) != 0 && ship.engineGlow < kCruiseGlow)
        ship.engineGlow = static_cast<int16_t>(ship.engineGlow + kBankGlowRise);
}

// Fades the glow without thrust and otherwise moves it by 1 per call. It follows Bank in
// RunFlight, so under thrust the turn direction replaces the bank frame that Bank worked out.
void Glow(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.thrust <= 0.0f || (ship.waitTimer > 0.0f && !f.countWaiting)) {
        if (ship.engineGlow > 0) --ship.engineGlow;
        return;
    }
    if (Banks(f)) ship.bankFrame = f.turnDirection;
    // Ordinary thrust settles at 24 from either side; twice the ship's acceleration or more climbs
    // on to 32.
    if (ship.thrust < 2.0f * GetAcceleration(f.slot)) {
        if (ship.engineGlow < kCruiseGlow)
            ++ship.engineGlow;
        else if (ship.engineGlow > kCruiseGlow)
            --ship.engineGlow;
    } else if (ship.engineGlow < kMaxGlow) {
        ++ship.engineGlow;
    }
}

void FireQueuedSecondary(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.fireSecondary == 0 || ship.secondaryWeapon < 0) return;
    const int16_t weapon = ship.secondaryWeapon;
    // A number past the weapon table is not fired, but it is still cleared below.
    if (weapon < kWeaponCount) AIFireSecondaryWeapon(f.slot);
    // Only a weapon that keeps firing stays selected: the rest fire once.
    if (weapon < kWeaponCount && (Weapons[weapon].flags & kWeaponKeepsFiring) != 0) return;
    ship.secondaryWeapon = -1;
    ship.fireSecondary = 0;
}

}  // namespace

void RunJumpOut(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.jumpTimer <= 0.0f || f.disabled || DisplayOnlyPass) return;
    const bool aligned =
        std::abs(AngleDiff(static_cast<int16_t>(ship.heading), ship.desiredHeading)) <= GetTurnRate(f.slot);
    if (!aligned) {
        // The clock restarts while the ship is still turning, so AccelerateOut counts from the
        // moment it faces its heading and not from the order to jump.
        ship.jumpStartTick = TickCount();
        return;
    }
    if (!AIIsJumpingOut(f.slot)) {
        // The jump was given up in the meantime; clearing the timer lets ordinary thrust work
        // again.
        ship.jumpTimer = 0.0f;
        return;
    }
    AccelerateOut(f);
}

// Flies the ship unless it is waiting, and runs the wait timer down. Thrust, Bank and Glow go in
// that order because Glow overrides the bank frame.
void RunFlight(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.waitTimer <= 0.0f || f.countWaiting || ship.shipClass == kDriftingClass) {
        RunThrust(f);
        Bank(f);
        Glow(f);
        FireQueuedSecondary(f);
    }
    // Not an else: with countWaiting set, a ship flies and counts down in the same frame.
    if (ship.waitTimer > 0.0f && ship.shipClass != kDriftingClass) {
        ship.waitTimer -= f.step;
        // Glow did not run for this ship, so its engine glow is faded here.
        if (!f.countWaiting && ship.engineGlow > 0) --ship.engineGlow;
    }
}
